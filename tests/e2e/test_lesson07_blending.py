"""Lesson 07: opaque crates and ground, then translucent boxes blended in list order.

The expected pictures come from a ray-cast model of the scene below. For the
checks that need exact colours the run folder gets flat test images (BMP files
under the .jpg names: the loader goes by content): a crate of one colour and a
ground of four coloured quadrants, so that every pixel's colour follows from
what its ray crosses.
"""
import math
import os
import unittest

from images import bmp
from lessonrun import LessonTest, run_lesson

LESSON = "lesson07_blending"
TITLE = "07.) Blending Basics - Tutorial by Darvenic (www.darvenic.example)"
WIDTH, HEIGHT = 1024, 700
CLEAR = (51, 82, 128)  # (0.2, 0.32, 0.5)

BOX_COLORS = [((255, 0, 0), 0.5), ((0, 255, 0), 0.1), ((0, 0, 255), 0.25),
              ((64, 0, 128), 0.3), ((255, 128, 0), 0.47)]
SPIN = 1.7453293  # radians per second

CRATE = (180, 140, 60)
# Ground image quadrants by (s >= 0.5, t >= 0.5); t = 0 is the bottom row.
QUADRANTS = {(0, 0): (230, 230, 230), (1, 0): (30, 30, 30),
             (0, 1): (60, 160, 60), (1, 1): (160, 60, 160)}


# ---------------------------------------------------------------- test images

def flat_images(crate=CRATE, with_crate=True):
    def prepare(workdir):
        textures = os.path.join(workdir, "data", "textures")
        with open(os.path.join(textures, "blueice.jpg"), "wb") as f:
            f.write(bmp(64, 64, lambda x, y: QUADRANTS[(x >= 32, y >= 32)]))
        path = os.path.join(textures, "box.jpg")
        if with_crate:
            with open(path, "wb") as f:
                f.write(bmp(16, 16, lambda x, y: crate))
        else:
            os.remove(path)
    return prepare


# ---------------------------------------------------------------- scene model

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    n = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (a[0] / n, a[1] / n, a[2] / n)


class Camera:
    """The walking camera: eye, looked-at point, 15 units per second, pi/2 turns per second."""

    def __init__(self):
        self.eye = (0.0, 0.0, -20.0)
        self.at = (0.0, 0.0, -19.0)

    def frame(self, keys, dt):
        d = sub(self.at, self.eye)
        for key, by in (("W", 15 * dt), ("S", -15 * dt)):
            if key in keys:
                self.eye = (self.eye[0] + by * d[0], self.eye[1] + by * d[1], self.eye[2] + by * d[2])
                self.at = (self.at[0] + by * d[0], self.at[1] + by * d[1], self.at[2] + by * d[2])
        for key, a in (("A", math.pi / 2 * dt), ("D", -math.pi / 2 * dt)):
            if key in keys:
                x, y, z = sub(self.at, self.eye)
                c, s = math.cos(a), math.sin(a)
                self.at = (self.eye[0] + x * c + z * s, self.eye[1] + y, self.eye[2] - x * s + z * c)


