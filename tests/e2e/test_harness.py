"""The harness's tools do what later tests rely on: registry access, alpha sampling during a
fade, tray clicks and the tray menu by keyboard, z-order and owners, broadcasts, exit codes."""
import harness

KEY = r"Software\GlimmerHarnessCheck"


class HarnessTest(harness.TestCase):
    def test_registry_values_round_trip_with_their_types(self):
        env = self.env
        self.assertFalse(env.reg(KEY)["exists"])
        env.reg_set(KEY, "Count", "dword", 150)
        env.reg_set(KEY, "Flag", "sz", "TRUE")
        values = env.reg(KEY)["values"]
        self.assertEqual(values, {"Count": ("REG_DWORD", 150), "Flag": ("REG_SZ", "TRUE")})
        env.reg_delete(KEY)
        self.assertFalse(env.reg(KEY)["exists"])

    def test_watch_alpha_sees_each_step_of_a_fade_and_the_screen_blends_it(self):
        env = self.env
        env.start_target(title="Backdrop", color="FFFFFF", rect=(0, 0, 1280, 760), extra=["--popup"])
        watch = env.watch_alpha("title=Fade", 2500)
        fade = env.start_target(title="Fade", color="000000", rect=(400, 200, 300, 300),
                                extra=["--popup", "--alpha", "100", "--fade", "1000"])
        changes = watch.result()["actions"][0]["changes"]
        alphas = [c["alpha"] for c in changes if c["alpha"] is not None]
        self.assertEqual(alphas[0], 255)
        self.assertEqual(alphas[-1], 100)
        self.assertEqual(alphas, sorted(alphas, reverse=True))
        self.assertGreaterEqual(len(set(alphas)), 10, changes)
        env.wait_marker(fade, "faded")
        # Black at alpha 100 over white reads 255 - 100 through the compositor.
        env.wait_until(lambda: harness.near(env.pixel(550, 350), (155, 155, 155), 2), what="blended grey")
        env.screenshot("faded")

    def test_tray_icon_takes_clicks_and_its_menu_the_keyboard(self):
        env = self.env
        first = env.start_target(title="One", rect=(300, 300, 200, 100), extra=["--tray"])
        second = env.start_target(title="Two", rect=(600, 300, 200, 100), extra=["--tray"])
        env.click_tray_icon(1)
        env.wait_marker(second, "tray lbuttonup")
        self.assertNotIn("tray lbuttonup", first.marker_lines())
        env.click_tray_icon(0, double=True)
        env.wait_marker(first, "tray lbuttondblclk")

        env.click_tray_icon(0, button=3)
        menu = env.wait_window(cls="#32768")
        self.assertEqual([m["rect"] for m in env.menu_items()], [menu["rect"]])
        env.screenshot("tray-menu")
        env.key("Down", "Down", "Return")
        env.wait_marker(first, "menu 2")

    def test_owned_popup_lies_above_its_owner_and_holds_the_foreground(self):
        env = self.env
        env.start_target(title="Dialog", color="00FF00", rect=(350, 250, 200, 150),
                         extra=["--popup", "--owner-title", "Owner", "--owner-rect", "300,200,400,300"])
        windows = env.windows()
        titles = [w["title"] for w in windows]
        dialog, owner = windows[titles.index("Dialog")], windows[titles.index("Owner")]
        self.assertLess(titles.index("Dialog"), titles.index("Owner"))
        self.assertEqual(dialog["owner"], owner["hwnd"])
        self.assertEqual(env.foreground(), dialog["hwnd"])
        env.wait_until(lambda: env.pixel(450, 325) == (0, 255, 0), what="the green pop-up on screen")

    def test_broadcast_reaches_a_listening_window(self):
        env = self.env
        target = env.start_target(title="Listener", extra=["--listen", "TaskbarCreated"])
        env.broadcast("TaskbarCreated")
        env.wait_marker(target, "message TaskbarCreated")

    def test_exit_code_after_close_and_kill_removes_the_window(self):
        env = self.env
        closing = env.start_target(title="Closing", extra=["--exit-code", "7"])
        env.close_window(env.find_window(title="Closing")["hwnd"])
        self.assertEqual(closing.wait(), 7)

        killed = env.start_target(title="Killed")
        self.assertIsNotNone(env.find_window(title="Killed"))
        self.assertEqual(killed.kill(), -9)
        env.wait_until(lambda: env.find_window(title="Killed") is None, what="the killed window gone")


if __name__ == "__main__":
    harness.main()
