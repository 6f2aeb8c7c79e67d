"""The tray icon and its menu as the user meets them: switching the overlay off and on, the
side-bar menu's look, Exit and the state it leaves for the next start, the icon after the
taskbar is re-created, and Hide All."""
import harness
from glimmer import BAR_WIDTH, GREY, ITEMS_INSET, MENU_ITEMS, PARK, START_COLOUR, START_PROBE, Desk, blend, dark_pixels

BLACK_150 = blend((0, 0, 0), 150)
WHITE = (255, 255, 255)
SEPARATOR = (166, 166, 166)
# The colour each item shows in its image column: the check mark, or the item's image.
ITEM_MARKS = {"Active": (0, 0, 0), "Hide All": None, "Option": (128, 128, 140), "Help": (40, 100, 210),
              "Q&A Board": (120, 170, 240), "Donate": (210, 40, 40), "About": (40, 100, 210),
              "Exit": (150, 95, 45)}


def count_near(image, rect, colour, tolerance=8):
    return sum(n for c, n in image.colours(rect).items() if harness.near(c, colour, tolerance))


class TrayTest(harness.TestCase):
    def setUp(self):
        super().setUp()
        self.desk = Desk(self.env)

    def fade_steps(self, watch):
        changes = watch.result()["actions"][0]["changes"]
        return [(c["visible"], c["alpha"]) for c in changes if c["hwnd"]]

    def test_left_clicks_switch_the_overlay_off_and_on_and_the_menu_shows_the_state(self):
        env, desk = self.env, self.desk
        desk.start()
        desk.wait_start_bright()
        menu = desk.open_menu()
        on_menu = env.screenshot("menu-while-on")
        self.assertGreater(dark_pixels(on_menu, menu.check_area("Active")), 5, "no check mark at Active")
        self.assertEqual(dark_pixels(on_menu, menu.check_area("Hide All")), 0)
        desk.close_menu()

        watch = env.watch_alpha("class=TForm", 1800)
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay faded out")
        steps = self.fade_steps(watch)
        # 140 down to 10 in fourteen steps, then hidden and 0. The step at 10 is hidden as soon as
        # it is set, so a sampler that another process keeps busy may not see it at all.
        alphas = [a for n, (_, a) in enumerate(steps) if n == 0 or steps[n - 1][1] != a]
        every_step = list(range(150, -1, -10))
        self.assertIn(alphas, (every_step, [a for a in every_step if a != 10]), steps)
        self.assertTrue(all(visible for visible, a in steps if a >= 20), steps)
        self.assertEqual(steps[-1], (False, 0), steps)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR)
        off = env.screenshot("off")
        self.assertEqual(off.pixel(640, 200), GREY)

        menu = desk.open_menu()
        off_menu = env.screenshot("menu-while-off")
        self.assertEqual(dark_pixels(off_menu, menu.check_area("Active")), 0, "Active still checked")
        desk.close_menu()

        # Another window in front; the fade-in must bring the start window back before it.
        other = env.start_target(title="Other", color="C00000", rect=(600, 150, 300, 200))
        env.move(*PARK)
        watch = desk.watch_activation()
        desk.click_tray()
        desk.wait_shade(BLACK_150, what="the overlay faded in again")
        desk.wait_start_activated(watch)
        # Not asserted: whether it also stands undimmed on screen. Under Wine the activation does
        # not raise it in the z-order, and the tray, which takes the foreground back from the
        # click about a second later, decides the stacking on screen (see the README).
        env.screenshot("on-again")
        self.assertTrue(harness.near(env.pixel(750, 300), blend((0, 0, 0), 150, under=(192, 0, 0)), 2),
                        "the other window is not dimmed")
        self.assertTrue(other.running())
        self.assertEqual(desk.overlay_alpha(), 150)

    def test_right_click_opens_the_side_bar_menu_with_its_items_in_order(self):
        env, desk = self.env, self.desk
        desk.start()
        menu = desk.open_menu()
        image = env.screenshot("menu")
        window = env.find_window(cls="#32768")
        self.assertEqual(window["rect"][:2], list(env.tray_icon_point(0)), "not opened at the cursor")
        self.assertEqual(window["rect"][3] - window["rect"][1], menu.height + 2 * ITEMS_INSET)
        self.assertEqual(menu.height, 8 * 19 + 3 * 8)

        # The bar: blue at the top, black at the bottom, 29 columns wide, a white caption.
        left, top, bottom = menu.left, menu.top, menu.bottom
        self.assertEqual(image.pixel(left + 1, top), (0, 0, 255))
        self.assertEqual(image.pixel(left + 28, top + 1), (0, 0, 254))
        self.assertEqual(image.pixel(left + 1, top + 88), (0, 0, 128))
        self.assertEqual(image.pixel(left + 1, bottom - 1), (0, 0, 2))
        self.assertNotIn(image.pixel(left + BAR_WIDTH - 2, top + 1), [(0, 0, 255), (0, 0, 254)])
        self.assertGreater(count_near(image, (left, top, left + BAR_WIDTH - 2, bottom), WHITE, 0), 300)

        # The rows where the geometry puts them: each item has blank rows above and below its
        # caption, each separator a grey line across its middle; each its mark or image.
        right = window["rect"][2] - ITEMS_INSET
        kinds = []
        for name, row_top, row_bottom in menu.rows:
            inner = (left + BAR_WIDTH, row_top, right, row_bottom)
            if count_near(image, (left + BAR_WIDTH + 4, row_top + 3, right - 4, row_top + 4), SEPARATOR, 0) > 80:
                kinds.append("-")
                self.assertEqual(count_near(image, inner, WHITE, 0) + count_near(image, inner, SEPARATOR, 0),
                                 (right - left - BAR_WIDTH) * 8, name)
                continue
            blank = [(left + BAR_WIDTH, row_top, right, row_top + 2), (left + BAR_WIDTH, row_bottom - 3, right, row_bottom)]
            self.assertTrue(all(count_near(image, r, WHITE, 0) == (right - left - BAR_WIDTH) * (r[3] - r[1])
                                for r in blank), f"{name}: ink outside its row")
            self.assertGreater(dark_pixels(image, (left + BAR_WIDTH + 24, row_top, right, row_bottom)), 20,
                               f"{name}: no caption")
            mark = ITEM_MARKS[name]
            marks = menu.check_area(name)
            if mark is None:
                self.assertEqual(count_near(image, marks, WHITE, 0), (marks[2] - marks[0]) * (marks[3] - marks[1]))
            else:
                self.assertGreater(count_near(image, marks, mark), 4, f"{name}: no mark or image")
            kinds.append(name)
        self.assertEqual(kinds, MENU_ITEMS)
        # Only the menu opened: the overlay is still on.
        self.assertTrue(harness.near(desk.shade(), BLACK_150, 2))
        self.assertEqual(desk.overlay_alpha(), 150)
        desk.close_menu()

    def exit_and_watch(self):
        env, desk = self.env, self.desk
        # Long enough for choosing Exit and the whole fade on a loaded machine.
        watch = env.watch_alpha("class=TForm", 6000)
        desk.choose("Exit")
        self.assertEqual(desk.product.wait(10), 0)
        steps = watch.result()["actions"][0]["changes"]
        env.wait_until(lambda: env.find_window(title="Wine System Tray") is None, what="the tray icon removed")
        return [(c["visible"], c["alpha"]) for c in steps if c["hwnd"]]

    def test_exit_while_on_stores_on_fades_out_ends_with_0_and_the_next_start_comes_up_on(self):
        env, desk = self.env, self.desk
        desk.start()
        steps = self.exit_and_watch()
        self.assertIn((True, 140), steps)
        self.assertIn((True, 20), steps)
        self.assertEqual(desk.stored(), {"FormVersion": ("REG_DWORD", 0), "isActive": ("REG_SZ", "TRUE"),
                                         "TransColor": ("REG_DWORD", 0), "TransValue": ("REG_DWORD", 150)})
        desk.wait_shade(GREY, tolerance=0)

        env.move(*PARK)
        desk.start()
        env.screenshot("on-at-next-start")
        self.assertEqual(desk.overlay_alpha(), 150)

    def test_exit_while_off_stores_off_without_a_fade_and_the_next_start_stays_off(self):
        env, desk = self.env, self.desk
        desk.start()
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay off")
        env.wait_until(lambda: desk.overlay() is None, what="the overlay hidden")
        steps = self.exit_and_watch()
        self.assertFalse([s for s in steps if s[0] and s[1]], f"a fade while off: {steps}")
        self.assertEqual(desk.stored()["isActive"], ("REG_SZ", "FALSE"))

        env.move(*PARK)
        watch = env.watch_alpha("class=TForm", 2500)
        desk.start(wait_on=False)
        steps = [(c["visible"], c["alpha"]) for c in watch.result()["actions"][0]["changes"] if c["hwnd"]]
        # Shown at 1 x 1 with the stored opacity, then sized at 0: no fade.
        self.assertEqual(steps[-1], (True, 0), steps)
        # (Seen first before it is layered: no alpha.)
        self.assertFalse([a for _, a in steps if a not in (None, 0, 150)], steps)
        overlay = desk.overlay()
        self.assertEqual(overlay["rect"], list(env.workarea()))
        self.assertEqual(desk.shade(), GREY)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR)
        menu = desk.open_menu()
        image = env.screenshot("menu-at-next-start")
        self.assertEqual(dark_pixels(image, menu.check_area("Active")), 0, "Active checked")
        desk.close_menu()

    def test_after_the_taskbar_is_created_anew_the_icon_is_back_and_answers_clicks(self):
        env, desk = self.env, self.desk
        desk.start()
        icon_window = env.find_window(cls="TTrayIconWindow", visible=False)
        env.tray_delete(icon_window["hwnd"], 1)
        env.wait_until(lambda: env.find_window(title="Wine System Tray") is None, what="the icon gone")
        env.screenshot("icon-gone")

        env.broadcast("TaskbarCreated")
        env.raise_tray()
        x, y = env.tray_icon_point(0)
        env.wait_until(lambda: dark_pixels(env.screenshot(save=False), (x - 8, y - 8, x + 8, y + 8)) > 10,
                       what="the icon painted in the tray")
        env.screenshot("icon-back")
        desk.click_tray()
        desk.wait_shade(GREY, tolerance=0, what="the overlay switched off by the icon")
        menu = desk.open_menu()
        self.assertEqual(dark_pixels(env.screenshot("menu-from-new-icon"), menu.check_area("Active")), 0)
        desk.close_menu()

    def test_hide_all_dims_the_target_too_and_a_click_picks_it_again(self):
        env, desk = self.env, self.desk
        desk.start()
        desk.wait_start_bright()
        desk.choose("Hide All")
        dimmed_start = blend((0, 0, 0), 150, under=START_COLOUR)
        env.wait_until(lambda: harness.near(env.pixel(*START_PROBE), dimmed_start, 2), what="the start window dimmed")
        env.screenshot("all-hidden")
        self.assertTrue(harness.near(desk.shade(), BLACK_150, 2))
        self.assertEqual(desk.overlay_alpha(), 150)

        watch = desk.watch_activation()
        env.click(*START_PROBE)
        desk.wait_start_bright(watch)
        env.screenshot("picked-again")
        self.assertTrue(harness.near(desk.shade(), BLACK_150, 2))


if __name__ == "__main__":
    harness.main()
