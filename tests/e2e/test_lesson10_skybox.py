"""Lesson 10: the sky around the eye, the crate pyramid, the rings, the text
and the flying camera, under the deterministic clock.

Expected pixels are worked out from the scene: the ray through a pixel's
centre is followed from the eye; where it meets none of the objects, the
pixel shows the sky face that the ray leaves the eye's cube through, at the
texel that the face's texture coordinates put there (the sky is drawn at
full brightness: ambient 1, limited to 1). Pixels near an object's edge are
left out of the comparison.
"""
import math
import os
import unittest

from images import write_solid_bmp
from lessonrun import BUILD_DIR, LessonTest, close_enough, image_texels, run_lesson

LESSON = "lesson10_skybox"
TITLE = "10.) Skybox - Tutorial by Darvenic (www.darvenic.example)"
WIDTH, HEIGHT = 1024, 700
TAN_HALF_FOV = math.tan(math.pi / 8)
SPEED = 25.0
TEXT_COLOUR = (26, 26, 26)  # 0.1 of full intensity


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


class Texels:
    """An image as the texture loader gives it to GL (rows from the bottom)."""

    def __init__(self, path):
        self.width, self.height, self.data = image_texels(path)

    def texel(self, i, j):
        i = min(max(i, 0), self.width - 1)
        j = min(max(j, 0), self.height - 1)
        k = (j * self.width + i) * 3
        return self.data[k:k + 3]

    def sample(self, s, t):
        """Bilinear, clamped to the edges, as the sky's samplers filter."""
        u, v = s * self.width - 0.5, t * self.height - 0.5
        i, j = math.floor(u), math.floor(v)
        a, b = u - i, v - j
        t00, t10, t01, t11 = self.texel(i, j), self.texel(i + 1, j), self.texel(i, j + 1), self.texel(i + 1, j + 1)
        return tuple((1 - a) * (1 - b) * t00[c] + a * (1 - b) * t10[c] + (1 - a) * b * t01[c] + a * b * t11[c]
                     for c in range(3))

    def mean(self):
        n = self.width * self.height
        return tuple(sum(self.data[c::3]) / n for c in range(3))


def sky_face(d):
    """The sky face a direction from the eye meets, and its texture coordinate there."""
    ax, ay, az = abs(d[0]), abs(d[1]), abs(d[2])
    m = max(ax, ay, az)
    x, y, z = (d[0] / m * 50, d[1] / m * 50, d[2] / m * 50)
    if az == m:
        if z > 0:
            return "ft", (50 - x) / 100, (y + 50) / 100
        return "bk", (x + 50) / 100, (y + 50) / 100
    if ax == m:
        if x < 0:
            return "lf", (50 - z) / 100, (y + 50) / 100
        return "rt", (z + 50) / 100, (y + 50) / 100
    if y > 0:
        return "up", (z + 50) / 100, (50 - x) / 100
    return "dn", (z + 50) / 100, (x + 50) / 100


def crate_centres():
    for i in range(1, 10):
        h = i if i <= 5 else 10 - i
        for j in range(h):
            yield (8.02 * i - 20, 8.02 * j - 6, -50.0)


CRATES = list(crate_centres())
RING_CENTRE = (0.0, 0.0, 40.0)
RING_REACH = 8 * 1.1  # outer edge of the largest ring from its centre


def ray_box(eye, d, centre, half):
    near, far = -math.inf, math.inf
    for a in range(3):
        lo, hi = centre[a] - half, centre[a] + half
        if abs(d[a]) < 1e-12:
            if not lo <= eye[a] <= hi:
                return None
            continue
        t0, t1 = (lo - eye[a]) / d[a], (hi - eye[a]) / d[a]
        if t0 > t1:
            t0, t1 = t1, t0
        near, far = max(near, t0), min(far, t1)
    if near > far or far < 0:
        return None
    return max(near, 0.0)


def ray_ground(eye, d, half):
    if abs(d[1]) < 1e-12:
        return None
    t = (-10 - eye[1]) / d[1]
    if t <= 0:
        return None
    p = add(eye, scale(d, t))
    return t if abs(p[0]) <= half and abs(p[2]) <= half else None


