"""About from the tray menu: the about box opens, About given again while it is open only brings
it forward, and closing it gives the foreground back to the window in front of the overlay."""
import harness
from glimmer import START_COLOUR, START_PROBE, Desk, blend, centre


class AboutTest(harness.TestCase):
    def abouts(self):
        return [w for w in self.env.windows() if w["title"] == "About"]

    def test_about_opens_once_and_closing_it_brings_the_target_back(self):
        env = self.env
        desk = Desk(env)
        desk.start()
        desk.choose("About")
        dialog = env.wait_window(title="About", cls="TForm")
        env.wait_until(lambda: env.foreground() == dialog["hwnd"], what="the about box in the foreground")
        env.screenshot("about-open")
        # The overlay stays as it is behind the box.
        self.assertTrue(harness.near(desk.shade(), blend((0, 0, 0), 150), 2))

        env.click(*START_PROBE)
        env.wait_until(lambda: env.foreground() == desk.start_window["hwnd"], what="the start window active")
        desk.choose("About")
        env.wait_until(lambda: env.foreground() == dialog["hwnd"], what="the about box forward again")
        self.assertEqual([w["hwnd"] for w in self.abouts()], [dialog["hwnd"]])

        ok = next(c for c in env.children(dialog["hwnd"]) if c["class"] == "Button" and c["text"] == "OK")
        watch = desk.watch_activation()
        env.click(*centre(ok["rect"]))  # bare dimmed area once the box has gone
        env.wait_until(lambda: not self.abouts(), what="the about box closed")
        desk.wait_start_bright(watch)
        self.assertEqual(env.pixel(*START_PROBE), START_COLOUR)
        self.assertTrue(desk.product.running())


if __name__ == "__main__":
    harness.main()
