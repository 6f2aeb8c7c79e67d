"""Closing the main overlay saves the settings: to HKCU\\Software\\VarazIveviduradu on a first run,
or, when VarazIveviduradu.ini lies beside the exe, to that file only."""
import harness
import overlay


class OverlaySettingsTest(harness.TestCase):
    def start_and_close(self, exe=None, cwd=None):
        """Starts the product behind a target, waits for the fade in, closes the main overlay."""
        env = self.env
        env.start_target(title="Front", color="FF0000", rect=(420, 220, 400, 300))
        env.move(620, 370)
        product = env.start_product(exe=exe, cwd=cwd)
        main = overlay.wait_overlay(env)
        overlay.wait_pixels(env, {(100, 100): (53, 53, 53)}, "the overlay over the grey root")
        env.screenshot("on")
        # Nothing is written while the program runs.
        self.assertFalse(env.reg(overlay.KEY)["exists"])
        env.close_window(main["hwnd"])
        self.assertEqual(product.wait(10), 0)
        self.assertEqual(overlay.overlays(env.windows(visible=False)), [])
        return product

    def test_close_on_a_first_run_writes_the_defaults_to_the_registry(self):
        env = self.env
        self.assertFalse(env.reg(overlay.KEY)["exists"])
        self.start_and_close()
        self.assertEqual(env.reg(overlay.KEY)["values"], overlay.DEFAULT_VALUES)

    def test_an_ini_beside_the_exe_is_rewritten_and_the_registry_left_alone(self):
        env = self.env
        folder = env.run_dir / "app"
        exe = env.copy_product(folder)
        ini = folder / overlay.INI_NAME
        ini.write_bytes(b"; written by hand\r\n[Other]\r\n  Colour = blue  \r\n; a note\r\n\r\nSize=3\r\n")
        elsewhere = env.run_dir / "elsewhere"
        elsewhere.mkdir()

        self.start_and_close(exe=exe, cwd=elsewhere)
        self.assertEqual(ini.read_bytes(),
                         b"[Other]\r\nColour=blue\r\nSize=3\r\n\r\n"
                         b"[VarazIveviduradu]\r\nFormVersion=0\r\nisActive=TRUE\r\nTransColor=0\r\nTransValue=150\r\n\r\n")
        self.assertFalse(env.reg(overlay.KEY)["exists"])
        self.assertEqual(list(elsewhere.iterdir()), [], "nothing written in the working folder")


if __name__ == "__main__":
    harness.main()
