"""What the overlay and picker tests share: finding the program's overlays, waiting for the end
of the fade in, and the stored settings."""
import re

import harness

TITLE = "Kestu Glimmerhood"
FORM_CLASS = "TForm"
KEY = r"Software\VarazIveviduradu"
INI_NAME = "VarazIveviduradu.ini"
WORKAREA = list(harness.WORKAREA)
SECOND_MONITOR = [1280, 0, 2304, 768]

WHITE = (255, 255, 255)
DEFAULT_VALUES = {
    "FormVersion": ("REG_DWORD", 0),
    "isActive": ("REG_SZ", "TRUE"),
    "TransColor": ("REG_DWORD", 0),
    "TransValue": ("REG_DWORD", 150),
}


def blend(colour, over, alpha):
    """What the compositor shows for `colour` at `alpha` over `over` (each an RGB tuple)."""
    return tuple(round(c * alpha / 255 + o * (255 - alpha) / 255) for c, o in zip(colour, over))


def overlays(windows):
    """The program's overlay forms among `windows` (Win32 z-order, top first)."""
    return [w for w in windows if w["class"] == FORM_CLASS and w["title"] == TITLE]


def overlay_at(windows, rect):
    for window in overlays(windows):
        if window["rect"] == list(rect):
            return window
    return None


def index_of(windows, hwnd):
    return [w["hwnd"] for w in windows].index(hwnd)


def wait_overlay(env, rect=WORKAREA, alpha=150, timeout=10):
    """Waits until an overlay covers `rect` at `alpha` (the end of a fade in); returns its entry."""
    def ready():
        window = overlay_at(env.windows(), rect)
        return window if window and window["layered"] and window["layered"]["alpha"] == alpha else None

    return env.wait_until(ready, timeout=timeout, what=f"an overlay over {rect} at alpha {alpha}")


def wait_pixels(env, expected, what, tolerance=3, timeout=10):
    """Waits until every (x, y) of `expected` reads its colour on screen; returns the image."""
    def shown():
        image = env.screenshot(save=False)
        return all(harness.near(image.pixel(x, y), colour, tolerance) for (x, y), colour in expected.items()) \
            and image

    return env.wait_until(shown, timeout=timeout, what=what)


def fade_steps(changes, hwnd):
    """The alpha values an overlay went through from its first 0 on, as (ms, alpha), each change once.
    Samples of other windows are left out (a watch by class also sees the activation's 1x1 form)."""
    steps = []
    for c in changes:
        if c["hwnd"] == hwnd and c["visible"] and c["alpha"] is not None and (not steps or steps[-1][1] != c["alpha"]):
            steps.append((c["t"], c["alpha"]))
    alphas = [a for _, a in steps]
    return steps[alphas.index(0):] if 0 in alphas else []


_X_CHILD = re.compile(r'^\s+0x[0-9a-f]+ "(?P<name>[^"]*)": \(.*\)\s+(?P<w>\d+)x(?P<h>\d+)\+(?P<x>-?\d+)\+(?P<y>-?\d+)')


def x_stacking(env):
    """The named X windows on screen, top first, as (title, [left, top, right, bottom]).

    Under Wine with unmanaged windows an activation by another process (SetForegroundWindow)
    raises the window on screen but leaves the Win32 z-order as it was, so what the user sees
    above the overlay is the X stacking, not EnumWindows' order."""
    stacking = []
    for line in env.x_run(["xwininfo", "-root", "-children"]).splitlines():
        match = _X_CHILD.match(line)
        if match:
            x, y, w, h = (int(match[k]) for k in ("x", "y", "w", "h"))
            stacking.append((match["name"], [x, y, x + w, y + h]))
    return stacking


def x_index(stacking, title, rect):
    """Where the X window of that title and outer rectangle lies in `stacking` (0 on top)."""
    return stacking.index((title, list(rect)))


def start_scene(env, back, front):
    """A white window over `back` and a red target over `front`, the target in the foreground and
    the cursor on it (the activation's synthesized click acts at the cursor). Returns the target."""
    env.start_target(title="Back", color="FFFFFF", rect=back, extra=["--popup"])
    env.start_target(title="Front", color="FF0000", rect=front)
    window = env.wait_window(title="Front")
    env.wait_until(lambda: env.foreground() == window["hwnd"], what="Front in the foreground")
    left, top, right, bottom = window["client"]
    env.move((left + right) // 2, (top + bottom) // 2)
    return window


def pick(env, window, colour, over, name):
    """Clicks the middle of `window`'s client area, waits until it is the foreground window and
    shows nothing but `colour`, and finds it above the overlay `over` in X's stacking (what the
    user sees). Returns the screenshot, kept as `name`."""
    left, top, right, bottom = window["client"]
    env.click((left + right) // 2, (top + bottom) // 2)
    env.wait_until(lambda: env.foreground() == window["hwnd"], what=f"{window['title']} in the foreground")
    image = wait_pixels(env, {((left + right) // 2, (top + bottom) // 2): colour}, f"{window['title']} undimmed",
                        tolerance=0)
    env.screenshot(name)
    assert set(image.colours(window["client"])) == {colour}, image.colours(window["client"])
    stacking = x_stacking(env)
    assert x_index(stacking, window["title"], window["rect"]) < x_index(stacking, TITLE, over["rect"]), stacking
    return image
