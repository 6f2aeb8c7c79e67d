"""The fade as the screen shows it, sampled about every millisecond (not the alpha the window
reports): at start the work area never shows more than alpha 0 before the fade begins, and the
fade in, at start and after the overlay has been off for a while, darkens the screen step by
step over about a second rather than all at once at its end; the fade out lightens it likewise."""
import time

import harness
import screen_sampler
from glimmer import GREY, PARK, Desk, blend

BLACK_150 = blend((0, 0, 0), 150)
PROBES = [PARK, (100, 300), (1200, 100)]   # bare area over the grey root, clear of the start window


def levels(samples, probe):
    """The distinct colours of one probe in order, each with its first time."""
    seen = []
    for t, colours in samples:
        if not seen or seen[-1][1] != colours[probe]:
            seen.append((t, colours[probe]))
    return seen


class FadeOnScreenTest(harness.TestCase):
    def setUp(self):
        super().setUp()
        self.desk = Desk(self.env)

    def assert_fades_step_by_step(self, samples, what, fade_in=True):
        for probe, point in enumerate(PROBES):
            self.assert_probe_fades(levels(samples, probe), f"{what} at {point}", fade_in)

    def assert_probe_fades(self, seen, what, fade_in):
        harness.log(f"{what}: levels {[(t, c[0]) for t, c in seen]}")
        shades = [c[0] for _, c in seen]
        bare, dimmed = GREY[0], BLACK_150[0]
        first, last = (bare, dimmed) if fade_in else (dimmed, bare)
        self.assertTrue(abs(shades[0] - first) <= 2, f"{what}: did not begin at {first}: {seen}")
        self.assertTrue(abs(shades[-1] - last) <= 2, f"{what}: did not end at {last}: {seen}")
        # Never darker than dimmed (no frame at a higher opacity), and moving one way only.
        self.assertGreaterEqual(min(shades), dimmed - 2, f"{what}: a frame darker than the overlay: {seen}")
        self.assertEqual(shades, sorted(shades, reverse=fade_in), f"{what}: the shade went back: {seen}")
        # The fourteen steps of 70 ms show: at least ten distinct shades between bare and dimmed,
        # spread over most of the second.
        between = [(t, s) for t, s in zip((t for t, _ in seen), shades) if dimmed + 2 < s < bare]
        self.assertGreaterEqual(len(between), 10, f"{what}: too few visible steps: {seen}")
        self.assertGreaterEqual(between[-1][0] - between[0][0], 600, f"{what}: the steps came at once: {seen}")

    def test_the_start_shows_no_opaque_frame_and_fades_in_step_by_step(self):
        env, desk = self.env, self.desk
        sampler = screen_sampler.start(env, PROBES, 6000)
        desk.start()
        samples = sampler.result()
        env.screenshot("on")
        self.assert_fades_step_by_step(samples, "start")

    def test_a_fade_out_and_a_fade_in_after_three_seconds_off_show_step_by_step(self):
        env, desk = self.env, self.desk
        desk.start()
        # Each window leaves room for the tray's raise before the click (inspector runs, which a
        # busy machine can stretch to seconds) and for the whole fade after it.
        sampler = screen_sampler.start(env, PROBES, 5000)
        desk.click_tray()
        self.assert_fades_step_by_step(sampler.result(), "fade out", fade_in=False)
        env.wait_until(lambda: desk.overlay() is None, what="the overlay hidden")
        time.sleep(3)  # the state under test: off for a while
        sampler = screen_sampler.start(env, PROBES, 6000)
        desk.click_tray()
        samples = sampler.result()
        env.screenshot("on-again")
        self.assert_fades_step_by_step(samples, "after 3 s off")


if __name__ == "__main__":
    harness.main()