class Scene:
    """The state that frame n draws with, after the frames before it under the script's held keys."""

    def __init__(self, n, step_ms, holds=()):
        self.camera = Camera()
        self.angle = 0.0
        for frame in range(1, n):
            dt = 0.0 if frame == 1 else step_ms / 1000.0  # the first frame follows the timer reset
            self.angle += SPIN * dt
            self.camera.frame({key for first, last, key in holds if first <= frame <= last}, dt)

        f = normalize(sub(self.camera.at, self.camera.eye))
        side = normalize(cross(f, (0.0, 1.0, 0.0)))
        self.basis = (f, side, cross(side, f))
        # kind, index, centre, turning axis, cosine and sine of the angle back.
        self.objects = []
        for kind, x0, axis, angle, phase in (("crate", -15.0, "y", self.angle, 0.87266463),
                                             ("box", 15.0, "x", 0.8 * self.angle, 0.5235988)):
            for i in range(5):
                a = angle + i * phase
                centre = (x0 if i % 2 == 0 else -x0, 0.0, 50.0 - 25.0 * i)
                self.objects.append((kind, i, centre, axis, math.cos(-a), math.sin(-a)))

    def ray(self, px, py):
        """Eye and direction of the ray through the point (px, py), GL pixel coordinates."""
        f, s, u = self.basis
        t = math.tan(0.7853982 / 2)
        x = (px / WIDTH * 2 - 1) * t * WIDTH / HEIGHT
        y = (py / HEIGHT * 2 - 1) * t
        return self.camera.eye, (f[0] + x * s[0] + y * u[0], f[1] + x * s[1] + y * u[1], f[2] + x * s[2] + y * u[2])

    @staticmethod
    def hit_cube(eye, d, obj):
        """Entry and exit distance of the ray through the unit cube scaled by 8 and turned, or None."""
        kind, i, centre, axis, c, s = obj
        o = ((eye[0] - centre[0]) / 8, (eye[1] - centre[1]) / 8, (eye[2] - centre[2]) / 8)
        v = (d[0] / 8, d[1] / 8, d[2] / 8)
        if axis == "y":
            o = (o[0] * c + o[2] * s, o[1], -o[0] * s + o[2] * c)
            v = (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)
        else:
            o = (o[0], o[1] * c - o[2] * s, o[1] * s + o[2] * c)
            v = (v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c)
        near, far = -math.inf, math.inf
        for k in range(3):
            if abs(v[k]) < 1e-12:
                if abs(o[k]) > 0.5:
                    return None
                continue
            t0, t1 = (-0.5 - o[k]) / v[k], (0.5 - o[k]) / v[k]
            if t0 > t1:
                t0, t1 = t1, t0
            near, far = max(near, t0), min(far, t1)
            if near > far:
                return None
        return (near, far) if near > 0 else None

    def hit(self, kind, i, px, py):
        """Entry and exit distance of the ray through pixel (px, py) in that crate or box, or None."""
        obj = next(o for o in self.objects if o[:2] == (kind, i))
        return self.hit_cube(*self.ray(px + 0.5, py + 0.5), obj)

    def trace(self, px, py):
        """What the ray meets: (opaque thing, boxes in front of it in list order)."""
        eye, d = self.ray(px, py)
        opaque, depth = ("clear",), math.inf
        if d[1] < 0:
            t = (-10.0 - eye[1]) / d[1]
            x, z = eye[0] + t * d[0], eye[2] + t * d[2]
            if abs(x) < 100 and abs(z) < 100:
                s, tc = (x + 100) / 20, (100 - z) / 20
                fs, ft = s % 1, tc % 1
                # Only where one mipmap texel is far smaller than a quadrant.
                near_edge = min(abs(fs - e) for e in (0, 0.5, 1)) < 0.08 or min(abs(ft - e) for e in (0, 0.5, 1)) < 0.08
                far = t * math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2) > 80
                opaque = ("ground", int(s), int(tc), fs >= 0.5, ft >= 0.5, near_edge or far)
                depth = t
        boxes = []
        for obj in self.objects:
            hit = self.hit_cube(eye, d, obj)
            if not hit:
                continue
            if obj[0] == "crate" and hit[0] < depth:
                opaque, depth = ("crate", obj[1]), hit[0]
            elif obj[0] == "box":
                boxes.append((obj[1], hit[0]))
        return opaque, tuple(i for i, t in boxes if t < depth)

    def sample(self, px, py):
        """The trace of the pixel's centre if the pixels 2 away meet the same, else None."""
        here = self.trace(px + 0.5, py + 0.5)
        for dx, dy in ((-2, -2), (2, -2), (-2, 2), (2, 2)):
            if self.trace(px + 0.5 + dx, py + 0.5 + dy) != here:
                return None
        if here[0][0] == "ground" and here[0][5]:
            return None
        return here

    @staticmethod
    def color(trace, crate=CRATE, reverse=False):
        """The modelled colour: the opaque thing, then the boxes over it in list order (or reversed)."""
        opaque, boxes = trace
        if opaque[0] == "clear":
            c = CLEAR
        elif opaque[0] == "crate":
            c = crate
        else:
            c = QUADRANTS[(int(opaque[3]), int(opaque[4]))]
        for i in (reversed(boxes) if reverse else boxes):
            c = blend(c, *BOX_COLORS[i])
        return c


