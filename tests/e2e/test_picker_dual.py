"""Picking on two monitors: a click on the second overlay picks the window under it on that
monitor exactly as a click on the main overlay does."""
import harness
import overlay

RED, GREEN = (255, 0, 0), (0, 255, 0)


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class DualPickerTest(harness.TestCase):
    mode = "dual"

    def test_a_click_on_the_second_overlay_picks_the_window_under_it(self):
        env = self.env
        env.start_target(title="Far", color="00FF00", rect=(1500, 150, 500, 400))
        env.start_target(title="Near", color="FF0000", rect=(300, 200, 400, 300))
        far, near = env.find_window(title="Far"), env.find_window(title="Near")
        env.wait_until(lambda: env.foreground() == near["hwnd"], what="Near in the foreground")
        env.move(*centre(near["client"]))
        product = env.start_product()
        main = overlay.wait_overlay(env)
        second = overlay.wait_overlay(env, rect=overlay.SECOND_MONITOR)
        overlay.wait_pixels(env, {centre(far["client"]): overlay.blend((0, 0, 0), GREEN, 150),
                                  centre(near["client"]): RED}, "Far dimmed, Near bright")
        env.screenshot("far-dimmed")

        image = overlay.pick(env, far, GREEN, second, "far-picked")
        # The rest of the second monitor stays dimmed (black at 150 over the grey X root).
        self.assertTrue(harness.near(image.pixel(1300, 700), (53, 53, 53), 3), image.pixel(1300, 700))
        self.assertTrue(product.running())
        self.assertEqual(main["rect"], overlay.WORKAREA)


if __name__ == "__main__":
    harness.main()
