import math
import os
import unittest

from images import bmp
from lessonrun import LessonTest, run_lesson

LESSON = "lesson06_textures"
TITLE = "06.) Textures - Tutorial by Darvenic (www.darvenic.example)"
BLACK = (0, 0, 0)

# Stand-in images written over the lesson's own: the gold image's upper half
# (t > 0.5) and lower half differ, so that a sideways or upside-down face
# shows; the snow is one colour.
UPPER = (200, 160, 40)
LOWER = (60, 90, 200)
SNOW = (230, 240, 250)
OMEGA = 1.0471976  # radians per second gained per second of a held key


def stand_in_images(workdir):
    # Named .jpg as the lesson expects; the loader goes by the content.
    textures = os.path.join(workdir, "data", "textures")
    with open(os.path.join(textures, "golddiag.jpg"), "wb") as f:
        f.write(bmp(64, 64, lambda x, y: UPPER if y >= 32 else LOWER))
    with open(os.path.join(textures, "snow.jpg"), "wb") as f:
        f.write(bmp(16, 16, lambda x, y: SNOW))


# --- The scene, worked out independently of the program -------------------

def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def add(a, b): return tuple(x + y for x, y in zip(a, b))
def mul(a, k): return tuple(x * k for x in a)
def dot(a, b): return sum(x * y for x, y in zip(a, b))
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def norm(a): return mul(a, 1 / math.sqrt(dot(a, a)))


EYE = (0.0, 12.0, 27.0)
FORWARD = norm(sub((0, 0, 0), EYE))
RIGHT = norm(cross(FORWARD, (0, 1, 0)))
UP = cross(RIGHT, FORWARD)


def rot_x(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0], c * p[1] - s * p[2], s * p[1] + c * p[2])


def rot_y(p, a):
    c, s = math.cos(a), math.sin(a)
    return (c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2])


def ray(width, height, px, py):
    """The eye ray through the centre of pixel (px, py), counted from the bottom left."""
    tan = math.tan(math.pi / 8)
    x = (2 * (px + 0.5) / width - 1) * tan * width / height
    y = (2 * (py + 0.5) / height - 1) * tan
    return add(add(mul(RIGHT, x), mul(UP, y)), FORWARD)


def hit_cube(origin, direction, angle):
    """Distance and texture coordinate where the ray meets the cube T(-8,0,0) S(10) Rx(angle)."""
    o = rot_x(mul(sub(origin, (-8, 0, 0)), 0.1), -angle)
    d = rot_x(mul(direction, 0.1), -angle)
    near, far, axis = -1e30, 1e30, None
    for i in range(3):
        if abs(d[i]) < 1e-12:
            if abs(o[i]) > 0.5:
                return None
            continue
        t0, t1 = (-0.5 - o[i]) / d[i], (0.5 - o[i]) / d[i]
        if t0 > t1:
            t0, t1 = t1, t0
        if t0 > near:
            near, axis = t0, i
        far = min(far, t1)
    if near > far or near <= 0:
        return None
    p = add(o, mul(d, near))
    x, y, z = p
    side = 1 if p[axis] > 0 else -1
    # Seen from outside: s to the viewer's right, t up (top: t toward -Z,
    # bottom: t toward +Z).
    if axis == 2:
        st = (x + 0.5, y + 0.5) if side > 0 else (0.5 - x, y + 0.5)
    elif axis == 0:
        st = (0.5 - z, y + 0.5) if side > 0 else (z + 0.5, y + 0.5)
    else:
        st = (x + 0.5, 0.5 - z) if side > 0 else (x + 0.5, z + 0.5)
    return near, st


APEX = (0.0, 0.5, 0.0)
PYRAMID = [(APEX, (-0.5, -0.5, 0.5), (0.5, -0.5, 0.5)), (APEX, (0.5, -0.5, -0.5), (-0.5, -0.5, -0.5)),
           (APEX, (-0.5, -0.5, -0.5), (-0.5, -0.5, 0.5)), (APEX, (0.5, -0.5, 0.5), (0.5, -0.5, -0.5))]


