"""The overlay on one monitor: it fades in over the work area in fourteen steps, dims what lies
behind it, keeps the window that was in front at start bright, and follows the stored colour and
opacity."""
import harness
import overlay

BACK = (0, 0, 1280, 800)          # a white window over the whole screen, strip below the work area included
FRONT = (420, 220, 400, 300)      # the target, in front when the program starts
RED = (255, 0, 0)


class OverlayTest(harness.TestCase):
    def start_scene(self):
        return overlay.start_scene(self.env, BACK, FRONT)

    def test_fade_in_dims_the_work_area_in_fourteen_steps_and_keeps_the_target_bright(self):
        env = self.env
        front = self.start_scene()
        watch = env.watch_alpha("class=TForm", 2500)
        product = env.start_product()

        main = overlay.wait_overlay(env)
        left, top, right, bottom = front["client"]
        image = overlay.wait_pixels(env, {(100, 100): (105, 105, 105), ((left + right) // 2, (top + bottom) // 2): RED},
                                    "black at 150 over white, the target undimmed")
        env.screenshot("faded-in")
        # Black at alpha 150 over white reads 255 - 150 everywhere the overlay covers bare white.
        self.assertEqual(set(image.colours((900, 50, 1280, 750))), {(105, 105, 105)})
        self.assertEqual(set(image.colours((0, 550, 400, 760))), {(105, 105, 105)})
        self.assertEqual(set(image.colours((left, top, right, bottom))), {RED})
        # The strip below the work area (the task bar's place) is not covered.
        self.assertEqual(set(image.colours((0, 760, 1280, 800))), {overlay.WHITE})

        windows = env.windows()
        self.assertEqual(len(overlay.overlays(windows)), 1, "one monitor: no second overlay")
        self.assertEqual(main["rect"], overlay.WORKAREA)
        self.assertFalse(main["topmost"])
        self.assertEqual(env.foreground(), front["hwnd"])
        # On screen the target lies above the overlay and the overlay above the white window. (Wine
        # keeps the Win32 z-order of a window activated by another process as it was, so
        # EnumWindows may still list the overlay first; see overlay.x_stacking.)
        stacking = overlay.x_stacking(env)
        self.assertLess(overlay.x_index(stacking, "Front", front["rect"]),
                        overlay.x_index(stacking, overlay.TITLE, overlay.WORKAREA), stacking)
        self.assertLess(overlay.x_index(stacking, overlay.TITLE, overlay.WORKAREA),
                        overlay.x_index(stacking, "Back", [0, 0, 1280, 800]), stacking)
        self.assertLess(overlay.index_of(windows, main["hwnd"]), overlay.index_of(windows, env.find_window("Back")["hwnd"]))
        self.assertTrue(product.running())

        steps = overlay.fade_steps(watch.result()["actions"][0]["changes"], main["hwnd"])
        alphas = [a for _, a in steps]
        expected = list(range(0, 151, 10))
        # 140 and 150 are set back to back with no wait between them, quicker than one sample.
        self.assertIn(alphas, (expected, [a for a in expected if a != 140]), steps)
        times = [t for t, _ in steps]
        # Each step waits 70 ms; only the last value follows its step at once.
        for (t0, a0), (t1, a1) in zip(steps[:-2], steps[1:-1]):
            self.assertGreaterEqual(t1 - t0, 60, f"step {a0} -> {a1}: {steps}")
        self.assertGreaterEqual(times[-1] - times[0], 14 * 70 - 10, steps)
        self.assertLess(times[-1] - times[0], 14 * 70 + 1000, steps)

    def test_stored_colour_and_opacity_tint_the_overlay(self):
        env = self.env
        env.reg_set(overlay.KEY, "TransColor", "dword", 0x800000)   # navy: blue 0x80 in the high byte
        env.reg_set(overlay.KEY, "TransValue", "dword", 200)
        front = self.start_scene()
        watch = env.watch_alpha("class=TForm", 2500)
        env.start_product()

        main = overlay.wait_overlay(env, alpha=200)
        navy_over_white = overlay.blend((0, 0, 128), overlay.WHITE, 200)
        image = overlay.wait_pixels(env, {(100, 100): navy_over_white}, "navy at 200 over white")
        env.screenshot("navy-200")
        self.assertTrue(all(harness.near(c, navy_over_white, 3) for c in image.colours((900, 50, 1280, 750))))
        left, top, right, bottom = front["client"]
        self.assertEqual(set(image.colours((left, top, right, bottom))), {RED})
        self.assertEqual(set(image.colours((0, 760, 1280, 800))), {overlay.WHITE})

        alphas = [a for _, a in overlay.fade_steps(watch.result()["actions"][0]["changes"], main["hwnd"])]
        # Step 200 div 15 = 13: 0, 13, ..., 182, then 200.
        expected = [i * 13 for i in range(15)] + [200]
        self.assertIn(alphas, (expected, [a for a in expected if a != 182]))

    def test_start_after_a_killed_instance_shows_the_overlay(self):
        env = self.env
        self.start_scene()
        first = env.start_product()
        overlay.wait_overlay(env)
        self.assertEqual(first.kill(), -9)
        env.wait_until(lambda: not overlay.overlays(env.windows()), what="the killed instance's overlay gone")
        env.screenshot("killed")

        second = env.start_product()
        overlay.wait_overlay(env)
        overlay.wait_pixels(env, {(100, 100): (105, 105, 105)}, "the second instance's overlay on screen")
        env.screenshot("restarted")
        self.assertTrue(second.running())


if __name__ == "__main__":
    harness.main()
