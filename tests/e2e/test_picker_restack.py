"""Picking one window after another: the window picked before goes back behind the overlay, also
when it sets its keyboard focus while it is being deactivated. Wine's regedit gives the focus to
its child at every WM_ACTIVATE; Wine's X11 driver then raises its X window over the overlay on
the screen, although the Win32 z-order has the overlay above it (tests/tools/target.cpp
--refocus-child does the same). Checked by the dimmed colour over the first window, by X's
stacking and by the foreground, on the primary monitor, on the second one and with regedit."""
import harness
import overlay

GREEN, WHITE = (0, 255, 0), (255, 255, 255)
BLACK = (0, 0, 0)
REGEDIT_TITLE = "Registry Editor"


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class Restack:
    """One scene: `first` (a window entry), shown `colour` at `point`, under the overlay entry
    `first_over`; `other` (green) under `other_over`."""

    def __init__(self, test, first, point, colour, first_over, other, other_over):
        self.test, self.env = test, test.env
        self.first, self.point, self.colour, self.first_over = first, point, colour, first_over
        self.other, self.other_over = other, other_over

    def x_above(self, window, over):
        stacking = overlay.x_stacking(self.env)
        return overlay.x_index(stacking, window["title"], window["rect"]) < \
            overlay.x_index(stacking, overlay.TITLE, over["rect"])

    def pick(self, window, point, colour, over, name):
        env = self.env
        env.click(*point)
        env.wait_until(lambda: env.foreground() == window["hwnd"], what=f"{window['title']} in the foreground")
        overlay.wait_pixels(env, {point: colour}, f"{window['title']} undimmed", tolerance=0)
        env.wait_until(lambda: self.x_above(window, over), what=f"{window['title']} above the overlay in X")
        env.screenshot(name)

    def pick_other_and_check_first_dimmed(self, name):
        env = self.env
        self.pick(self.other, centre(self.other["client"]), GREEN, self.other_over, f"{name}-other-picked")
        image = overlay.wait_pixels(env, {self.point: overlay.blend(BLACK, self.colour, 150)},
                                    f"{self.first['title']} dimmed again after the other pick")
        env.screenshot(f"{name}-first-dimmed")
        self.test.assertEqual(set(image.colours(self.other["client"])), {GREEN})
        stacking = overlay.x_stacking(env)
        self.test.assertGreater(overlay.x_index(stacking, self.first["title"], self.first["rect"]),
                                overlay.x_index(stacking, overlay.TITLE, self.first_over["rect"]), stacking)
        self.test.assertLess(overlay.x_index(stacking, self.other["title"], self.other["rect"]),
                             overlay.x_index(stacking, overlay.TITLE, self.other_over["rect"]), stacking)
        # The pick keeps the keyboard: the first window's focus change must not leave it with the desktop.
        env.wait_until(lambda: env.foreground() == self.other["hwnd"], what="the other pick in the foreground")

    def run(self, rounds=2):
        for n in range(1, rounds + 1):
            self.pick(self.first, self.point, self.colour, self.first_over, f"round{n}-first-picked")
            self.pick_other_and_check_first_dimmed(f"round{n}")


def start_product_over(env, front):
    """The program started with `front` in the foreground and the cursor on it; returns it and its
    main overlay once that has faded in."""
    env.set_foreground(front["hwnd"])
    env.wait_until(lambda: env.foreground() == front["hwnd"], what=f"{front['title']} in the foreground")
    env.move(*centre(front["client"]))
    product = env.start_product()
    return product, overlay.wait_overlay(env)


class PickerRestackTest(harness.TestCase):
    def test_a_window_that_takes_its_focus_back_on_deactivation_is_dimmed_by_the_next_pick(self):
        env = self.env
        first_program = env.start_target(title="Refocusing", color="FFFFFF", rect=(60, 80, 520, 400),
                                         extra=["--refocus-child"])
        env.start_target(title="Other", color="00FF00", rect=(700, 160, 480, 360))
        first, other = env.find_window(title="Refocusing"), env.find_window(title="Other")
        product, main = start_product_over(env, other)
        Restack(self, first, centre(first["client"]), WHITE, main, other, main).run()
        # The scene is the one meant: the first window moved its focus at each deactivation.
        self.assertIn("refocused", first_program.marker_lines())
        self.assertTrue(product.running())

    def test_wines_regedit_is_dimmed_by_the_next_pick(self):
        env = self.env
        env.start_program("regedit")
        first = env.wait_window(title=REGEDIT_TITLE, timeout=30)
        left, top, right, bottom = first["rect"]
        # Inside the list of values, white; the other window beside regedit, within the screen.
        point = (left + (right - left) * 55 // 100, top + (bottom - top) * 60 // 100)
        other_rect = (right + 20, 160, harness.SCREEN[0] - right - 40, 360)
        self.assertGreater(other_rect[2], 100, first["rect"])
        env.start_target(title="Other", color="00FF00", rect=other_rect)
        other = env.find_window(title="Other")
        overlay.wait_pixels(env, {point: WHITE}, "regedit's list of values shown")
        product, main = start_product_over(env, other)
        Restack(self, first, point, WHITE, main, other, main).run()
        self.assertTrue(product.running())


class DualPickerRestackTest(harness.TestCase):
    mode = "dual"

    def test_on_the_second_monitor_a_refocusing_window_is_dimmed_by_the_next_pick(self):
        env = self.env
        env.start_target(title="Refocusing", color="FFFFFF", rect=(1500, 150, 500, 400), extra=["--refocus-child"])
        env.start_target(title="Other", color="00FF00", rect=(300, 200, 400, 300))
        first, other = env.find_window(title="Refocusing"), env.find_window(title="Other")
        product, main = start_product_over(env, other)
        second = overlay.wait_overlay(env, rect=overlay.SECOND_MONITOR)
        Restack(self, first, centre(first["client"]), WHITE, second, other, main).run()
        self.assertTrue(product.running())


if __name__ == "__main__":
    harness.main()