def hit_pyramid(origin, direction, angle):
    """Distance and texture coordinate where the ray meets the pyramid T(8,0,0) S(10) Ry(angle)."""
    o = rot_y(mul(sub(origin, (8, 0, 0)), 0.1), -angle)
    d = rot_y(mul(direction, 0.1), -angle)
    best = None
    for a, b, c in PYRAMID:
        e1, e2 = sub(b, a), sub(c, a)
        h = cross(d, e2)
        det = dot(e1, h)
        if abs(det) < 1e-12:
            continue
        s = sub(o, a)
        u = dot(s, h) / det
        q = cross(s, e1)
        v = dot(d, q) / det
        t = dot(e2, q) / det
        if u < 0 or v < 0 or u + v > 1 or t <= 0:
            continue
        if best is None or t < best[0]:
            # apex (0.5, 1), first base corner (0, 0), second (1, 0)
            best = (t, (0.5 * (1 - u - v) + v, 1 - u - v))
    return best


def expected(width, height, px, py, cube_angle, pyramid_angle):
    """The colour at a pixel, or None where it lies on a colour boundary of the scene."""
    d = ray(width, height, px, py)
    hits = [h for h in (hit_cube(EYE, d, cube_angle), hit_pyramid(EYE, d, pyramid_angle)) if h]
    if d[1] < 0:
        t = (-10 - EYE[1]) / d[1]
        p = add(EYE, mul(d, t))
        if abs(p[0]) <= 50 and abs(p[2]) <= 50:
            hits.append((t, None))
    if not hits:
        return BLACK
    t, st = min(hits)
    if st is None:
        return SNOW
    s, tt = st
    # Bilinear filtering blends across the halves and, with repeat
    # wrapping, across the image's edges.
    if min(s, 1 - s, tt, 1 - tt) < 0.06 or abs(tt - 0.5) < 0.06:
        return None
    return UPPER if tt > 0.5 else LOWER


def angles(step_ms, frames, held):
    """The angles drawn in each frame 1..frames, by the scene's rule: the first
    frame has an interval of 0, every later one step_ms; held(n) is the set of
    arrow keys held while frame n is drawn."""
    cube = pyramid = cube_speed = pyramid_speed = 0.0
    drawn = {}
    for n in range(1, frames + 1):
        drawn[n] = (cube, pyramid)
        dt = 0.0 if n == 1 else step_ms / 1000.0
        keys = held(n)
        if "Up" in keys: cube_speed -= OMEGA * dt
        if "Down" in keys: cube_speed += OMEGA * dt
        if "Left" in keys: pyramid_speed -= OMEGA * dt
        if "Right" in keys: pyramid_speed += OMEGA * dt
        cube += cube_speed * dt
        pyramid += pyramid_speed * dt
    return drawn, (cube_speed, pyramid_speed)


