"""One instance per session: a second start while the first runs ends at once with exit code 0
and touches nothing: no window, no registry value, no INI file."""
import time

import harness
import overlay


def window_state(windows):
    return [(w["hwnd"], w["class"], w["title"], w["rect"], w["visible"], w["layered"]) for w in windows]


class SingleInstanceTest(harness.TestCase):
    def test_second_start_exits_at_once_and_changes_nothing(self):
        env = self.env
        env.start_target(title="Front", color="FF0000", rect=(420, 220, 400, 300))
        env.move(620, 370)
        first = env.start_product()
        overlay.wait_overlay(env)
        overlay.wait_pixels(env, {(100, 100): (53, 53, 53)}, "the first instance's overlay")

        # A copy with an INI beside it: were the guard to let it run, it would use and rewrite that file.
        folder = env.run_dir / "copy"
        copy = env.copy_product(folder)
        ini = folder / overlay.INI_NAME
        ini.write_bytes(b"[VarazIveviduradu]\r\nisActive=FALSE\r\n")
        ini_stat = ini.stat()

        before_windows = window_state(env.windows(visible=False))
        before_foreground = env.foreground()
        before_screen = env.screenshot("before")

        for exe in (None, copy):
            began = time.monotonic()
            second = env.start_product(exe=exe)
            self.assertEqual(second.wait(10), 0)
            self.assertLess(time.monotonic() - began, 5, "the second start ends at once")

        self.assertEqual(window_state(env.windows(visible=False)), before_windows)
        self.assertEqual(env.foreground(), before_foreground)
        after_screen = env.screenshot("after")
        self.assertEqual(after_screen.data, before_screen.data, "the screen is unchanged")
        self.assertFalse(env.reg(overlay.KEY)["exists"])
        self.assertEqual(ini.read_bytes(), b"[VarazIveviduradu]\r\nisActive=FALSE\r\n")
        self.assertEqual(ini.stat().st_mtime_ns, ini_stat.st_mtime_ns)
        self.assertTrue(first.running())


if __name__ == "__main__":
    harness.main()
