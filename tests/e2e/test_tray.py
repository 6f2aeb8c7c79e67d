"""The tray icon and its menu as the user meets them: switching the overlay off and on, the
side-bar menu's look, Exit and the state it leaves for the next start, the icon after the
taskbar is re-created, and Hide All."""
import harness
from glimmer import GREY, KEY, PARK, START_COLOUR, START_PROBE, Desk, blend, dark_pixels

BLACK_150 = blend((0, 0, 0), 150)


class TrayTest(harness.TestCase):
    def setUp(self):
        super().setUp()
        self.desk = Desk(self.env)

    def fade_steps(self, watch):
        changes = watch.result()["actions"][0]["changes"]
        return [(c["visible"], c["alpha"]) for c in changes if c["hwnd"]]

    def test_left_clicks_switch_the_overlay_off_and_on_and_the_menu_shows_the_state(self):
        env, desk = self.env, self.desk
        desk.start()
        desk.wait_start_bright()
        menu = desk.open_menu()
        on_menu = env.screenshot("menu-while-on")
        self.assertGreater(dark_pixels(on_menu, menu.check_area("Active")), 5, "no check mark at Active")
        self.assertEqual(dark_pixels(on_menu, menu.check_area("Hide All")), 0)
        desk.close_menu()

        watch = env.watch_alpha("class=TForm", 1800)
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay faded out")
        steps = self.fade_steps(watch)
        # 140 down to 10 in fourteen steps, then hidden and 0 (the last visible step is short).
        alphas = [a for n, (_, a) in enumerate(steps) if n == 0 or steps[n - 1][1] != a]
        self.assertEqual(alphas, list(range(150, -1, -10)), steps)
        self.assertTrue(all(visible for visible, a in steps if a >= 20), steps)
        self.assertEqual(steps[-1], (False, 0), steps)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR)
        off = env.screenshot("off")
        self.assertEqual(off.pixel(640, 200), GREY)

        menu = desk.open_menu()
        off_menu = env.screenshot("menu-while-off")
        self.assertEqual(dark_pixels(off_menu, menu.check_area("Active")), 0, "Active still checked")
        desk.close_menu()

        # Another window in front; the fade-in must bring the start window back before it.
        other = env.start_target(title="Other", color="C00000", rect=(600, 150, 300, 200))
        env.move(*PARK)
        watch = env.watch_foreground(2500)
        desk.click_tray()
        desk.wait_shade(BLACK_150, what="the overlay faded in again")
        foregrounds = [c["hwnd"] for c in watch.result()["actions"][0]["changes"]]
        self.assertIn(desk.start_window["hwnd"], foregrounds)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR, "the start window is dimmed")
        self.assertTrue(harness.near(env.pixel(750, 300), blend((0, 0, 0), 150, under=(192, 0, 0)), 2),
                        "the other window is not dimmed")
        self.assertTrue(other.running())
        env.screenshot("on-again")
        self.assertEqual(desk.overlay_alpha(), 150)


if __name__ == "__main__":
    harness.main()