class Lesson06(LessonTest):
    def assertScene(self, frame, cube_angle, pyramid_angle, grid=16):
        """Every grid pixel away from the scene's edges has the colour of what it shows."""
        checked = {UPPER: 0, LOWER: 0, SNOW: 0, BLACK: 0}
        w, h = frame.width, frame.height
        for py in range(grid // 2, h, grid):
            for px in range(grid // 2, w, grid):
                colours = {expected(w, h, px + dx, py + dy, cube_angle, pyramid_angle)
                           for dx, dy in ((0, 0), (-3, 0), (3, 0), (0, -3), (0, 3))}
                if len(colours) != 1 or None in colours:
                    continue
                colour = colours.pop()
                self.assertColor(frame.gl(px, py), colour, msg="pixel %d, %d (angles %.4f, %.4f)"
                                 % (px, py, cube_angle, pyramid_angle))
                checked[colour] += 1
        for colour, n in checked.items():
            self.assertGreater(n, 20, "too few pixels of %s checked" % (colour,))

    def test_first_frame_shows_cube_left_pyramid_right_over_the_snow(self):
        run = run_lesson(LESSON, "save 1\nkey 2 Escape\n", prepare=stand_in_images)
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        frame = run.frames[1]
        self.assertEqual((frame.width, frame.height), (1024, 700))
        self.assertScene(frame, 0.0, 0.0)
        # The cube's front face, upright, on the left; the pyramid's on the right.
        for point, colour in (((-8, 2.5, 5), UPPER), ((-8, -2.5, 5), LOWER),
                              ((8, 3, 1), UPPER), ((8, -3, 4), LOWER), ((0, -10, 0), SNOW),
                              ((-18, -10, 0), SNOW), ((30, -10, -45), SNOW)):
            px, py = project(frame, point)
            self.assertColor(frame.gl(px, py), colour, msg="at %s" % (point,))
        self.assertColor(frame.gl(frame.width // 2, frame.height - 10), BLACK, msg="sky")
        self.assertLess(project(frame, (-8, 0, 5))[0], frame.width // 2)
        self.assertGreater(project(frame, (8, 0, 5))[0], frame.width // 2)

    def test_held_arrow_keys_change_the_speeds_by_pi_over_3_per_second(self):
        # One second of Up and Right, then half a second with the keys let go;
        # at two frame steps the speeds reached are the same and the angles are
        # those of the rule.
        for step in (10, 40):
            with self.subTest(step=step):
                k = 1000 // step
                last = 1 + k + 500 // step
                held = lambda n: {"Up", "Right"} if 2 <= n <= 1 + k else set()
                run = run_lesson(LESSON, "step %d\nhold 2-%d Up\nhold 2-%d Right\nsave %d\nquit %d\n"
                                 % (step, 1 + k, 1 + k, last, last), prepare=stand_in_images)
                self.assertCleanRun(run, "Core")
                drawn, speeds = angles(step, last, held)
                self.assertAlmostEqual(speeds[0], -OMEGA, places=6)
                self.assertAlmostEqual(speeds[1], OMEGA, places=6)
                cube, pyramid = drawn[last]
                self.assertLess(cube, -0.9)
                self.assertGreater(pyramid, 0.9)
                self.assertScene(run.frames[last], cube, pyramid)

    def test_opposite_keys_cancel_and_the_turn_stops_where_the_rule_says(self):
        # Up and Right for a second, then Down and Left for a second: both
        # speeds come back to 0 and the frames after stand still. Up and Down
        # held together change nothing.
        step = 40
        held = lambda n: ({"Up", "Right"} if 2 <= n <= 26 else {"Down", "Left"} if 27 <= n <= 51
                          else {"Up", "Down"} if 52 <= n <= 60 else set())
        run = run_lesson(LESSON, """
            step 40
            hold 2-26 Up
            hold 2-26 Right
            hold 27-51 Down
            hold 27-51 Left
            hold 52-60 Up
            hold 52-60 Down
            save 53 64
            quit 64
        """, prepare=stand_in_images)
        self.assertCleanRun(run, "Core")
        drawn, speeds = angles(step, 64, held)
        self.assertAlmostEqual(speeds[0], 0.0, places=6)
        self.assertAlmostEqual(drawn[53][0], drawn[64][0], places=6)
        self.assertLess(drawn[64][0], -0.9)
        self.assertScene(run.frames[53], *drawn[53])
        self.assertEqual(run.frames[53].data, run.frames[64].data, "the objects stand still")

    def test_f1_and_f2_title_sequences(self):
        mag = "Mag. Filter: %s, Min. Filter: %s"
        cases = {
            "F1 first": ("key 1 F1\nkey 2 F1\nkey 3 F3\nkey 4 A\nquit 5\n",
                         {1: TITLE, 2: mag % ("Nearest", "Bilinear on closest mipmap"),
                          3: mag % ("Bilinear", "Bilinear on closest mipmap"),
                          5: mag % ("Bilinear", "Bilinear on closest mipmap")}),
            "F2 five times": ("key 1 F2\nkey 2 F2\nkey 3 F2 repeat\nkey 4 F2\nkey 5 F2\nkey 6 F1\nquit 7\n",
                              {1: TITLE, 2: mag % ("Bilinear", "Trilinear"),
                               3: mag % ("Bilinear", "Nearest"),
                               4: mag % ("Bilinear", "Bilinear"),
                               5: mag % ("Bilinear", "Nearest on closest mipmap"),
                               6: mag % ("Bilinear", "Bilinear on closest mipmap"),
                               7: mag % ("Nearest", "Bilinear on closest mipmap")}),
        }
        for name, (script, titles) in cases.items():
            with self.subTest(name):
                run = run_lesson(LESSON, script, prepare=stand_in_images)
                self.assertCleanRun(run, "Core")
                for n, title in titles.items():
                    self.assertEqual(run.titles[n], title, "frame %d" % n)

    def test_every_filter_pair_draws_the_scene_without_errors(self):
        # The mipmapped stand-ins look the same under every filter; the run
        # goes through all ten pairs.
        script = "".join("key %d F2\n" % n for n in range(1, 6))
        script += "key 6 F1\n" + "".join("key %d F2\n" % n for n in range(7, 12))
        script += "save 12\nquit 12\n"
        run = run_lesson(LESSON, script, prepare=stand_in_images)
        self.assertCleanRun(run, "Core")
        self.assertEqual(run.titles[12], "Mag. Filter: Nearest, Min. Filter: Bilinear on closest mipmap")
        self.assertScene(run.frames[12], 0.0, 0.0, grid=32)

    def test_a_missing_image_is_reported_and_the_program_runs_on(self):
        def prepare(workdir):
            stand_in_images(workdir)
            os.remove(os.path.join(workdir, "data", "textures", "golddiag.jpg"))
        run = run_lesson(LESSON, "save 3\nkey 3 F1\nquit 6\n", prepare=prepare)
        lines = run.stdout_lines
        self.assertEqual(lines[0], "Starting Application")
        self.assertRegex(lines[1], r"^OpenGL Version: ")
        self.assertEqual(len(lines), 2, "no success line after the error")
        # The filters of the texture without a sampler are rejected by GL,
        # once at start and once after F1.
        self.assertEqual(run.stderr, "Failed to load texture file: data/textures/golddiag.jpg\n"
                                     "InitScene - OpenGL Error: 0x502\n"
                                     "RenderScene - OpenGL Error: 0x502\n")
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.frame_count, 7, "the pass that takes the quit still draws")
        self.assertEqual(run.titles[4], "Mag. Filter: Nearest, Min. Filter: Bilinear on closest mipmap")
        # The gold objects sample GL's default texture 0, which is incomplete:
        # black, like the background; the snow is still there.
        frame = run.frames[3]
        for point in ((-8, 2.5, 5), (8, 3, 1)):
            self.assertColor(frame.gl(*project(frame, point)), BLACK, msg="at %s" % (point,))
        self.assertColor(frame.gl(*project(frame, (0, -10, 0))), SNOW)

    def test_lesson_images_look_like_gold_and_snow(self):
        run = run_lesson(LESSON, "save 1\nquit 1\n")
        self.assertCleanRun(run, "Core")
        frame = run.frames[1]

        def mean(points):
            pixels = [frame.gl(*project(frame, p)) for p in points]
            return tuple(sum(c[i] for c in pixels) / len(pixels) for i in range(3))
        face = [(-8 + dx, dy, 5) for dx in (-4, -2, 0, 2, 4) for dy in (-4, -2, 0, 2, 4)]
        gold = mean(face)
        self.assertTrue(gold[0] > gold[1] > gold[2] and gold[0] > 100, "cube is not gold: %s" % (gold,))
        ground = mean([(x, -10, z) for x in (-1, 0, 1) for z in (-20, -10, 0, 4)])
        self.assertTrue(min(ground) > 170 and max(ground) - min(ground) < 45, "ground is not snow: %s" % (ground,))


def project(frame, point):
    """The pixel, counted from the bottom left, at which a world point appears."""
    rel = sub(point, EYE)
    z = dot(rel, FORWARD)
    tan = math.tan(math.pi / 8)
    x = dot(rel, RIGHT) / z / (tan * frame.width / frame.height)
    y = dot(rel, UP) / z / tan
    px, py = int((x + 1) / 2 * frame.width), int((y + 1) / 2 * frame.height)
    assert 0 <= px < frame.width and 0 <= py < frame.height, "%s is off screen" % (point,)
    return px, py


if __name__ == "__main__":
    unittest.main()
