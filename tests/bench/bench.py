"""Benchmarks of the Release build under Wine, each figure beside a baseline measured in the
same run. Run through scripts/bench.sh; writes the table to $GLIMMER_BUILD_DIR/bench.txt."""
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402

BUILD = harness.BUILD
TOOLS = BUILD / "tests/tools"
TITLE = "Kestu Glimmerhood"
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "60"))
rows = []


def row(name, value, baseline, goal, verdict):
    rows.append((name, value, baseline, goal, verdict))
    harness.log(f"{name}: {value} | {baseline} | {goal} | {verdict}")


def timed_run(env, exe, timeout=30):
    began = time.monotonic()
    program = env.start_program(exe)
    program.wait(timeout)
    return (time.monotonic() - began) * 1000


def overlay(env):
    for w in env.windows():
        if w["title"] == TITLE and w["layered"] and w["rect"][2] - w["rect"][0] > 1:
            return w
    return None


def winpid(env, title):
    return next(w["pid"] for w in env.windows() if w["title"] == title)


def stats(env, pid):
    return env.inspect("process-stats", pid)["actions"][0]


def watch_start(env, exe, title):
    """Launch to first frame and to the last alpha change, with the alpha steps."""
    watch = env.watch_alpha(f"title={title}", 2500, 1)
    time.sleep(0.4)  # the watcher runs: its own start is not counted
    launched = time.monotonic()
    program = env.start_program(exe, cwd=Path(exe).parent)
    changes = watch.result()["actions"][0]["changes"]
    # Times relative to the launch: the watcher began about 0.4 s before it.
    return program, launched, changes


