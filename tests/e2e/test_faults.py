"""Faults and bad input at the edges of the program: a read-only INI file, an INI that cannot be
read (far too large, or held open by another program), a registry key that refuses writes, a kill
during the INI write at the end of a run, and many starts at once."""
import os
import random
import time
from pathlib import Path

import harness

# Test tool: holds a file open with no sharing (tests/tools/filefaults.cpp).
FILEFAULTS_EXE = Path(harness.INSPECTOR_EXE).parent / "filefaults.exe"
BM_CLICK = 0x00F5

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


def file_state(path):
    """What a write would change: size, time of the last change, permissions, the first bytes."""
    info = path.lstat()
    with open(path, "rb") as f:
        head = f.read(4096)
    return info.st_size, info.st_mtime_ns, info.st_mode, head


class FaultTest(harness.TestCase):
    def run_with_unreadable_ini(self, ini, what):
        """Starts the program beside `ini` and waits for the error box (its text is in the
        screenshot), the program alive in it."""
        env = self.env
        program = env.start_product(exe=ini.parent / harness.PRODUCT_EXE.name)
        box = env.wait_window(title=TITLE, cls="#32770", timeout=20)
        env.screenshot(f"error-{what}")
        self.assertTrue(program.running(), "the program waits in the box, alive")
        return program, box

    def answer_and_close(self, program, box):
        """OK in the box: the program goes on with the defaults; then the close ends it."""
        env = self.env
        ok = [c for c in env.children(box["hwnd"]) if c["class"] == "Button"]
        self.assertEqual(len(ok), 1, ok)
        env.post(ok[0]["hwnd"], BM_CLICK)
        window = overlay_at(env, 150)  # the defaults: nothing was read
        env.screenshot("going-on")
        self.assertEqual(error_boxes(env), [])
        env.close_window(window["hwnd"])
        self.assertEqual(program.wait(15), 0)
        self.assertEqual(error_boxes(env), [], "nothing else went wrong, no write was tried")

    def test_an_oversized_ini_is_shown_left_byte_for_byte_and_the_program_goes_on(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        ini = exe.parent / "VarazIveviduradu.ini"
        ini.write_bytes(b"[VarazIveviduradu]\r\nTransValue=120\r\n")
        os.truncate(ini, 1536 * 1024 * 1024)  # sparse: the size without the disk space
        before = file_state(ini)
        program, box = self.run_with_unreadable_ini(ini, "too-large")
        self.answer_and_close(program, box)
        self.assertEqual(file_state(ini), before)
        self.assertEqual([p.name for p in exe.parent.iterdir() if p.name != exe.name], [ini.name])
        self.assertFalse(env.reg(KEY)["exists"], "an INI that is there keeps the registry untouched")

    def test_an_ini_held_open_by_another_program_is_shown_never_written_and_the_program_goes_on(self):
        env = self.env
        exe = env.copy_product(env.run_dir / "app")
        ini = exe.parent / "VarazIveviduradu.ini"
        ini.write_bytes(b"; mine\r\n[VarazIveviduradu]\r\nTransValue=120\r\n")
        # No permissions either: as root, Wine reads the file all the same, so the lock is what
        # makes it unreadable; the permissions must survive.
        ini.chmod(0o000)
        before = file_state(ini)
        holder = env.start_program(FILEFAULTS_EXE, ["lock", harness.winpath(ini)])
        env.wait_until(lambda: "locked" in holder.output_text(), what="the file held")
        program, box = self.run_with_unreadable_ini(ini, "held-open")
        # From here on a write would succeed: none must come.
        holder.kill()
        self.answer_and_close(program, box)
        self.assertEqual(file_state(ini), before)
        self.assertEqual([p.name for p in exe.parent.iterdir() if p.name != exe.name], [ini.name])
        self.assertFalse(env.reg(KEY)["exists"])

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