def blend(over, box, alpha):
    """A box's colour over another: twice, for its front and back face (no culling, no depth writes)."""
    c = over
    for face in range(2):
        c = tuple(alpha * box[k] + (1 - alpha) * c[k] for k in range(3))
    return c


def grid(step=8):
    for py in range(2, HEIGHT - 2, step):
        for px in range(2, WIDTH - 2, step):
            yield px, py


# ---------------------------------------------------------------- tests

class SceneTest(LessonTest):
    def assertScene(self, frame, scene, crate=CRATE, need=()):
        """Every grid pixel away from an edge has the modelled colour; returns the traces by pixel."""
        self.assertEqual((frame.width, frame.height), (WIDTH, HEIGHT))
        traces, bad = {}, []
        for px, py in grid():
            trace = scene.sample(px, py)
            if trace is None:
                continue
            traces[(px, py)] = trace
            want = tuple(round(v) for v in Scene.color(trace, crate))
            got = frame.gl(px, py)
            if not all(abs(got[k] - want[k]) <= 3 for k in range(3)):
                bad.append("%s,%s %s: %s not %s" % (px, py, trace, got, want))
        self.assertFalse(bad, "%d of %d pixels differ, e.g.\n%s" % (len(bad), len(traces), "\n".join(bad[:10])))
        for what in need:
            self.assertTrue(any(what(t) for t in traces.values()), "no pixel shows " + what.__doc__)
        return traces


