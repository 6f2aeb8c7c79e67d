"""The harness itself works: a window shown under Wine can be seen on screen and found in front."""
import harness

WHITE = (255, 255, 255)


class SmokeTest(harness.TestCase):
    def test_white_window_is_seen_on_screen_and_in_the_foreground(self):
        env = self.env
        env.start_target(title="Smoke", color="FFFFFF", rect=(200, 150, 400, 300), wait=False)

        window = env.wait_window(title="Smoke")
        self.assertTrue(window["visible"])
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="the window in the foreground")

        left, top, right, bottom = window["client"]
        inside = [(left + 2, top + 2), ((left + right) // 2, (top + bottom) // 2), (right - 3, bottom - 3)]
        outside = [(left - 20, top - 20), (right + 20, bottom + 20)]

        def painted():
            image = env.screenshot(save=False)
            return all(image.pixel(x, y) == WHITE for x, y in inside) and image

        image = env.wait_until(painted, what="the window's white client area on screen")
        for x, y in outside:
            self.assertNotEqual(image.pixel(x, y), WHITE, f"pixel {x},{y} beside the window")
        env.screenshot("white-window")


if __name__ == "__main__":
    harness.main()
