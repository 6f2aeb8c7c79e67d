"""Picking a window by a click on the overlay: the window under the cursor comes in front undimmed
and takes the foreground; a click on bare dimmed area changes nothing; an owned pop-up stands
for its owner while the owner holds the cursor too."""
import harness
import overlay

RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class PickerTest(harness.TestCase):
    def start_product_over(self, front, colour):
        """Starts the program with `front` (a window entry of that colour) in front and the cursor on it."""
        env = self.env
        env.wait_until(lambda: env.foreground() == front["hwnd"], what=f"{front['title']} in the foreground")
        env.move(*centre(front["client"]))
        product = env.start_product()
        main = overlay.wait_overlay(env)
        overlay.wait_pixels(env, {centre(front["client"]): colour}, f"{front['title']} undimmed", tolerance=0)
        return product, main

    def assert_picked(self, window, colour, main):
        env = self.env
        env.wait_until(lambda: env.foreground() == window["hwnd"], what=f"{window['title']} in the foreground")
        overlay.wait_pixels(env, {centre(window["client"]): colour}, f"{window['title']} undimmed", tolerance=0)
        stacking = overlay.x_stacking(env)
        self.assertLess(overlay.x_index(stacking, window["title"], window["rect"]),
                        overlay.x_index(stacking, overlay.TITLE, main["rect"]), stacking)

    def assert_owner_picked(self, owner, popup, click, outside):
        """`owner` takes the foreground and comes in front with its pop-up: at the `click` (inside
        both) one of the two shows undimmed, and the owner does at `outside` (off the pop-up) unless
        Wine holds it back.

        Wine moves a window on screen only when it comes first in its own z-order, and it first puts
        the owner's pop-ups above it there, as Windows does: while the pop-up lies above its owner in
        that order, the owner cannot come above the overlay on screen and only the pop-up does
        (Windows brings both). The owner passes its pop-up in Wine's order when it handles an expose
        or the pointer's entry there, so which of the two holds depends on timing."""
        env = self.env
        env.wait_until(lambda: env.foreground() == owner["hwnd"], what=f"{owner['title']} in the foreground")

        def in_front():
            image = env.screenshot(save=False)
            if image.pixel(*click) not in (owner["colour"], popup["colour"]):
                return None
            order = [w["hwnd"] for w in env.windows()]
            held_back = order.index(popup["hwnd"]) < order.index(owner["hwnd"])
            return image if image.pixel(*outside) == owner["colour"] or held_back else None

        return env.wait_until(in_front, what=f"{owner['title']} and its pop-up in front")

    def test_a_click_on_a_dimmed_window_brings_it_in_front_and_a_click_on_the_other_swaps_them(self):
        env = self.env
        env.start_target(title="Left", color="FF0000", rect=(80, 120, 480, 360))
        env.start_target(title="Right", color="00FF00", rect=(700, 160, 480, 360))
        left, right = env.find_window(title="Left"), env.find_window(title="Right")
        product, main = self.start_product_over(right, GREEN)
        image = overlay.wait_pixels(env, {centre(left["client"]): overlay.blend((0, 0, 0), RED, 150)},
                                    "Left dimmed behind the overlay")
        env.screenshot("right-in-front")
        self.assertEqual(set(image.colours(right["client"])), {GREEN})

        env.click(*centre(left["client"]))
        self.assert_picked(left, RED, main)
        # Only the pick stays bright: the window in front before is dimmed again.
        overlay.wait_pixels(env, {centre(right["client"]): overlay.blend((0, 0, 0), GREEN, 150)},
                            "Right dimmed after Left was picked")
        image = env.screenshot("left-picked")
        self.assertEqual(set(image.colours(left["client"])), {RED})

        env.click(*centre(right["client"]))
        self.assert_picked(right, GREEN, main)
        overlay.wait_pixels(env, {centre(left["client"]): overlay.blend((0, 0, 0), RED, 150)},
                            "Left dimmed after Right was picked")
        stacking = overlay.x_stacking(env)
        self.assertLess(overlay.x_index(stacking, "Right", right["rect"]), overlay.x_index(stacking, "Left", left["rect"]))
        image = env.screenshot("right-picked")
        self.assertEqual(set(image.colours(right["client"])), {GREEN})
        self.assertTrue(product.running())

    def test_a_click_where_no_window_lies_changes_nothing(self):
        env = self.env
        env.start_target(title="Left", color="FF0000", rect=(80, 120, 480, 360))
        env.start_target(title="Right", color="00FF00", rect=(700, 160, 480, 360))
        right = env.find_window(title="Right")
        self.start_product_over(right, GREEN)
        def state():
            return ([w["hwnd"] for w in env.windows()], env.foreground(), overlay.x_stacking(env))

        # The start-up activation may still be settling the stacking order under load: take the
        # state to compare with once it has stopped changing.
        seen = [state()]

        def settled():
            seen.append(state())
            return seen[-1] == seen[-2]

        env.wait_until(settled, what="a settled window order")
        before = seen[-1]
        screen = env.screenshot("before")

        env.click(1100, 650)
        # The pick runs on the program's thread; a window it activated would show in the foreground
        # and on screen at once after the click's messages, so poll a while for any change.
        for _ in range(8):
            self.assertEqual(state(), before)
        self.assertEqual(env.screenshot("after").data, screen.data)

    def test_a_click_on_an_owned_pop_up_picks_its_owner_while_the_owner_holds_the_cursor(self):
        env = self.env
        env.start_target(title="Dialog", color="00FF00", rect=(250, 230, 200, 150),
                         extra=["--popup", "--owner-title", "Owner", "--owner-color", "0000FF",
                                "--owner-rect", "120,120,480,360"])
        # This pop-up reaches out past its owner's right edge.
        env.start_target(title="Sticker", color="FFFF00", rect=(900, 300, 300, 150),
                         extra=["--popup", "--owner-title", "Holder", "--owner-color", "FF0000",
                                "--owner-rect", "700,250,300,300"])
        env.start_target(title="Front", color="FFFFFF", rect=(150, 560, 300, 160))
        windows = {w["title"]: w for w in env.windows()}
        self.assertEqual(windows["Dialog"]["owner"], windows["Owner"]["hwnd"])
        for title, colour in (("Owner", BLUE), ("Dialog", GREEN), ("Holder", RED), ("Sticker", YELLOW)):
            windows[title]["colour"] = colour
        product, main = self.start_product_over(windows["Front"], overlay.WHITE)

        # Inside the pop-up and its owner: the owner.
        click = centre(windows["Dialog"]["client"])
        env.click(*click)
        self.assert_owner_picked(windows["Owner"], windows["Dialog"], click, (160, 200))
        env.screenshot("owner-picked")

        # Where pop-up and owner overlap: its owner, here too.
        env.click(950, 400)
        self.assert_owner_picked(windows["Holder"], windows["Sticker"], (950, 400), (800, 400))
        env.screenshot("holder-picked")
        # On the part of the pop-up outside its owner: the pop-up itself.
        env.click(1150, 380)
        env.wait_until(lambda: env.foreground() == windows["Sticker"]["hwnd"], what="the pop-up in the foreground")
        overlay.wait_pixels(env, {(1150, 380): YELLOW}, "the pop-up undimmed", tolerance=0)
        env.screenshot("pop-up-picked")

        self.assertTrue(product.running())

    def test_a_click_on_an_owner_disabled_by_its_modal_dialog_brings_the_dialog_in_front(self):
        env = self.env
        editor = env.start_target(title="Editor", color="FF0000", rect=(80, 120, 560, 400),
                                  extra=["--modal", "Save As", "--modal-color", "FFFF00",
                                         "--modal-rect", "400,300,400,200"])
        started = next(l for l in editor.marker_lines() if l.startswith("started"))
        dialog_hwnd = int(started.split("modal=")[1])
        env.start_target(title="Front", color="FFFFFF", rect=(850, 520, 300, 180))
        windows = {w["title"]: w for w in env.windows()}
        dialog = windows["Save As"]
        self.assertEqual(dialog["hwnd"], dialog_hwnd)
        self.assertEqual(dialog["owner"], windows["Editor"]["hwnd"])
        product, main = self.start_product_over(windows["Front"], overlay.WHITE)

        # On the owner, away from its dialog: the dialog, which holds the keyboard while it is open.
        env.click(150, 450)
        self.assert_picked(dialog, YELLOW, main)
        env.screenshot("dialog-picked-from-its-owner")
        env.click(*centre(windows["Front"]["client"]))
        self.assert_picked(windows["Front"], overlay.WHITE, main)
        # On the dialog where it lies over its owner: the climb reaches the owner, and the dialog wins again.
        env.click(500, 400)
        self.assert_picked(dialog, YELLOW, main)
        env.screenshot("dialog-picked-over-its-owner")
        self.assertTrue(product.running())


if __name__ == "__main__":
    harness.main()
