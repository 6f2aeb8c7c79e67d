"""Help, Q&A Board and Donate from the tray menu ask the shell to open the maker's pages: a
recording stand-in registered as the handler of http addresses in the test's prefix notes each
address the shell hands on."""
import harness
from glimmer import Desk

RECORDER_EXE = harness.INSPECTOR_EXE.parent / "urlrecorder.exe"
# Wine's shell finds the handler of http addresses among the machine's classes here.
HANDLER_KEY = r"HKLM\Software\Classes\http\shell\open\command"
SITE = "http://kestu-utility.example"
PAGES = [("Help", SITE + "/helper.php?program=kestuglimmerhood"),
         ("Q&A Board", SITE + "/helper.php?go=qna"),
         ("Donate", SITE + "/helper.php?go=donate")]


# Where the about box's links lie in its client area: the site's address on the panel
# (4,4) at 248,197 (137 x 13), the donation button at 4,232 (62 x 31).
ABOUT_SITE_LINK = (4 + 248 + 137 // 2, 4 + 197 + 13 // 2)
ABOUT_DONATE_BUTTON = (4 + 31, 232 + 15)


class WebCommandsTest(harness.TestCase):
    def record_opened_pages(self):
        log = self.env.run_dir / "opened.log"
        command = f'"{harness.winpath(RECORDER_EXE)}" "{harness.winpath(log)}" "%1"'
        self.env.reg_set(HANDLER_KEY, "", "sz", command)
        return log

    def test_help_qna_and_donate_open_the_makers_pages(self):
        env = self.env
        log = self.record_opened_pages()
        desk = Desk(env)
        desk.start()

        opened = []
        for item, address in PAGES:
            desk.choose(item)
            opened.append(f"open {address}")
            env.wait_until(lambda: log.exists() and len(log.read_text().splitlines()) == len(opened),
                           what=f"the shell to open the page of {item!r}")
            self.assertEqual(log.read_text().splitlines(), opened)
        env.screenshot("after-the-pages")
        # The commands leave the overlay as it was.
        self.assertTrue(desk.product.running())
        self.assertEqual(desk.overlay_alpha(), 150)

    def test_the_about_box_links_open_the_site_and_the_donation_page(self):
        # The link shows the bare host, but the shell opens a bare host only in the "www."
        # form: what it is handed must carry the scheme.
        env = self.env
        log = self.record_opened_pages()
        desk = Desk(env)
        desk.start()
        desk.choose("About")
        dialog = env.wait_window(title="About", cls="TForm")
        left, top, _, _ = dialog["client"]
        opened = []
        for point, address in [(ABOUT_SITE_LINK, SITE + "/"), (ABOUT_DONATE_BUTTON, PAGES[2][1])]:
            env.click(left + point[0], top + point[1])
            opened.append(f"open {address}")
            env.wait_until(lambda: log.exists() and len(log.read_text().splitlines()) == len(opened),
                           what=f"the shell to open {address}")
            self.assertEqual(log.read_text().splitlines(), opened)
        env.screenshot("about-links-opened")
        self.assertTrue(env.find_window(title="About", cls="TForm"), "the box stays open")


if __name__ == "__main__":
    harness.main()
