"""A fast sampler of a few screen pixels, for what the user sees during a fade: a screenshot
takes about 0.1 s, this reads each point with XGetSubImage on the root window (what the
compositor shows) about every millisecond, in a process of its own so that the test's own work
does not delay the samples.

    sampler = screen_sampler.start(env, [(100, 100), (640, 400)], ms=3000)
    ...                                   # act
    samples = sampler.result()            # [(t_ms, ((r, g, b), ...)), ...] each change once

`t_ms` counts from `sampler.began` (time.monotonic() in seconds, the same clock as the test's).
Run as a script: screen_sampler.py MS OUT X,Y [X,Y ...] with DISPLAY set.
"""
import ctypes
import json
import os
import subprocess
import sys
import time
from pathlib import Path

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class Sampler:
    def __init__(self, popen, out, ready):
        self.popen, self.out, self.ready = popen, out, ready
        self.began = None

    def wait_ready(self, timeout=10):
        deadline = time.monotonic() + timeout
        while not self.ready.exists():
            if time.monotonic() > deadline or self.popen.poll() is not None:
                raise RuntimeError("the screen sampler did not start")
            time.sleep(0.005)
        self.began = float(self.ready.read_text())

    def result(self, timeout=30):
        self.popen.wait(timeout)
        data = json.loads(self.out.read_text())
        self.began = data["began"]
        self.count = data["count"]
        return [(t, tuple(tuple(c) for c in colours)) for t, colours in data["samples"]]


def start(env, points, ms):
    """Starts sampling `points` of env's display for `ms` milliseconds; returns once the first
    sample has been taken."""
    env._calls += 1
    out = env.run_dir / f"samples-{env._calls}.json"
    ready = env.run_dir / f"samples-{env._calls}.ready"
    args = [sys.executable, __file__, str(ms), str(out), str(ready)] + [f"{x},{y}" for x, y in points]
    popen = subprocess.Popen(args, env=env.x_env(), stdin=subprocess.DEVNULL)
    sampler = Sampler(popen, out, ready)
    sampler.wait_ready()
    return sampler


def _run(ms, out, ready, points):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetSubImage.restype = ctypes.c_void_p
    x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                 ctypes.c_int]
    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise SystemExit("cannot open the display")
    root = x11.XDefaultRootWindow(display)
    # One 1x1 image per point, filled again by each sample. In an XImage the data pointer
    # follows four ints; a 24-bit ZPixmap pixel is stored as 32 bits, blue first.
    images = [x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, ZPIXMAP) for x, y in points]
    data = [ctypes.cast(ctypes.c_void_p.from_address(image + 16).value, ctypes.POINTER(ctypes.c_uint8))
            for image in images]

    def sample():
        for (x, y), image in zip(points, images):
            x11.XGetSubImage(display, root, x, y, 1, 1, ALL_PLANES, ZPIXMAP, image, 0, 0)
        return [(d[2], d[1], d[0]) for d in data]

    samples, count = [], 0
    began = time.monotonic()
    last = sample()
    samples.append((0.0, last))
    # Written aside and renamed: the test reads the file as soon as it exists.
    written = Path(f"{ready}.part")
    written.write_text(repr(began))
    os.replace(written, ready)
    end = began + ms / 1000
    while True:
        now = time.monotonic()
        if now >= end:
            break
        colours = sample()
        count += 1
        if colours != last:
            samples.append((round((now - began) * 1000, 1), colours))
            last = colours
    Path(out).write_text(json.dumps({"began": began, "count": count, "samples": samples}))


if __name__ == "__main__":
    _run(int(sys.argv[1]), sys.argv[2], sys.argv[3],
         [tuple(int(v) for v in p.split(",")) for p in sys.argv[4:]])
