"""The two-monitor desktop: Wine sees two monitors, and windows on the second one are drawn."""
import harness


class DualMonitorTest(harness.TestCase):
    mode = "dual"

    def test_two_monitors_side_by_side_with_the_primary_left(self):
        env = self.env
        monitors = env.monitors()
        self.assertEqual([(m["rect"], m["primary"]) for m in monitors],
                         [([0, 0, 1280, 800], True), ([1280, 0, 2304, 768], False)])
        self.assertEqual(env.workarea(), (0, 0, 1280, 760))

        env.start_target(title="Right", color="FF0000", rect=(1400, 100, 400, 300), extra=["--popup"])
        env.start_target(title="Shade", color="000000", rect=(1500, 200, 100, 100),
                         extra=["--popup", "--alpha", "150"])
        image = env.wait_until(lambda: (i := env.screenshot(save=False)).pixel(1550, 250) == (105, 0, 0) and i,
                               what="black at alpha 150 blended over red on the second monitor")
        self.assertEqual(image.pixel(1450, 150), (255, 0, 0))
        env.screenshot("second-monitor")


if __name__ == "__main__":
    harness.main()