def ray_near_point(eye, d, point, radius):
    w = sub(point, eye)
    t = max(dot(w, d), 0.0)
    closest = add(eye, scale(d, t))
    return dot(sub(point, closest), sub(point, closest)) <= radius * radius


class View:
    """The camera as the scene sets it: eye, heading (to the right) and pitch (up), in degrees."""

    def __init__(self, eye=(0.0, 0.0, 0.0), heading=0.0, pitch=0.0):
        self.eye, self.heading, self.pitch = eye, heading, pitch

    def forward(self):
        h, p = math.radians(self.heading), math.radians(self.pitch)
        return (math.sin(h) * math.cos(p), math.sin(p), -math.cos(h) * math.cos(p))

    def ray(self, x, y, width=WIDTH, height=HEIGHT):
        """World direction through the centre of pixel (x, y), counted from the bottom left."""
        f = self.forward()
        s = normalize(cross(f, (0.0, 1.0, 0.0)))
        u = cross(s, f)
        ex = (2 * (x + 0.5) / width - 1) * width / height * TAN_HALF_FOV
        ey = (2 * (y + 0.5) / height - 1) * TAN_HALF_FOV
        return normalize(add(add(scale(s, ex), scale(u, ey)), f))

    def pixel_of(self, point, width=WIDTH, height=HEIGHT):
        """Window pixel (from the bottom left) at which a world point appears."""
        f = self.forward()
        s = normalize(cross(f, (0.0, 1.0, 0.0)))
        u = cross(s, f)
        w = sub(point, self.eye)
        depth = dot(w, f)
        ex, ey = dot(w, s) / depth, dot(w, u) / depth
        return (int((ex / (width / height * TAN_HALF_FOV) + 1) / 2 * width),
                int((ey / TAN_HALF_FOV + 1) / 2 * height))

    def surely_sky(self, d):
        """No object lies near the ray: every object is grown by a margin."""
        if ray_ground(self.eye, d, 103) is not None:
            return False
        if ray_near_point(self.eye, d, RING_CENTRE, RING_REACH + 1):
            return False
        return all(ray_box(self.eye, d, c, 4.3) is None for c in CRATES)


def outside_text(x, y):
    return x > 420 or y > 70


