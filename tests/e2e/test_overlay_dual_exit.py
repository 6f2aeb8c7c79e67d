"""Exit while a fade in waits in an error box, on two monitors: the fade's show of the main overlay
loads the settings, an INI value that is no number shows the error box, and Exit chosen from the
tray meanwhile destroys the second overlay. The fade must go on without it and the program end
cleanly, not touch the destroyed overlay."""
import harness
import overlay
from glimmer import GREY, PARK, Desk

BAD_INI = b"[VarazIveviduradu]\r\nTransValue=abc\r\n"


class DualExitDuringFadeTest(harness.TestCase):
    mode = "dual"

    def error_box(self):
        return self.env.find_window(title=overlay.TITLE, cls="#32770")

    def close_error_box(self):
        env = self.env
        box = env.wait_until(self.error_box, timeout=15, what="the settings error box")
        env.screenshot("error-box")
        left, top, right, bottom = box["rect"]
        env.click((left + right) // 2, bottom - 22)  # its OK button
        env.wait_until(lambda: self.error_box() is None, what="the error box closed")
        env.move(*PARK)

    def test_exit_from_the_tray_while_a_fade_in_waits_in_an_error_box_ends_the_program(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        (exe.parent / overlay.INI_NAME).write_bytes(BAD_INI)
        env.start_target(title="Front", color="FF0000", rect=(420, 220, 400, 300))
        env.move(*PARK)
        desk = Desk(env)
        desk.product = env.start_product(exe=exe)
        # The first show's load fails too; the program goes on with the default opacity.
        self.close_error_box()
        overlay.wait_overlay(env, rect=overlay.SECOND_MONITOR)
        env.raise_tray(timeout=20)
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay faded out")
        env.wait_until(lambda: desk.overlay() is None, what="the overlays hidden")

        main = overlay.overlay_at(env.windows(visible=False), overlay.WORKAREA)

        # The fade in shows the main overlay, whose load shows the box; the fade waits in it.
        watch = env.watch_alpha(main["hwnd"], 8000)
        desk.click_tray()
        env.wait_until(self.error_box, timeout=15, what="the error box of the fade's load")
        env.screenshot("fade-in-box")
        env.raise_tray()
        desk.choose("Exit")
        env.screenshot("exit-chosen")
        # Exit ends the box's message loop too; the fade then goes on to its end on the main
        # overlay alone, and the program ends.
        self.assertEqual(desk.product.wait(15), 0)
        env.screenshot("ended")
        steps = overlay.fade_steps(watch.result()["actions"][0]["changes"], main["hwnd"])
        alphas = [a for _, a in steps]
        self.assertEqual(alphas[:3], [0, 10, 20], f"the fade stopped after the box: {steps}")
        self.assertIn(alphas[-1], (140, 150), steps)
        self.assertEqual(overlay.overlays(env.windows(visible=False)), [])
        self.assertEqual([w for w in env.windows() if w["class"] == "#32770"], [], "a box (a crash report?) left")


if __name__ == "__main__":
    harness.main()
