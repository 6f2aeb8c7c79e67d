"""An overlay that is off does nothing: started with the overlay off (stored in the registry or in
the INI beside the exe), or after it has faded out from the tray, the overlays take neither the
keyboard nor a click from the window the user works in. Keys typed go on reaching that window and
a click on it reaches it, not the overlay lying over it at alpha 0."""
import harness
import overlay
from glimmer import GREY, PARK, Desk, blend

INPUTLOG_EXE = harness.INSPECTOR_EXE.parent / "inputlog.exe"
SINK_RECT = (200, 150, 500, 350)
WS_EX_TRANSPARENT = 0x20


class OffOverlayInputTest(harness.TestCase):
    def start_sink(self):
        """The window the user types in, in the foreground before the program starts."""
        env = self.env
        marker = env.run_dir / "sink.marker"
        sink = env.start_program(INPUTLOG_EXE, ["--title", "Sink", "--color", "FFFFFF",
                                                "--rect", ",".join(map(str, SINK_RECT)),
                                                "--marker", harness.winpath(marker)])
        sink.marker = marker
        env.wait_until(lambda: any(l.startswith("started") for l in sink.marker_lines()), what="the sink started")
        window = env.wait_window(title="Sink")
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="the sink in the foreground")
        env.move(*PARK)
        return sink, window

    def assert_input_reaches(self, sink, window, text, point):
        env = self.env
        env.type_text(text)
        typed = [f"char {ord(c)}" for c in text]
        env.wait_until(lambda: [l for l in sink.marker_lines() if l.startswith("char")][-len(text):] == typed,
                       what=f"{text!r} typed into the sink")
        env.click(*point)
        env.wait_until(lambda: f"down {point[0]},{point[1]}" in sink.marker_lines(),
                       what=f"the click at {point} reaching the sink")
        self.assertEqual(env.foreground(), window["hwnd"])

    def assert_off_at_start_leaves_input_alone(self, exe=None):
        env = self.env
        sink, window = self.start_sink()
        watch = env.watch_foreground(3000)
        env.start_product(exe=exe)
        main = overlay.wait_overlay(env, alpha=0)
        changes = watch.result()["actions"][0]["changes"]
        self.assertEqual({c["hwnd"] for c in changes}, {window["hwnd"]}, f"the foreground moved: {changes}")
        self.assertNotIn("blur", sink.marker_lines(), "the sink lost the keyboard focus")
        self.assertTrue(main["exstyle"] & WS_EX_TRANSPARENT, "the overlay off is not click-through")
        env.screenshot("off-at-start")
        # The sink lies under the overlay, which covers the whole work area at alpha 0.
        self.assertEqual(env.pixel(350, 300), overlay.WHITE)
        windows = env.windows()
        self.assertLess(overlay.index_of(windows, main["hwnd"]), overlay.index_of(windows, window["hwnd"]),
                        "the overlay does not lie over the sink")
        self.assert_input_reaches(sink, window, "off", (350, 300))
        self.assert_input_reaches(sink, window, "still", (600, 450))

        # Hide All raises the overlay that is off without activating it.
        desk = Desk(env)
        env.raise_tray()
        desk.choose("Hide All")
        env.wait_until(lambda: overlay.index_of(env.windows(), main["hwnd"]) == 0, what="the overlay raised")
        self.assertNotEqual(env.foreground(), main["hwnd"], "Hide All activated the overlay that is off")
        # The menu took the keyboard; a click on the sink, through the raised overlay, gives it back.
        env.click(300, 200)
        env.wait_until(lambda: "down 300,200" in sink.marker_lines(), what="the click through the raised overlay")
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="the sink in the foreground")
        self.assert_input_reaches(sink, window, "hidden", (350, 300))

        # Switched on, the overlay takes clicks again (a click then picks the window under it).
        desk.click_tray()
        desk.wait_shade(blend((0, 0, 0), 150), what="the overlay faded in")
        on = overlay.overlay_at(env.windows(), overlay.WORKAREA)
        self.assertFalse(on["exstyle"] & WS_EX_TRANSPARENT, "the overlay on still lets clicks through")

    def test_off_in_the_registry_at_start_leaves_keys_and_clicks_with_the_window_in_front(self):
        self.env.reg_set(overlay.KEY, "isActive", "sz", "FALSE")
        self.assert_off_at_start_leaves_input_alone()

    def test_off_in_the_ini_at_start_leaves_keys_and_clicks_with_the_window_in_front(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        (exe.parent / overlay.INI_NAME).write_bytes(b"[VarazIveviduradu]\r\nisActive=FALSE\r\n")
        self.assert_off_at_start_leaves_input_alone(exe)
        self.assertFalse(env.reg(overlay.KEY)["exists"])

    def test_after_a_fade_out_from_the_tray_keys_and_clicks_reach_the_window(self):
        env = self.env
        sink, window = self.start_sink()
        desk = Desk(env)
        desk.start(with_target=False)
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay faded out")
        env.wait_until(lambda: desk.overlay() is None, what="the overlay hidden")
        hidden = [w for w in overlay.overlays(env.windows(visible=False)) if w["rect"] == overlay.WORKAREA]
        self.assertTrue(hidden and hidden[0]["exstyle"] & WS_EX_TRANSPARENT, hidden)
        # The tray click took the foreground; the user clicks back into the window and types.
        point = (400, 250)
        env.click(*point)
        env.wait_until(lambda: f"down {point[0]},{point[1]}" in sink.marker_lines(), what="the click reaching the sink")
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="the sink in the foreground")
        self.assert_input_reaches(sink, window, "back", (600, 450))
        env.screenshot("off-after-fade")


if __name__ == "__main__":
    harness.main()
