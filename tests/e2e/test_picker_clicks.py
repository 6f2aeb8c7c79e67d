"""The press and release with which the program brings a window in front land on a pixel of its
own under the cursor: at its start, at a fade-in from the tray and at a pick, with the cursor over
a button of another program that counts its clicks, the intended window comes in front, the
button counts nothing, and no second click reaches the overlay (where it would make a double-click
that opens the desktop icon under the cursor)."""
import shutil
import time

import harness
import overlay
from glimmer import GREY, PARK, START_COLOUR, START_PROBE, START_RECT, Desk, blend

BLUE = (0, 0, 255)
# The counting window lies clear of the start window, the tray, its menu and the bare spot.
COUNTER_RECT = (600, 150, 400, 300)
TOUCHMARKER_EXE = harness.TARGET_EXE.parent / "touchmarker.exe"
FAKEDESKTOP_EXE = harness.TARGET_EXE.parent / "fakedesktop.exe"
PROGRAM = "Marker Tool.exe"
# Anything a click that must do nothing could start gets this long to show.
QUIET_SECONDS = 3


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class ActivationClickTest(harness.TestCase):
    def setUp(self):
        super().setUp()
        self.desk = Desk(self.env)

    def start_counter(self, rect=COUNTER_RECT):
        env = self.env
        program = env.start_target(title="Counter", color="0000FF", rect=rect, extra=["--count-clicks"])
        window = env.wait_window(title="Counter")
        button = next(c for c in env.children(window["hwnd"]) if c["class"].lower() == "button")
        self.probe = (window["client"][0] + 30, window["client"][1] + 30)  # off the button
        return program, window, centre(button["rect"])

    def start_start_window(self):
        env, desk = self.env, self.desk
        env.start_target(title="Start", color="00C000", rect=START_RECT)
        desk.start_window = env.wait_window(title="Start")
        env.wait_until(lambda: env.foreground() == desk.start_window["hwnd"], what="the start window in front")

    def assert_quiet(self, counter, marker=None):
        """Neither the button nor anything else the click could have reached did anything."""
        deadline = time.monotonic() + QUIET_SECONDS
        while time.monotonic() < deadline:
            self.assertEqual([l for l in counter.marker_lines() if l.startswith("button")], [])
            if marker is not None:
                self.assertFalse(marker.exists(), f"{PROGRAM} was started")
            time.sleep(0.1)

    def test_at_start_the_click_presses_nothing_under_the_cursor(self):
        env, desk = self.env, self.desk
        counter, window, button = self.start_counter()
        self.start_start_window()
        env.move(*button)
        watch = desk.watch_activation()
        desk.product = env.start_product()
        overlay.wait_overlay(env)
        desk.wait_start_bright(watch)
        overlay.wait_pixels(env, {self.probe: overlay.blend((0, 0, 0), BLUE, 150)}, "the counter dimmed")
        env.screenshot("started")
        self.assert_quiet(counter)
        self.assertEqual(env.foreground(), desk.start_window["hwnd"])
        self.assertEqual(env.cursor(), button)

    def test_at_a_fade_in_from_the_tray_the_click_presses_nothing_under_the_cursor(self):
        env, desk = self.env, self.desk
        counter, window, button = self.start_counter()
        self.start_start_window()
        desk.start()
        desk.wait_start_bright()
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay faded out")
        env.raise_tray()
        # The cursor goes from the icon onto the button before the program's activation.
        x, y = env.tray_icon_point(0)
        watch = desk.watch_activation()
        env.xdotool("mousemove", x, y, "click", 1, "mousemove", *button)
        desk.wait_shade(blend((0, 0, 0), 150), what="the overlay faded in")
        desk.wait_start_bright(watch)
        overlay.wait_pixels(env, {self.probe: overlay.blend((0, 0, 0), BLUE, 150)}, "the counter dimmed")
        env.screenshot("faded-in")
        self.assert_quiet(counter)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR)

    def test_at_a_pick_the_click_presses_nothing_and_opens_no_desktop_icon(self):
        env, desk = self.env, self.desk
        shutil.copy2(TOUCHMARKER_EXE, env.desktop / PROGRAM)
        marker = env.desktop / (PROGRAM + ".ran")
        # The desktop first (it stays at the bottom), with the program's icon where the button will be.
        ready = env.run_dir / "desktop-ready.txt"
        env.start_program(FAKEDESKTOP_EXE, ["--ready", harness.winpath(ready), "--caption", PROGRAM,
                                            "--place", "0,760,260"])
        env.wait_until(ready.exists, timeout=20, what="the fake desktop's icons")
        _, left, top, right, _, caption = ready.read_text().splitlines()[1].split(" ", 5)
        self.assertEqual(caption, PROGRAM)
        # The middle of the icon's image: the list view's hit test counts only image and caption.
        icon = ((int(left) + int(right)) // 2, int(top) + 20)
        counter, window, button = self.start_counter(rect=(icon[0] - 200, icon[1] - 160, 400, 300))
        self.assertLess(abs(button[0] - icon[0]) + abs(button[1] - icon[1]), 18, (button, icon))
        self.start_start_window()
        # (Desk.start would look for bare dimmed area, which the fake desktop covers.)
        env.move(*PARK)
        desk.product = env.start_product()
        overlay.wait_overlay(env)
        desk.wait_start_bright()
        overlay.wait_pixels(env, {self.probe: overlay.blend((0, 0, 0), BLUE, 150)}, "the counter dimmed")

        env.click(*icon)
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="the counter in the foreground")
        overlay.wait_pixels(env, {self.probe: BLUE}, "the counter undimmed", tolerance=0)
        env.screenshot("counter-picked")
        self.assert_quiet(counter, marker)
        self.assertEqual(env.foreground(), window["hwnd"])
        overlay.wait_pixels(env, {START_PROBE: overlay.blend((0, 0, 0), START_COLOUR, 150)}, "the start window dimmed")


if __name__ == "__main__":
    harness.main()
