"""What the private bytes of a Wine process are made of. Under Wine a process's private bytes
(PROCESS_MEMORY_COUNTERS.PagefileUsage) are its Linux process's RssAnon plus VmSwap and its
working set is VmRSS (/proc/PID/status); /proc/PID/smaps says which mapping each anonymous page
belongs to: a DLL's written or relocated pages by its file, the exe's sections (which Wine reads
into anonymous memory when their file alignment is below a page), heaps and Wine's own areas
unnamed, the Unix side's malloc as [heap].

bench.py takes its memory breakdown from here. As a program (GLIMMER_BUILD_DIR: a build with the
tests' tools) it starts the bare layered window, the product and tests/tools/memprobe.exe once per
set of ingredients on one Wine desktop, and prints the same breakdown."""
import os
import re
import struct
import sys
import time
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402

TOOLS = harness.BUILD / "tests/tools"
# Each on top of the bare window (memprobe.cpp says what each is), then all that the program does
# at start, then the same with the common controls as well.
INGREDIENTS = ("com-first", "manifest", "comctl", "cc6 images", "tray", "font", "second", "cxx", "com desktop",
               "com-first tray font cxx", "com-first cc6 images tray font cxx")


def unix_pid(env, exe_name, argument=None):
    """The Linux pid of this desktop's Wine process running exe_name (Wine puts the Windows
    command line in the Linux one), with argument in its command line if given."""
    marker = f"WINEPREFIX={env.prefix}".encode()
    for entry in Path("/proc").glob("[0-9]*"):
        try:
            if marker not in entry.joinpath("environ").read_bytes().split(b"\0"):
                continue
            command = entry.joinpath("cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if (exe_name.lower() in command.lower() and (argument is None or argument in command)
                and not command.startswith(("wine ", "/usr/bin/wine "))):
            return int(entry.name)
    raise AssertionError(f"no Linux process for {exe_name} {argument or ''}")


def status(pid):
    """{field: KB} of /proc/PID/status's lines in kB."""
    fields = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        name, _, value = line.partition(":")
        if value.strip().endswith("kB"):
            fields[name] = int(value.split()[0])
    return fields


def cpu_ms(pid):
    """User and kernel time of the whole Linux process, exited threads too (clock ticks of
    /proc/PID/stat in ms). Wine's GetProcessTimes for another process sums its live threads and
    moves by 20 ms either way between calls on a process that does nothing."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def private_kb(pid):
    fields = status(pid)
    return fields.get("RssAnon", 0) + fields.get("VmSwap", 0)


def image_size(path):
    """SizeOfImage of a PE file, 0 for anything else."""
    try:
        with open(path, "rb") as f:
            header = f.read(4096)
    except OSError:
        return 0
    if header[:2] != b"MZ" or len(header) < 0x40:
        return 0
    pe = struct.unpack_from("<I", header, 0x3C)[0]
    if header[pe:pe + 4] != b"PE\0\0" or len(header) < pe + 0x54:
        return 0
    return struct.unpack_from("<I", header, pe + 24 + 56)[0]


def anonymous_by_mapping(pid):
    """Counter {mapping: anonymous KB}: files by their name, the rest by its kind. Unnamed areas
    inside a PE image's span count for its file: Wine maps the header page of an image from its
    file and reads the sections into anonymous memory when their file alignment is below a page."""
    result = Counter()
    name, image, image_end = None, None, 0
    for line in Path(f"/proc/{pid}/smaps").read_text().splitlines():
        head = re.match(r"^([0-9a-f]+)-([0-9a-f]+) \S+ ([0-9a-f]+) \S+ \S+\s*(.*)$", line)
        if head:
            start, offset, path = int(head.group(1), 16), int(head.group(3), 16), head.group(4)
            if path.startswith("/"):
                name = Path(path).name
                # An image's header page (a file mapped as data is mapped whole).
                if offset == 0 and int(head.group(2), 16) - start == 0x1000 and image_size(path):
                    image, image_end = name, start + image_size(path)
            else:
                name = image if path == "" and start < image_end else (path or "[anonymous]")
        elif line.startswith("Anonymous:"):
            result[name] += int(line.split()[1])
    return +result


def differences(mapping, base, count=8):
    """'name +KB' for the mappings that differ most, largest first."""
    names = set(mapping) | set(base)
    changed = sorted(((mapping[n] - base[n], n) for n in names if mapping[n] != base[n]), key=lambda d: -abs(d[0]))
    return ", ".join(f"{n} {d:+}" for d, n in changed[:count])


def settle(pid, still=2.0, limit=12.0):
    """Private KB once it has held still for `still` seconds (DLLs load and heaps grow for a
    while after the window shows)."""
    deadline = time.monotonic() + limit
    last, since = private_kb(pid), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < still:
        time.sleep(0.2)
        now = private_kb(pid)
        if now != last:
            last, since = now, time.monotonic()
    return last


def snapshot(pid):
    """(private KB, working set KB, anonymous KB by mapping) of a settled process."""
    private = settle(pid)
    return private, status(pid)["VmRSS"], anonymous_by_mapping(pid)


def probe(env, ingredients):
    """snapshot() of memprobe with these ingredients; the probe is ended and gone afterwards."""
    title = f"Memory Probe {ingredients.replace(' ', '+') or 'bare'}"
    program = env.start_program(TOOLS / "memprobe.exe", [title, harness.winpath(harness.PRODUCT_EXE),
                                                         *ingredients.split()])
    env.wait_until(lambda: env.find_window(title=title), timeout=30, what=f"{title} shown", screenshot=False)
    try:
        return snapshot(unix_pid(env, "memprobe.exe", title))
    finally:
        program.kill()
        env.wait_until(lambda: env.find_window(title=title) is None, timeout=30, what=f"{title} gone",
                       screenshot=False)


def breakdown(env, product_pid, bare_pid):
    """Lines of text: the product's anonymous pages against the bare window's by mapping, then
    what each set of ingredients adds to the probe's own bare window."""
    product, bare = snapshot(product_pid), snapshot(bare_pid)
    lines = [f"product {product[0]} KB private, {product[1]} KB working set; bare layered {bare[0]} / {bare[1]} KB; "
             f"by mapping: {differences(product[2], bare[2], 12)}"]
    nothing = probe(env, "")
    lines.append(f"memprobe with nothing: {nothing[0]} KB / {nothing[1]} KB (against the bare layered window: "
                 f"{differences(nothing[2], bare[2], 4) or 'the same mappings'})")
    for ingredients in INGREDIENTS:
        private, rss, mapping = probe(env, ingredients)
        lines.append(f"+ {ingredients}: {private - nothing[0]:+} KB private, {rss - nothing[1]:+} KB working set"
                     + (f" ({differences(mapping, nothing[2], 5)})" if mapping != nothing[2] else ""))
    return lines


def overlay_shown(env):
    return any(w["title"] == "Kestu Glimmerhood" and w["layered"] and w["rect"][2] - w["rect"][0] > 1
               for w in env.windows())


def main():
    with harness.Env("memory") as env:
        env.start_program(TOOLS / "barelayered.exe")
        env.wait_until(lambda: env.find_window(title="Bare Layered"), timeout=30, what="the bare window",
                       screenshot=False)
        env.start_product()
        env.wait_until(lambda: overlay_shown(env), timeout=30, what="the overlay", screenshot=False)
        lines = breakdown(env, unix_pid(env, harness.PRODUCT_EXE.name), unix_pid(env, "barelayered.exe"))
        print("\n".join(lines))


if __name__ == "__main__":
    main()
