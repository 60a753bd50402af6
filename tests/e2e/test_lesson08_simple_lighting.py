import math
import unittest

from images import write_solid_bmp
from lessonrun import LessonTest, run_lesson

LESSON = "lesson08_simple_lighting"
TITLE = "08.) Simple Lighting - Tutorial by Darvenic (www.darvenic.example)"

STEP = 20  # ms per frame: 50 frames make one second
SUN_STEP = math.pi / 4 * STEP / 1000  # 45 degrees per second
SPIN_STEP = 1.7453293 * STEP / 1000  # 100 degrees per second

# Plain images in place of the scene's, so that every lit pixel is the
# image's colour times the brightness that the light gives its face.
GROUND = (255, 0, 0)
CRATE = (255, 255, 255)
TORUS = (0, 255, 0)
SUN = (255, 255, 0)

# Points on faces seen from the start camera: (point, outward normal, colour).
FACES = {
    "ground": ((0.0, -10.0, 30.0), (0, 1, 0), GROUND),
    "crate facing +X": ((-11.0, 0.0, 0.0), (1, 0, 0), CRATE),  # crate at (-15, 0, 0)
    "crate facing -X": ((11.0, 0.0, 25.0), (-1, 0, 0), CRATE),  # crate at (15, 0, 25)
}

# Above every object while the sun is out of view.
SKY_POINTS = [(x, y) for x in (5, 256, 512, 768, 1018) for y in (695, 620, 560)]


def plain_images(workdir):
    for name, color in (("ground", GROUND), ("box", CRATE), ("rust", TORUS), ("sun", SUN)):
        write_solid_bmp("%s/data/textures/%s.jpg" % (workdir, name), color, 16)


def sun_angle(frames_done, held=(0, 0), sign=1):
    """fSunAngle after the given number of frames with Left (sign -1) or
    Right (+1) held over the frame range; the first frame has no duration."""
    first, last = held
    moving = max(0, min(frames_done, last) - max(first, 2) + 1) if last else 0
    return math.pi / 4 + sign * moving * SUN_STEP


def sky(angle):
    k = 0.9 * math.sin(angle)
    return (0, 255 * k, 255 * k) if k > 0 else (0, 0, 0)


def lit(color, normal, angle, ambient=0.25):
    towards_sun = (math.cos(angle), math.sin(angle), 0.0)
    diffuse = max(0.0, sum(n * t for n, t in zip(normal, towards_sun)))
    brightness = min(ambient + diffuse, 1.0)
    return tuple(c * brightness for c in color)


def to_pixel(point, eye, look_at, width=1024, height=700):
    """GL pixel of a world point under the lesson's camera and projection."""
    def sub(a, b):
        return [x - y for x, y in zip(a, b)]

    def dot(a, b):
        return sum(x * y for x, y in zip(a, b))

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    def unit(a):
        n = math.sqrt(dot(a, a))
        return [x / n for x in a]

    f = unit(sub(look_at, eye))
    s = unit(cross(f, [0, 1, 0]))
    u = cross(s, f)
    d = sub(point, eye)
    t = math.tan(0.7853982 / 2)
    x = dot(s, d) / (width / height * t) / dot(f, d)
    y = dot(u, d) / t / dot(f, d)
    return int((x + 1) / 2 * width), int((y + 1) / 2 * height)


START_EYE, START_LOOK = (0, 3, -20), (0, 3, -19)


