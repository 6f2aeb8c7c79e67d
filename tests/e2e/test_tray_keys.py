"""The tray menu by keyboard, as on Windows: opened with a right click on the icon and the
pointer left there, Down and Return run the first command; Esc closes it and the keyboard
goes back to the window the user works in."""
import harness
from glimmer import GREY, MENU_ITEMS, PARK, Desk, blend

BLACK_150 = blend((0, 0, 0), 150)
WM_GETTEXTLENGTH = 0x000E


class TrayKeysTest(harness.TestCase):
    def setUp(self):
        super().setUp()
        self.desk = Desk(self.env)

    def open_menu_by_icon(self):
        """The right click leaves the pointer on the icon, where X would not give the keys to
        the menu on its own."""
        env = self.env
        menu = self.desk.open_menu()
        self.assertEqual(env.cursor(), env.tray_icon_point(0))
        return menu

    def test_down_and_return_run_the_first_command_with_the_pointer_on_the_icon(self):
        env, desk = self.env, self.desk
        desk.start()
        self.assertEqual(MENU_ITEMS[0], "Active")
        self.open_menu_by_icon()
        env.key("Down", "Return")
        env.wait_until(lambda: env.find_window(cls="#32768") is None, what="the menu closed by Return")
        # Active: the overlay fades out.
        desk.wait_shade(GREY, tolerance=0, what="Active run by the keyboard")
        env.screenshot("after-return")
        self.open_menu_by_icon()
        env.key("Down", "Return")
        desk.wait_shade(BLACK_150, what="Active run again: the overlay back on")

    def test_after_esc_the_window_in_front_has_the_keyboard(self):
        env, desk = self.env, self.desk
        env.move(*PARK)
        # Clear of the tray, which Notepad's default place at the top left would cover.
        for name, value in (("iWindowPosX", 360), ("iWindowPosY", 200), ("iWindowPosDX", 500), ("iWindowPosDY", 300)):
            env.reg_set(r"Software\Microsoft\Notepad", name, "dword", value)
        notepad = env.start_program("notepad")
        window = env.wait_window(cls="Notepad", timeout=20)
        self.assertGreaterEqual(window["rect"][0], 300, "Notepad not where it was placed")
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="notepad in front")
        edit = next(c for c in env.children(window["hwnd"]) if c["class"].lower() == "edit")
        desk.start(with_target=False)
        self.open_menu_by_icon()
        env.key("Escape")
        env.wait_until(lambda: env.find_window(cls="#32768") is None, what="the menu closed by Esc")
        env.wait_until(lambda: env.foreground() == window["hwnd"], what="notepad the foreground window again")
        env.type_text("glimmer")
        env.wait_until(lambda: env.send(edit["hwnd"], WM_GETTEXTLENGTH) == len("glimmer"),
                       what="the keys typed into notepad")
        env.screenshot("typed")
        self.assertTrue(notepad.running())


if __name__ == "__main__":
    harness.main()
