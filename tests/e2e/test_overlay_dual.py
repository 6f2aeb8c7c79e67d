"""The overlay on two monitors: a second overlay covers the whole of the second monitor at the
main overlay's colour and alpha; stored off, both lie sized and fully transparent."""
import harness
import overlay

BACK = (0, 0, 2304, 800)     # white over both monitors
FRONT = (420, 220, 400, 300)
RED = (255, 0, 0)
GREY = (105, 105, 105)


class DualOverlayTest(harness.TestCase):
    mode = "dual"

    def start_scene(self):
        return overlay.start_scene(self.env, BACK, FRONT)

    def test_second_overlay_covers_the_second_monitor_like_the_main_one(self):
        env = self.env
        front = self.start_scene()
        env.start_product()
        main = overlay.wait_overlay(env)
        second = overlay.wait_overlay(env, rect=overlay.SECOND_MONITOR)
        image = overlay.wait_pixels(env, {(100, 100): GREY, (1300, 20): GREY, (2290, 750): GREY},
                                    "both monitors dimmed")
        env.screenshot("both-dimmed")
        self.assertEqual(set(image.colours((1280, 0, 2304, 768))), {GREY}, "all of monitor 1, edges included")
        self.assertEqual(set(image.colours((900, 0, 1280, 760))), {GREY})
        self.assertEqual(set(image.colours((0, 760, 1280, 800))), {overlay.WHITE}, "below the work area")
        left, top, right, bottom = front["client"]
        self.assertEqual(set(image.colours((left, top, right, bottom))), {RED})
        self.assertEqual(second["layered"], main["layered"])
        self.assertFalse(second["topmost"])
        self.assertEqual(env.foreground(), front["hwnd"])

    def test_stored_off_leaves_both_overlays_sized_transparent_and_the_target_alone(self):
        env = self.env
        env.reg_set(overlay.KEY, "isActive", "sz", "FALSE")
        front = self.start_scene()
        before = [w["hwnd"] for w in env.windows()]
        env.start_product()

        main = overlay.wait_overlay(env, alpha=0)
        second = overlay.wait_overlay(env, rect=overlay.SECOND_MONITOR, alpha=0)
        left, top, right, bottom = front["client"]
        centre = ((left + right) // 2, (top + bottom) // 2)
        overlay.wait_pixels(env, {(100, 100): overlay.WHITE, (1500, 300): overlay.WHITE, centre: RED},
                            "nothing dimmed", tolerance=0)

        # Both let clicks through to the windows behind them (WS_EX_TRANSPARENT).
        self.assertEqual([bool(w["exstyle"] & 0x20) for w in (main, second)], [True, True])
        # For longer than a fade in would take: nothing is dimmed, and neither overlay took the
        # foreground (and with it the keyboard) from the target, which had it at start.
        own = {main["hwnd"], second["hwnd"]}
        for _ in range(6):
            windows = env.windows()
            self.assertEqual([w["hwnd"] for w in windows if w["hwnd"] in before], before, "others' order as before")
            self.assertEqual(env.foreground(), front["hwnd"], "the target lost the foreground")
            self.assertEqual({w["layered"]["alpha"] for w in overlay.overlays(windows)}, {0})
            image = env.screenshot(save=False)
            self.assertEqual(set(image.colours((1280, 0, 2304, 768))), {overlay.WHITE})
            self.assertEqual(set(image.colours((0, 60, 400, 760))) - {overlay.WHITE}, set(),
                             "the left of the work area (no tray there) stays white")
            self.assertEqual(set(image.colours((left, top, right, bottom))), {RED})
        self.assertNotIn(env.foreground(), own, "an overlay was activated")
        env.screenshot("off")


if __name__ == "__main__":
    harness.main()