class Lesson07(SceneTest):
    def test_clean_start_blend_over_the_real_ground_and_escape(self):
        # Box 2 tumbles from 60 degrees in frame 1 to 104 in frame 24 (22
        # frames of 25 ms at 80 degrees per second): the camera stands still,
        # so a ground pixel that it covers in one frame and not in the other
        # shows the same ground colour under and beside the box.
        run = run_lesson(LESSON, "step 25\nsave 1 24\nkey 24 Escape\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        # Escape's quit is pushed during the drain of pass 25; SDL's poll
        # returns it in the next pass, which still renders.
        self.assertEqual(run.frame_count, 26)

        scenes = {1: Scene(1, 25), 24: Scene(24, 25)}
        checked = 0
        for px, py in grid(4):
            for n, m in ((1, 24), (24, 1)):
                over, bare = scenes[n].sample(px, py), scenes[m].sample(px, py)
                if over and over[0][0] == "ground" and len(over[1]) == 1 and bare == (over[0], ()):
                    box, alpha = BOX_COLORS[over[1][0]]
                    want = tuple(round(v) for v in blend(run.frames[m].gl(px, py), box, alpha))
                    self.assertColor(run.frames[n].gl(px, py), want,
                                     msg="box %d over the ground at %d, %d in frame %d" % (over[1][0], px, py, n))
                    checked += 1
        self.assertGreater(checked, 50)

    def test_opaque_pass_hides_and_translucent_pass_tints(self):
        run = run_lesson(LESSON, "step 25\nsave 1 30\nquit 30\n", prepare=flat_images())
        self.assertCleanRun(run, "Core")

        def box_over_crate(t):
            "a translucent box in front of a crate"
            return t[0][0] == "crate" and t[1]

        def box_over_ground(t):
            "a translucent box over the ground"
            return t[0][0] == "ground" and t[1]

        for n in (1, 30):
            scene = Scene(n, 25)
            traces = self.assertScene(run.frames[n], scene, need=(box_over_crate, box_over_ground))
            # Where crate 1 stands in front of box 0 its colour is untinted.
            hidden = [p for p, t in traces.items() if t == (("crate", 1), ()) and scene.hit("box", 0, *p)]
            self.assertGreater(len(hidden), 20, "frame %d" % n)
            for p in hidden:
                self.assertColor(run.frames[n].gl(*p), CRATE)
            # The ground image repeats: the quadrant colours of many tiles.
            tiles = {(t[0][1], t[0][2]) for t in traces.values() if t[0][0] == "ground"}
            self.assertGreater(len(tiles), 6, "frame %d" % n)

    def test_w_walks_forward_and_a_and_d_turn(self):
        holds = ((2, 41, "W"), (43, 62, "A"), (64, 83, "D"))
        script = "step 25\nsave 1 42 63 84\nhold 2-41 W\nhold 43-62 A\nhold 64-83 D\nkey 84 Escape\n"
        run = run_lesson(LESSON, script, prepare=flat_images())
        self.assertCleanRun(run, "Core")
        scenes = {n: Scene(n, 25, holds) for n in (1, 42, 63, 84)}
        # One second of W: 15 units forward; half a second of A: pi/4 to the
        # left (towards +X), and of D back again.
        self.assertAlmostEqual(scenes[42].camera.eye[2], -5.0, places=4)
        self.assertAlmostEqual(scenes[63].camera.at[0], math.sin(math.pi / 4), places=4)
        traces = {n: self.assertScene(run.frames[n], scene) for n, scene in scenes.items()}
        # Walking forward, box 0 comes nearer and covers more of the frame.
        box0 = {n: sum(1 for t in traces[n].values() if 0 in t[1]) for n in (1, 42)}
        self.assertGreater(box0[42], 1.5 * box0[1])

    def test_boxes_blend_in_list_order_even_when_the_later_is_farther(self):
        # Walked out beyond box 0 and turned back towards box 1, box 0 is the
        # nearer where the two overlap, yet box 1 is blended over it.
        holds = ((2, 7, "A"), (8, 171, "W"), (172, 206, "D"))
        run = run_lesson(LESSON, "step 50\nsave 207\nquit 207\n"
                         "hold 2-7 A\nhold 8-171 W\nhold 172-206 D\n", prepare=flat_images())
        self.assertCleanRun(run, "Core")
        scene = Scene(207, 50, holds)
        traces = self.assertScene(run.frames[207], scene)
        both = {p: t for p, t in traces.items() if t[1] == (0, 1)}
        self.assertGreater(len(both), 20)
        for p, t in both.items():
            self.assertLess(scene.hit("box", 0, *p)[1], scene.hit("box", 1, *p)[0])
            wrong = Scene.color(t, reverse=True)
            self.assertFalse(all(abs(wrong[k] - Scene.color(t)[k]) <= 6 for k in range(3)))


class BadInput(SceneTest):
    def test_missing_image_is_reported_and_its_crates_are_drawn_black(self):
        run = run_lesson(LESSON, "step 25\nsave 10\nkey 10 Escape\n", prepare=flat_images(with_crate=False))
        self.assertEqual(run.stderr, "Failed to load texture file: data/textures/box.jpg\n"
                                     "InitScene - OpenGL Error: 0x502\n")
        lines = run.stdout_lines
        self.assertEqual(len(lines), 2, run.stdout)
        self.assertEqual(lines[0], "Starting Application")
        self.assertRegex(lines[1], r"^OpenGL Version: ")
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.frame_count, 12)
        self.assertScene(run.frames[10], Scene(10, 25), crate=(0, 0, 0))

    def test_missing_shader_is_reported_and_the_program_runs_on(self):
        # The colour program links from its fragment shader alone (the driver
        # allows that) and draws no box; the opaque pass is untouched.
        def prepare(workdir):
            flat_images()(workdir)
            os.remove(os.path.join(workdir, "data", "shaders", "shaderCol.vert"))
        run = run_lesson(LESSON, "step 25\nsave 10\nkey 10 Escape\n", prepare=prepare)
        self.assertEqual(run.stderr, "Could not load file data/shaders/shaderCol.vert\n")
        self.assertEqual(run.stdout_lines[2:], ["Initialized scene with no errors"])
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.frame_count, 12)
        scene = Scene(10, 25)
        for px, py in grid():
            trace = scene.sample(px, py)
            if trace:
                self.assertColor(run.frames[10].gl(px, py), tuple(round(v) for v in Scene.color((trace[0], ()))))


if __name__ == "__main__":
    unittest.main()