class Lesson08(LessonTest):
    def assertSky(self, frame, expected, msg):
        for x, y in SKY_POINTS:
            self.assertColor(frame.gl(x, y), expected, msg="%s, sky at %d, %d" % (msg, x, y))

    def assertFacesLit(self, frame, angle, msg):
        for name, (point, normal, color) in FACES.items():
            px, py = to_pixel(point, START_EYE, START_LOOK)
            expected = lit(color, normal, angle)
            for dx in (-2, 0, 2):
                for dy in (-2, 0, 2):
                    self.assertColor(frame.gl(px + dx, py + dy), expected,
                                     msg="%s, %s at %d, %d" % (msg, name, px + dx, py + dy))

    def test_clean_start_black_first_frame_then_the_sky_of_the_sun_at_45_degrees(self):
        run = run_lesson(LESSON, "save 1 2 3\nquit 3\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        self.assertSky(run.frames[1], (0, 0, 0), "frame 1")
        k = 255 * 0.63639605
        for n in (2, 3):
            self.assertSky(run.frames[n], (0, k, k), "frame %d" % n)

    def test_right_for_one_second_lifts_the_sun_overhead(self):
        run = run_lesson(LESSON, """
            step %d
            hold 1-51 Right
            save 2 20 40 52 53
            quit 53
        """ % STEP, prepare=plain_images)
        self.assertCleanRun(run, "Core")
        self.assertAlmostEqual(sun_angle(51, (1, 51)), math.pi / 2)
        # The sky shows the sun's angle before the key change of the frame before.
        for n in (2, 20, 40, 52, 53):
            self.assertSky(run.frames[n], sky(sun_angle(n - 2, (1, 51))), "frame %d" % n)
        self.assertSky(run.frames[53], (0, 229.5, 229.5), "frame 53")
        # Frame 2 has the start light, frame 53 the light falling straight down:
        # the ground at full brightness, the crates' sides at ambient only.
        self.assertFacesLit(run.frames[2], math.pi / 4, "frame 2")
        self.assertFacesLit(run.frames[53], math.pi / 2, "frame 53")
        self.assertColor(run.frames[2].gl(*to_pixel(FACES["crate facing +X"][0], START_EYE, START_LOOK)),
                         (244, 244, 244))
        self.assertColor(run.frames[53].gl(*to_pixel(FACES["ground"][0], START_EYE, START_LOOK)), GROUND)

    def test_left_past_the_horizon_turns_the_sky_black_and_lights_from_below(self):
        run = run_lesson(LESSON, """
            step %d
            hold 1-70 Left
            save 30 52 53 54 72
            quit 72
        """ % STEP, prepare=plain_images)
        self.assertCleanRun(run, "Core")
        for n in (30, 52, 53, 54, 72):
            self.assertSky(run.frames[n], sky(sun_angle(n - 2, (1, 70), -1)), "frame %d" % n)
        self.assertSky(run.frames[72], (0, 0, 0), "frame 72")
        # Below the horizon the light travels upwards: the ground gets only
        # the ambient part, while a side facing the low sun is fully lit.
        angle = sun_angle(71, (1, 70), -1)
        self.assertLess(math.sin(angle), 0)
        self.assertFacesLit(run.frames[72], angle, "frame 72")
        self.assertColor(run.frames[72].gl(*to_pixel(FACES["ground"][0], START_EYE, START_LOOK)), (64, 0, 0))

    def test_left_and_right_together_leave_the_sun_and_escape_quits(self):
        run = run_lesson(LESSON, """
            step %d
            hold 1-30 Left
            hold 1-30 Right
            save 32
            key 32 Escape
        """ % STEP, prepare=plain_images)
        self.assertCleanRun(run, "Core")
        # Escape, drained in pass 33, posts the quit; SDL hands out events
        # posted during a drain at the next one, so pass 34 ends the loop.
        self.assertEqual(run.frame_count, 34)
        k = 255 * 0.63639605
        self.assertSky(run.frames[32], (0, k, k), "frame 32")
        self.assertFacesLit(run.frames[32], math.pi / 4, "frame 32")

    def test_sun_torus_is_almost_fully_bright_where_the_walk_back_brings_it_into_view(self):
        # S walks the camera back along -Z until the sun, high up at
        # (49.5, 49.5, 0), is in the picture.
        run = run_lesson(LESSON, """
            step %d
            hold 1-200 S
            save 202
            quit 202
        """ % STEP, prepare=plain_images)
        self.assertCleanRun(run, "Core")
        back = 199 * 35 * STEP / 1000
        eye = (0, 3, -20 - back)
        look = (0, 3, -19 - back)
        frame = run.frames[202]
        sun = []
        for y in range(frame.height):
            for x in range(frame.width):
                r, g, b = frame.gl(x, y)
                if r > 30 and abs(r - g) <= 3 and b <= 3:
                    sun.append((x, y, r))
        self.assertGreater(len(sun), 2000)
        # Ambient 0.8 for the sun: even its faces turned away stay at 0.8.
        self.assertGreaterEqual(min(r for _, _, r in sun), 255 * 0.8 - 3)
        self.assertGreaterEqual(max(r for _, _, r in sun), 252)
        # The ring is centred on the sun's position.
        cx, cy = to_pixel((70 * math.cos(math.pi / 4), 70 * math.sin(math.pi / 4), 0), eye, look)
        mx = sum(x for x, _, _ in sun) / len(sun)
        my = sum(y for _, y, _ in sun) / len(sun)
        self.assertLess(abs(mx - cx), 4, (mx, cx))
        self.assertLess(abs(my - cy), 4, (my, cy))
        self.assertColor(frame.gl(cx, cy), sky(math.pi / 4), msg="the sun's hole")

    def test_only_the_tori_turn_at_100_degrees_per_second(self):
        # The first frame has no duration, so frame n shows the tori turned by
        # (n - 2) steps: 0 at frame 2, a quarter turn at 47, half a turn at 92.
        run = run_lesson(LESSON, """
            step %d
            save 2 47 92
            quit 92
        """ % STEP, prepare=plain_images)
        self.assertCleanRun(run, "Core")
        self.assertAlmostEqual(45 * SPIN_STEP, math.pi / 2, places=5)

        def torus(p):
            return p[0] <= 3 and p[2] <= 3 and p[1] > 3

        def differences(a, b):
            out = []
            for y in range(a.height):
                for x in range(a.width):
                    pa, pb = a.gl(x, y), b.gl(x, y)
                    if any(abs(u - v) > 3 for u, v in zip(pa, pb)):
                        out.append((pa, pb))
            return out

        quarter = differences(run.frames[2], run.frames[47])
        self.assertGreater(len(quarter), 5000)
        # Whatever changed was a torus in one of the two frames.
        self.assertTrue(all(torus(pa) or torus(pb) for pa, pb in quarter))
        # A torus turned by half a turn about its vertical axis covers itself.
        half = differences(run.frames[2], run.frames[92])
        self.assertLess(len(half), 50)


if __name__ == "__main__":
    unittest.main()
