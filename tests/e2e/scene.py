"""Expected pictures of the 3D lessons, worked out from their scenes.

Matrices are row-major lists of rows and compose as glm composes them
(translate, rotate and scale multiply on the right). `expected_color` finds
what GL draws at a pixel centre: the nearest triangle covering it, with its
vertex attributes interpolated perspective-correctly; pixels close to any
triangle edge are left out, since there the rasteriser decides.
"""
import math


def identity():
    return [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]


def mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def apply(m, v):
    v = list(v) + [1.0] * (4 - len(v))
    return [sum(m[r][k] * v[k] for k in range(4)) for r in range(4)]


def _normalize(v):
    n = math.sqrt(sum(x * x for x in v))
    return [x / n for x in v]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def perspective(fovy, aspect, near, far):
    t = math.tan(fovy / 2)
    m = [[0.0] * 4 for _ in range(4)]
    m[0][0] = 1 / (aspect * t)
    m[1][1] = 1 / t
    m[2][2] = -(far + near) / (far - near)
    m[2][3] = -2 * far * near / (far - near)
    m[3][2] = -1.0
    return m


def look_at(eye, centre, up):
    f = _normalize([c - e for c, e in zip(centre, eye)])
    s = _normalize(_cross(f, up))
    u = _cross(s, f)
    return [[s[0], s[1], s[2], -_dot(s, eye)],
            [u[0], u[1], u[2], -_dot(u, eye)],
            [-f[0], -f[1], -f[2], _dot(f, eye)],
            [0.0, 0.0, 0.0, 1.0]]


def translate(m, v):
    t = identity()
    for r in range(3):
        t[r][3] = v[r]
    return mul(m, t)


def scale(m, k):
    s = identity()
    for r in range(3):
        s[r][r] = k
    return mul(m, s)


def rotate(m, angle, axis):
    """Counter-clockwise about the axis, seen from its positive end."""
    x, y, z = _normalize(axis)
    c, s = math.cos(angle), math.sin(angle)
    d = 1 - c
    r = [[c + x * x * d, x * y * d - z * s, x * z * d + y * s, 0.0],
         [y * x * d + z * s, c + y * y * d, y * z * d - x * s, 0.0],
         [z * x * d - y * s, z * y * d + x * s, c + z * z * d, 0.0],
         [0.0, 0.0, 0.0, 1.0]]
    return mul(m, r)


def shell_projection(width, height):
    """The shell's perspective projection for a window of this size."""
    return perspective(0.7853982, width / height, 0.1, 1000.0)


class Triangle:
    """A triangle in window coordinates with one attribute tuple per vertex."""

    def __init__(self, clip, attributes, width, height):
        self.points = []
        self.inv_w = []
        self.depth = []
        for x, y, z, w in clip:
            self.points.append(((x / w + 1) / 2 * width, (y / w + 1) / 2 * height))
            self.inv_w.append(1 / w)
            self.depth.append((z / w + 1) / 2)
        self.attributes = attributes
        (ax, ay), (bx, by), (cx, cy) = self.points
        self.area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)

    def weights(self, x, y):
        """Screen-space barycentric weights of (x, y), or None if degenerate."""
        if abs(self.area) < 1e-6:
            return None
        (ax, ay), (bx, by), (cx, cy) = self.points
        l1 = ((cx - bx) * (y - by) - (x - bx) * (cy - by)) / self.area
        l2 = ((ax - cx) * (y - cy) - (x - cx) * (ay - cy)) / self.area
        return (l1, l2, 1 - l1 - l2)

    def edge_distance(self, x, y):
        """Signed distance in pixels to the nearest edge, positive inside.
        A triangle seen edge-on covers nothing."""
        if abs(self.area) < 1e-6:
            return -math.inf
        sign = 1 if self.area > 0 else -1
        best = None
        for i in range(3):
            (px, py), (qx, qy) = self.points[i], self.points[(i + 1) % 3]
            length = math.hypot(qx - px, qy - py)
            d = sign * ((qx - px) * (y - py) - (qy - py) * (x - px)) / length
            best = d if best is None else min(best, d)
        return best

    def interpolate(self, x, y):
        lam = self.weights(x, y)
        p = [l * iw for l, iw in zip(lam, self.inv_w)]
        total = sum(p)
        p = [v / total for v in p]
        n = len(self.attributes[0])
        return tuple(sum(p[i] * self.attributes[i][k] for i in range(3)) for k in range(n))

    def z(self, x, y):
        lam = self.weights(x, y)
        return sum(l * d for l, d in zip(lam, self.depth))


def triangles(mvp, positions, attributes, width, height):
    """Triangles of a vertex list (three vertices each) under one matrix."""
    out = []
    for i in range(0, len(positions), 3):
        clip = [apply(mvp, positions[i + k]) for k in range(3)]
        out.append(Triangle(clip, [attributes[i + k] for k in range(3)], width, height))
    return out


def expected_at(tris, px, py, margin=1.5):
    """('background', None), ('surface', attributes) or None where unsure."""
    x, y = px + 0.5, py + 0.5
    covering = []
    for t in tris:
        d = t.edge_distance(x, y)
        if abs(d) < margin:
            return None
        if d > 0:
            covering.append(t)
    if not covering:
        return ("background", None)
    covering.sort(key=lambda t: t.z(x, y))
    if len(covering) > 1 and covering[1].z(x, y) - covering[0].z(x, y) < 1e-5:
        return None
    return ("surface", covering[0].interpolate(x, y))


def to_byte(value):
    return max(0, min(255, int(round(value * 255))))
