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


class WebCommandsTest(harness.TestCase):
    def test_help_qna_and_donate_open_the_makers_pages(self):
        env = self.env
        log = env.run_dir / "opened.log"
        command = f'"{harness.winpath(RECORDER_EXE)}" "{harness.winpath(log)}" "%1"'
        env.reg_set(HANDLER_KEY, "", "sz", command)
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


if __name__ == "__main__":
    harness.main()
