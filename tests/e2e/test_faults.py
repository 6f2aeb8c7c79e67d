"""Faults and bad input at the edges of the program: a read-only INI file, a registry key that
refuses writes, a kill during the INI write at the end of a run, and many starts at once."""
import random
import time

import harness

TITLE = "Kestu Glimmerhood"
KEY = "Software\\VarazIveviduradu"


def product_window(env, program_pid=None):
    """The main overlay: the visible, layered window titled like the program."""
    for window in env.windows():
        if window["title"] == TITLE and window["layered"] and window["rect"][2] - window["rect"][0] > 1:
            return window
    return None


def error_boxes(env):
    return [w for w in env.windows() if w["class"] == "#32770"]


def overlay_at(env, alpha):
    def check():
        window = product_window(env)
        return window if window and window["layered"]["alpha"] == alpha else None
    return env.wait_until(check, timeout=15, what=f"the overlay at alpha {alpha}")


class FaultTest(harness.TestCase):
    def test_read_only_ini_is_left_alone_and_shows_no_error(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        ini = exe.parent / "VarazIveviduradu.ini"
        original = b"; mine\r\n[VarazIveviduradu]\r\nisActive=yes\r\nTransValue=120\r\n"
        ini.write_bytes(original)
        ini.chmod(0o444)
        program = env.start_product(exe=exe)
        window = overlay_at(env, 120)
        env.screenshot("running-read-only")
        env.close_window(window["hwnd"])
        self.assertEqual(program.wait(15), 0)
        self.assertEqual(error_boxes(env), [])
        self.assertEqual(ini.read_bytes(), original)
        self.assertEqual([p.name for p in exe.parent.iterdir() if p.name != exe.name], [ini.name])
        self.assertFalse(env.reg(KEY)["exists"])

    def test_registry_key_that_refuses_writes_shows_the_error_and_the_program_goes_on(self):
        env = self.env
        denied = env.inspect("reg-deny", KEY)["actions"][0]
        self.assertTrue(denied["ok"], denied)
        if denied["probe"] == 0:
            self.skipTest("Wine grants writes despite the key's DACL; the unit test covers this")
        program = env.start_product()
        window = overlay_at(env, 150)
        env.close_window(window["hwnd"])
        # The close's save fails, so the save at destruction tries again: one box for each.
        boxes = 0
        while program.running() and boxes < 4:
            try:
                box = env.wait_window(title=TITLE, cls="#32770", timeout=10)
            except AssertionError:
                break
            boxes += 1
            env.screenshot(f"unable-to-create-key-{boxes}")  # the box reads the error's text
            self.assertTrue(program.running(), "the program waits in the box, alive")
            left, top, right, bottom = box["rect"]
            env.click((left + right) // 2, bottom - 22)  # its OK button
            env.wait_until(lambda: not program.running() or all(
                w["hwnd"] != box["hwnd"] for w in env.windows() if w["class"] == "#32770"),
                timeout=10, what="the box to close")
        self.assertIn(boxes, (1, 2))
        self.assertEqual(program.wait(15), 0)
        self.assertEqual(env.reg(KEY)["values"], {})

    def test_kill_during_the_ini_write_leaves_the_old_or_the_new_file_whole(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        ini = exe.parent / "VarazIveviduradu.ini"
        # Big enough that writing it takes a while: many carried-over sections.
        body = "".join(f"[Other{n}]\r\n" + "".join(f" key{k} = {'v' * 60}{k}\r\n" for k in range(40))
                       for n in range(400))
        old = ("; written by hand\r\n[VarazIveviduradu]\r\nTransValue=140\r\n" + body).encode()
        ini.write_bytes(old)

        def run_once(kill_after=None):
            program = env.start_product(exe=exe)
            window = overlay_at(env, 140)
            began = time.monotonic()
            env.post(window["hwnd"], harness.WM_CLOSE)
            if kill_after is None:
                program.wait(30)
                return time.monotonic() - began
            time.sleep(kill_after)
            program.kill()
            return None

        close_time = run_once()
        new = ini.read_bytes()
        self.assertNotEqual(new, old)
        self.assertIn(b"[VarazIveviduradu]\r\nTransValue=140\r\nFormVersion=0\r\nisActive=TRUE\r\n"
                      b"TransColor=0\r\n", new)
        harness.log(f"close with the INI write takes {close_time * 1000:.0f} ms")
        rounds, olds, news = 16, 0, 0
        rng = random.Random(7)
        for n in range(rounds):
            ini.write_bytes(old)
            run_once(rng.uniform(0, close_time * 1.1))
            content = ini.read_bytes()
            self.assertIn(content, (old, new), f"round {n}: {len(content)} bytes, neither old nor new")
            olds += content == old
            news += content == new
        harness.log(f"{rounds} kills: {olds} left the old file, {news} the new one")
        leftovers = [p.name for p in exe.parent.iterdir() if p.name not in (exe.name, ini.name)]
        harness.log(f"temporary files left by the kills: {leftovers}")

    def test_ten_starts_at_once_leave_one_instance_and_a_kill_frees_the_name(self):
        env = self.env
        for round_ in range(20):
            programs = [env.start_product() for _ in range(10)]
            env.wait_until(lambda: sum(p.running() for p in programs) <= 1, timeout=40,
                           what=f"round {round_}: nine of ten to end")
            survivors = [p for p in programs if p.running()]
            self.assertEqual(len(survivors), 1, f"round {round_}")
            self.assertEqual({p.exit_code for p in programs if p not in survivors}, {0})
            env.wait_until(lambda: product_window(env), timeout=15, what=f"round {round_}: the survivor's overlay")
            survivors[0].kill()
            env.wait_until(lambda: product_window(env) is None, timeout=10, what="the killed overlay gone")
        env.screenshot("after-rounds")


if __name__ == "__main__":
    harness.main()