def bench(env):
    product = harness.PRODUCT_EXE
    # -- start to overlay and the fade, against the bare layered window
    _, _, bare = watch_start(env, TOOLS / "barelayered.exe", "Bare Layered")
    bare_first = next(c["t"] for c in bare if c["visible"] and c["alpha"])
    program, _, changes = watch_start(env, product, TITLE)
    visible = [c for c in changes if c["visible"] and c["alpha"] is not None]
    first = visible[0]["t"]
    # The fade starts at the last alpha 0 (before it the form is shown 1 x 1 at its stored alpha).
    zero = max(i for i, c in enumerate(visible) if c["alpha"] == 0)
    alphas = [c["alpha"] for c in visible[zero:]]
    steps = [c for c in visible[zero:] if c["alpha"] > 0]
    end = steps[-1]["t"]
    row("start to first overlay frame (ms from watcher start)", f"{first:.0f}",
        f"{bare_first:.0f} (bare layered)", "<= bare + 150", "ok" if first - bare_first <= 150 else "MISS")
    row("fade in: first frame to fade end (ms)", f"{end - first:.0f}", "1080 nominal", "1080 +-5%",
        "ok" if abs(end - first - 1080) <= 54 else "MISS")
    spacing = [b["t"] - a["t"] for a, b in zip(steps, steps[1:])]
    row("fade steps (alpha values after 0)", " ".join(map(str, [a for a in alphas if a])), "10 20 .. 140 150",
        "exact", "ok" if [a for a in alphas if a] == list(range(10, 151, 10)) else "MISS")
    mean = statistics.mean(spacing) if spacing else 0
    row("fade step spacing mean / min / max (ms)",
        f"{mean:.1f} / {min(spacing):.1f} / {max(spacing):.1f}" if spacing else "-", "70", "70 +-5",
        "ok" if abs(mean - 70) <= 5 else "MISS")
    env.screenshot("overlay-on")
    pid = winpid(env, TITLE)
    # -- second start against the bare exit-at-once exe
    seconds = [timed_run(env, product) for _ in range(7)]
    bares = [timed_run(env, TOOLS / "bareexit.exe") for _ in range(7)]
    s, b = statistics.median(seconds), statistics.median(bares)
    row("second start, launch to exit (median of 7, ms)", f"{s:.0f}", f"{b:.0f} (bare exit)", "<= 1.1x",
        f"{s / b:.2f}x " + ("ok" if s <= 1.1 * b else "MISS"))
    # -- memory after start against the bare layered window
    bare_pid = winpid(env, "Bare Layered")
    mine, base = stats(env, pid), stats(env, bare_pid)
    for key, label in (("private", "private bytes (pagefile usage)"), ("working_set", "working set")):
        row(f"memory after start: {label} (KB)", f"{mine[key] // 1024}", f"{base[key] // 1024} (bare layered)",
            "<= 1.1x + 1 MB", "ok" if mine[key] <= 1.1 * base[key] + 1024 * 1024 else "MISS")
    # -- idle after the fade
    before = stats(env, pid)
    time.sleep(IDLE_SECONDS)
    after = stats(env, pid)
    cpu = (after["kernel_ms"] + after["user_ms"]) - (before["kernel_ms"] + before["user_ms"])
    bare_cpu = stats(env, bare_pid)
    row(f"idle CPU over {IDLE_SECONDS:.0f} s after the fade (ms)", f"{cpu:.1f}",
        f"{bare_cpu['kernel_ms'] + bare_cpu['user_ms']:.1f} (bare layered, since its start)",
        "0 (a live timer would cost CPU)", "ok" if cpu == 0 else "MISS")
    # The bare window covers the tray; it goes before the tray is used.
    env.close_window(next(w["hwnd"] for w in env.windows() if w["title"] == "Bare Layered"))
    # -- objects after cycles
    def cycles(name, counts, one):
        try:
            measure_cycles(name, counts, one)
        except AssertionError as error:
            row(f"GDI/USER/private after {name} cycles", "not measured", "-", "no growth", f"failed: {error}")

    def measure_cycles(name, counts, one):
        start = stats(env, pid)
        done, report = 0, []
        for n in counts:
            while done < n:
                one()
                done += 1
            s_ = stats(env, pid)
            report.append(f"{n}: {s_['gdi']}/{s_['user']}/{s_['private'] // 1024}K")
        end_ = stats(env, pid)
        grew = end_["gdi"] > start["gdi"] or end_["user"] > start["user"]
        row(f"GDI/USER/private after {name} cycles", ", ".join(report),
            f"start {start['gdi']}/{start['user']}/{start['private'] // 1024}K", "no growth",
            "MISS" if grew else "ok")

    def fade_cycle():
        env.click_tray_icon()
        env.wait_until(lambda: overlay(env) is None, timeout=10, what="faded out", screenshot=False)
        env.click_tray_icon()
        env.wait_until(lambda: (o := overlay(env)) and o["layered"]["alpha"] == 150, timeout=10,
                       what="faded in", screenshot=False)

    def menu_cycle():
        env.click_tray_icon(button=3)
        env.wait_window(cls="#32768", timeout=10)
        env.click(80, 10)  # outside the menu, on the tray window's caption
        env.wait_until(lambda: env.find_window(cls="#32768") is None, timeout=10, what="menu closed",
                       screenshot=False)

    def pick_cycle():
        env.click(640, 400)

    cycles("fade out/in (tray icon clicks)", (1, 5), fade_cycle)
    cycles("menu open/close (tray right click, click outside)", (1, 20), menu_cycle)
    cycles("pick (click on the overlay)", (1, 100), pick_cycle)
    row("options dialog / about cycles", "not measured", "-", "no growth", "not run in this benchmark")
    # -- hit test across processes
    out = env.run_dir / "hittest.txt"
    env.start_program(TOOLS / "hittestbench.exe", [harness.winpath(out), 200]).wait(60)
    median, p90, *caption = out.read_text().split()
    row("desktop hit test across processes, 200 calls (ms)", f"median {median}, p90 {p90}",
        "fakedesktop list view", "<= 5 median", "ok" if float(median) <= 5 else "MISS")
    # -- size
    stripped = env.run_dir / "stripped.exe"
    subprocess.run(["i686-w64-mingw32-strip", "-o", str(stripped), str(product)], check=True)
    size = stripped.stat().st_size
    row("stripped Release exe (KB)", f"{size / 1024:.0f}", "-", "<= 256", "ok" if size <= 256 * 1024 else "MISS")
    row("pick latency with 10/100/500 windows", "not measured", "-", "<= 2x bare enumeration",
        "not run in this benchmark")


def main():
    began = time.monotonic()
    with harness.Env("bench") as env:
        try:
            bench(env)
        finally:
            env.screenshot("end")
    widths = [max(len(str(r[i])) for r in rows + [("measure", "value", "baseline", "goal", "verdict")])
              for i in range(5)]
    lines = [" | ".join(str(c).ljust(w) for c, w in zip(r, widths))
             for r in [("measure", "value", "baseline", "goal", "verdict")] + rows]
    lines.insert(1, "-+-".join("-" * w for w in widths))
    table = "\n".join(lines) + f"\n\n(run took {time.monotonic() - began:.0f} s, {time.strftime('%Y-%m-%d %H:%M')})\n"
    (BUILD / "bench.txt").write_text(table)
    print(table)


if __name__ == "__main__":
    main()