class Lesson10(LessonTest):
    @classmethod
    def setUpClass(cls):
        data = os.path.join(BUILD_DIR, "lessons", LESSON, "data")
        cls.sky = {name: Texels(os.path.join(data, "skyboxes", "jajlands1", "jajlands1_%s.jpg" % name))
                   for name in ("ft", "bk", "lf", "rt", "up", "dn")}
        cls.crate = Texels(os.path.join(data, "textures", "crate.jpg"))

    def expected_sky(self, d):
        face, s, t = sky_face(d)
        return face, self.sky[face].sample(s, t)

    def assertSky(self, frame, view, step=24, faces=None, min_points=50):
        """Every pixel of a grid that no object covers shows the sky face behind it.

        Returns the faces seen, with the number of grid points on each."""
        seen = {}
        bad = []
        for y in range(4, frame.height, step):
            for x in range(4, frame.width, step):
                if not outside_text(x, y):
                    continue
                d = view.ray(x, y, frame.width, frame.height)
                if not view.surely_sky(d):
                    continue
                face, colour = self.expected_sky(d)
                seen[face] = seen.get(face, 0) + 1
                actual = frame.gl(x, y)
                if not close_enough(actual, colour):
                    bad.append((x, y, face, actual, tuple(round(c) for c in colour)))
        self.assertEqual(bad[:10], [], "%d of %d sky points differ" % (len(bad), sum(seen.values())))
        self.assertGreaterEqual(sum(seen.values()), min_points, seen)
        if faces is not None:
            self.assertEqual(set(seen), set(faces), seen)
        return seen

    def assertCrateFront(self, frame, view, centre):
        """The front face of a crate shows the crate image at the light of a face the sun does not reach."""
        x0, y0 = view.pixel_of((centre[0] - 4, centre[1] - 4, centre[2] + 4), frame.width, frame.height)
        x1, y1 = view.pixel_of((centre[0] + 4, centre[1] + 4, centre[2] + 4), frame.width, frame.height)
        self.assertGreater(x1 - x0, 20, "the crate is too small to measure")
        self.assertTrue(0 <= x0 < x1 < frame.width and 0 <= y0 < y1 < frame.height, "crate at %s out of view" % (centre,))
        pixels = [frame.gl(x, y) for y in range(y0 + 1, y1 - 1) for x in range(x0 + 1, x1 - 1)]
        mean = tuple(sum(p[c] for p in pixels) / len(pixels) for c in range(3))
        expected = tuple(0.55 * c for c in self.crate.mean())
        self.assertTrue(close_enough(mean, expected), "crate at %s: mean %s, not %s" % (centre, mean, expected))

    def test_first_frame_the_back_face_fills_the_view_around_the_crate_pyramid(self):
        run = run_lesson(LESSON, "save 1 2\nquit 2\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        view = View()
        for n in (1, 2):
            frame = run.frames[n]
            self.assertEqual((frame.width, frame.height), (WIDTH, HEIGHT))
            # Only the back face lies within the view from the centre.
            self.assertSky(frame, view, faces={"bk"}, min_points=300)
            # The lowest crate of the third column and the highest crate of
            # the middle column, right of the view's centre.
            self.assertCrateFront(frame, view, CRATES[3])
            self.assertCrateFront(frame, view, (20.1, 10.04, -50))
            top = view.pixel_of((20.1, 26.08, -46))
            self.assertGreater(top[0], WIDTH // 2)
            self.assertGreaterEqual(top[1], HEIGHT)

    def test_turning_180_degrees_with_the_mouse_shows_the_rings_behind(self):
        def solid_rings(workdir):
            write_solid_bmp(os.path.join(workdir, "data", "textures", "metalplate.jpg"), RING_COLOUR, 64)

        run = run_lesson(LESSON, "motion 1 180 0\nsave 1 2\nquit 2\n", prepare=solid_rings)
        self.assertCleanRun(run, "Core")
        self.assertEqual(ring_pixels(run.frames[1]), 0, "rings in front at the start")
        frame = run.frames[2]
        behind = View(heading=180)
        self.assertSky(frame, behind, faces={"ft"}, min_points=300)
        # The rings lie within 8.8 units of their centre 40 units ahead.
        reach = math.tan(math.asin(RING_REACH / 40)) / TAN_HALF_FOV * HEIGHT / 2
        self.assertGreater(ring_pixels(frame), 2000)
        box = [(x, y) for y in range(0, HEIGHT, 2) for x in range(0, WIDTH, 2)
               if ring_colour(frame.gl(x, y))]
        xs, ys = [p[0] for p in box], [p[1] for p in box]
        self.assertLessEqual(max(xs), WIDTH // 2 + reach + 2)
        self.assertGreaterEqual(min(xs), WIDTH // 2 - reach - 2)
        self.assertLessEqual(max(ys), HEIGHT // 2 + reach + 2)
        self.assertGreaterEqual(min(ys), HEIGHT // 2 - reach - 2)
        # Ring 2 lies flat through the eye's level, so the ray straight
        # ahead meets its near side.
        self.assertTrue(ring_colour(frame.gl(WIDTH // 2, HEIGHT // 2)), frame.gl(WIDTH // 2, HEIGHT // 2))

    def test_sky_is_visible_in_every_direction(self):
        # Right, behind, left, then up, then down; down below the ground
        # (flying along the view, which points 80 degrees down) shows the
        # bottom face. The step is 40 ms: one unit per frame at speed 25.
        run = run_lesson(LESSON, """
            step 40
            motion 1 90 0
            motion 2 90 0
            motion 3 90 0
            motion 4 90 80
            motion 5 0 -160
            hold 7-26 W
            save 1-5 27
            quit 27
        """)
        self.assertCleanRun(run, "Core")
        views = {1: View(), 2: View(heading=90), 3: View(heading=180), 4: View(heading=270),
                 5: View(heading=360, pitch=80)}
        faces = {1: {"bk"}, 2: {"rt"}, 3: {"ft"}, 4: {"lf"}}
        for n in range(1, 5):
            self.assertSky(run.frames[n], views[n], faces=faces[n])
        up = self.assertSky(run.frames[5], views[5])
        self.assertGreater(up.get("up", 0), 300, up)
        # 20 frames of W: 20 units along the view, 19.7 of them down.
        eye = scale(View(pitch=-80).forward(), 20)
        self.assertLess(eye[1], -19)
        below = View(eye, heading=360, pitch=-80)
        down = self.assertSky(run.frames[27], below, min_points=300)
        self.assertGreater(down.get("dn", 0), 300, down)

    def test_the_sky_never_comes_nearer_when_flying(self):
        # Back (S) for 20 frames of 40 ms: 20 units, then left (A) for 10.
        run = run_lesson(LESSON, """
            step 40
            hold 2-21 S
            hold 22-31 A
            save 1 22 32
            quit 32
        """)
        self.assertCleanRun(run, "Core")
        start, back, left = View(), View((0.0, 0.0, 20.0)), View((-10.0, 0.0, 20.0))
        for n, view in ((1, start), (22, back), (32, left)):
            self.assertSky(run.frames[n], view, faces={"bk"}, min_points=300)
        # The crates are where the moved eye sees them, and the sky pixels
        # that both frames show are the same.
        self.assertCrateFront(run.frames[22], back, (20.1, 10.04, -50))
        self.assertCrateFront(run.frames[32], left, (20.1, 10.04, -50))
        same = 0
        for y in range(4, HEIGHT, 24):
            for x in range(4, WIDTH, 24):
                if outside_text(x, y) and start.surely_sky(start.ray(x, y)) and left.surely_sky(left.ray(x, y)):
                    self.assertColor(run.frames[32].gl(x, y), run.frames[1].gl(x, y), msg="at %d, %d" % (x, y))
                    same += 1
        self.assertGreater(same, 300)

    def test_the_text_is_dark_at_the_bottom_left_and_stays_there_on_resize(self):
        run = run_lesson(LESSON, "save 1 6\nresize 2 700 500\nquit 6\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(run.sizes[6], (700, 500))
        for n in (1, 6):
            frame = run.frames[n]
            dark = [(x, y) for y in range(0, 100) for x in range(0, 500)
                    if close_enough(frame.gl(x, y), TEXT_COLOUR)]
            self.assertGreater(len(dark), 300, "frame %d" % n)
            xs, ys = [p[0] for p in dark], [p[1] for p in dark]
            # "www.darvenic.example": from the pen at 20, with the baseline at
            # 20 and the descender of the "p" below it.
            self.assertLessEqual(abs(min(xs) - 21), 3, "frame %d" % n)
            self.assertLess(max(xs), 420, "frame %d" % n)
            self.assertLessEqual(abs(min(ys) - 20), 10, "frame %d" % n)
            self.assertLess(max(ys), 50, "frame %d" % n)

    def test_motion_of_another_window_is_ignored(self):
        run = run_lesson(LESSON, "motion 1 90 0 otherwindow\nmotion 2 0 30\nsave 2 3\nquit 3\n")
        self.assertCleanRun(run, "Core")
        self.assertSky(run.frames[2], View(), faces={"bk"}, min_points=300)
        # The application's own motion still turns the camera: 30 degrees up.
        self.assertSky(run.frames[3], View(pitch=30), min_points=300)

    def test_escape_ends_with_exit_code_0(self):
        run = run_lesson(LESSON, "key 3 Escape\n")
        self.assertCleanRun(run, "Core")
        # Escape, drained in pass 4, posts the quit; SDL hands out events
        # posted during a drain at the next one, so pass 5 ends the loop.
        self.assertEqual(run.frame_count, 5)


# A solid colour for the rings' image in the ring test: no other object of
# the scene has this hue, and the ring's light (0.55 to 1) keeps it.
RING_COLOUR = (200, 40, 160)


def ring_colour(pixel):
    k = pixel[0] / RING_COLOUR[0]
    return 0.5 <= k <= 1.01 and close_enough(pixel, tuple(k * c for c in RING_COLOUR))


def ring_pixels(frame):
    return frame.count(ring_colour, step=2)


if __name__ == "__main__":
    unittest.main()
