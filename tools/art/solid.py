"""A tiny solid-model renderer for the sprite sheets: figures are built from a few rounded
solids, turned to each of the eight facings and ray-cast one ray per pixel.

Why 3-D: every actor needs eight facings and up to four frames of each action; modelling a
figure once and turning it keeps the facings and frames consistent with each other, the way
the sprites of hand-held games of the time were often pre-rendered. The look stays that of
our pixel art: each solid is painted in one ramp of the palette (few flat steps, lit from the
top-left), and the finished frame gets the one-pixel ink outline of every other picture.

Coordinates: one unit is one stored pixel. A model stands at the origin facing +x (its
forward), +y is its left and +z is up. `turn` places it in the world, where +x is east and +y
is north; facing angle 0 is east, counter-clockwise, as the game counts facings. The camera
looks north and down at the world from the south (`ELEVATION` degrees above the horizon),
orthographically.
"""

import math

from palette import DARKER

ELEVATION = 32.0
_E = math.radians(ELEVATION)
VIEW = (0.0, math.cos(_E), -math.sin(_E))   # direction the camera looks along
UP = (0.0, math.sin(_E), math.cos(_E))      # screen up
# Towards the light: from the upper left of the screen and a little from the viewer.
LIGHT = None


def _norm(v):
    l = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / l, v[1] / l, v[2] / l) if l > 1e-12 else (0.0, 0.0, 1.0)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


norm = _norm
LIGHT = _norm(add(add(mul((-1.0, 0.0, 0.0), 0.62), mul(UP, 0.62)), mul(VIEW, -0.48)))


def rot_z(a):
    """Rotation matrix (rows) about +z by a degrees, counter-clockwise seen from above."""
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0))


def rot_y(a):
    """About +y (the model's left axis): positive a tips +x (forward) down towards -z."""
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c))


def rot_x(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c))


IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def mat_vec(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


def mat_mul(a, b):
    bt = tuple(zip(*b))
    return tuple(tuple(dot(a[i], bt[j]) for j in range(3)) for i in range(3))


def transpose(m):
    return tuple(zip(*m))


_BANDS = {1: (), 2: (0.2,), 3: (0.0, 0.62), 4: (-0.3, 0.1, 0.66), 5: (-0.4, -0.05, 0.35, 0.75)}


class Paint:
    """How a solid is coloured: a ramp of palette keys, dark to light."""

    def __init__(self, ramp, gloss=False, flat=None, bias=0.0):
        self.ramp = ramp
        self.gloss = gloss      # one step lighter where the light glances straight back
        self.flat = flat        # a single key, unlit (glows, eyes)
        self.bias = bias        # shifts the whole solid lighter (+) or darker (-)

    def key(self, n):
        if self.flat:
            return self.flat
        i = dot(n, LIGHT) + self.bias
        # a broad middle band, a lit rim towards the light and a shaded rim away from it
        steps = len(self.ramp)
        idx = 0
        for limit in _BANDS[min(steps, 5)]:
            if i >= limit:
                idx += 1
        if self.gloss and i > 0.93 and idx < steps - 1:
            idx += 1
        return self.ramp[idx]


class Solid:
    part = 0
    paint = None
    floor = None    # cut away below this height (hems, bases); rays only come from above

    def placed(self, m, offset):
        raise NotImplementedError


class Ellipsoid(Solid):
    def __init__(self, centre, radii, paint, part=0, axes=IDENTITY):
        self.c, self.r, self.paint, self.part, self.axes = centre, radii, paint, part, axes

    def placed(self, m, offset):
        return Ellipsoid(add(mat_vec(m, self.c), offset), self.r, self.paint, self.part,
                         mat_mul(m, self.axes))

    def bound(self):
        return self.c, max(self.r)

    def hit(self, ro, rd):
        # into the frame where the ellipsoid is the unit sphere
        at = transpose(self.axes)  # rows: the ellipsoid's axes in world coordinates
        o = sub(ro, self.c)
        ol = (dot(at[0], o) / self.r[0], dot(at[1], o) / self.r[1], dot(at[2], o) / self.r[2])
        dl = (dot(at[0], rd) / self.r[0], dot(at[1], rd) / self.r[1], dot(at[2], rd) / self.r[2])
        a = dot(dl, dl)
        b = dot(ol, dl)
        c = dot(ol, ol) - 1.0
        h = b * b - a * c
        if h < 0.0:
            return None
        t = (-b - math.sqrt(h)) / a
        p = add(ol, mul(dl, t))
        nl = (p[0] / self.r[0], p[1] / self.r[1], p[2] / self.r[2])
        n = add(add(mul(at[0], nl[0]), mul(at[1], nl[1])), mul(at[2], nl[2]))
        return t, _norm(n)


class Cone(Solid):
    """A rounded cone: the hull of a sphere of radius ra at a and one of radius rb at b
    (a capsule when the radii are equal)."""

    def __init__(self, a, b, ra, paint, part=0, rb=None):
        self.a, self.b, self.ra = a, b, ra
        self.rb = ra if rb is None else rb
        self.paint, self.part = paint, part
        if abs(self.ra - self.rb) >= math.dist(a, b) * 0.999:
            # one sphere swallows the other: keep the bigger sphere only
            if self.ra >= self.rb:
                self.b = self.a
            else:
                self.a, self.ra = self.b, self.rb
                self.rb = self.ra

    def placed(self, m, offset):
        return Cone(add(mat_vec(m, self.a), offset), add(mat_vec(m, self.b), offset), self.ra,
                    self.paint, self.part, self.rb)

    def bound(self):
        c = lerp(self.a, self.b, 0.5)
        return c, math.dist(self.a, self.b) / 2 + max(self.ra, self.rb)

    @staticmethod
    def _sphere(ro, rd, c, r):
        oc = sub(ro, c)
        b = dot(oc, rd)
        h = b * b - (dot(oc, oc) - r * r)
        if h < 0.0:
            return None
        t = -b - math.sqrt(h)
        return t, _norm(add(oc, mul(rd, t)))

    def hit(self, ro, rd):
        best = None
        for c, r in ((self.a, self.ra), (self.b, self.rb)):
            h = self._sphere(ro, rd, c, r)
            if h and (best is None or h[0] < best[0]):
                best = h
        ba = sub(self.b, self.a)
        m0 = dot(ba, ba)
        if m0 < 1e-9:
            return best
        oa = sub(ro, self.a)
        rr = self.ra - self.rb
        m1 = dot(ba, oa)
        m2 = dot(ba, rd)
        m3 = dot(rd, oa)
        m5 = dot(oa, oa)
        d2 = m0 - rr * rr
        k2 = d2 - m2 * m2
        k1 = d2 * m3 - m1 * m2 + m2 * rr * self.ra
        k0 = d2 * m5 - m1 * m1 + m1 * rr * self.ra * 2.0 - m0 * self.ra * self.ra
        if abs(k2) > 1e-9:
            h = k1 * k1 - k0 * k2
            if h >= 0.0:
                t = (-math.sqrt(h) - k1) / k2
                y = m1 - self.ra * rr + t * m2
                if 0.0 < y < d2 and (best is None or t < best[0]):
                    n = sub(mul(add(oa, mul(rd, t)), d2), mul(ba, y))
                    best = (t, _norm(n))
        return best


class Box(Solid):
    def __init__(self, centre, half, paint, part=0, axes=IDENTITY):
        self.c, self.h, self.paint, self.part, self.axes = centre, half, paint, part, axes

    def placed(self, m, offset):
        return Box(add(mat_vec(m, self.c), offset), self.h, self.paint, self.part,
                   mat_mul(m, self.axes))

    def bound(self):
        return self.c, math.sqrt(sum(v * v for v in self.h))

    def hit(self, ro, rd):
        at = transpose(self.axes)
        o = sub(ro, self.c)
        tmin, tmax, nmin = -1e9, 1e9, None
        for i in range(3):
            oi, di = dot(at[i], o), dot(at[i], rd)
            if abs(di) < 1e-9:
                if abs(oi) > self.h[i]:
                    return None
                continue
            t1, t2 = (-self.h[i] - oi) / di, (self.h[i] - oi) / di
            sign = -1.0
            if t1 > t2:
                t1, t2, sign = t2, t1, 1.0
            if t1 > tmin:
                tmin, nmin = t1, mul(at[i], sign)
            tmax = min(tmax, t2)
            if tmin > tmax:
                return None
        if nmin is None:
            return None
        return tmin, nmin


class Line:
    """A thin straight thing (blade, shaft, string): one pixel wide, in fixed keys, drawn
    with depth so solids in front of it hide it."""

    def __init__(self, a, b, keys, part=0, tip=None):
        self.a, self.b, self.keys, self.part, self.tip = a, b, keys, part, tip

    def placed(self, m, offset):
        return Line(add(mat_vec(m, self.a), offset), add(mat_vec(m, self.b), offset), self.keys,
                    self.part, self.tip)


class Mark:
    """A painted point on a surface (an eye, a buckle): shown only where that surface is
    the visible one and faces the viewer."""

    def __init__(self, p, key, normal=None, part=None):
        self.p, self.key, self.n, self.part = p, key, normal, part

    def placed(self, m, offset):
        return Mark(add(mat_vec(m, self.p), offset), self.key,
                    mat_vec(m, self.n) if self.n else None, self.part)


def _keep(src, dst, k=1.0):
    if isinstance(src, Solid) and src.floor is not None:
        dst.floor = src.floor * k
    return dst


def floored(solid, z):
    solid.floor = z
    return solid


def scaled(things, k):
    """The model made k times larger about its origin (the point between its feet)."""
    out = []
    for t in things:
        if isinstance(t, Ellipsoid):
            out.append(Ellipsoid(mul(t.c, k), mul(t.r, k), t.paint, t.part, t.axes))
        elif isinstance(t, Cone):
            out.append(Cone(mul(t.a, k), mul(t.b, k), t.ra * k, t.paint, t.part, t.rb * k))
        elif isinstance(t, Box):
            out.append(Box(mul(t.c, k), mul(t.h, k), t.paint, t.part, t.axes))
        elif isinstance(t, Line):
            out.append(Line(mul(t.a, k), mul(t.b, k), t.keys, t.part, t.tip))
        elif isinstance(t, Mark):
            out.append(Mark(mul(t.p, k), t.key, t.n, t.part))
        _keep(t, out[-1], k)
    return out


def widened(things, k):
    """The model made k times wider (along its own left-right axis): four-legged creatures
    seen from the front or back would otherwise be a thin sliver at this size."""
    out = []
    for t in things:
        if isinstance(t, Ellipsoid):
            # exact for the solids used here, whose own y axis stays the model's y axis
            out.append(Ellipsoid((t.c[0], t.c[1] * k, t.c[2]), (t.r[0], t.r[1] * k, t.r[2]), t.paint,
                                 t.part, t.axes))
        elif isinstance(t, Cone):
            grow = 1.0 + (k - 1.0) * 0.5
            out.append(Cone((t.a[0], t.a[1] * k, t.a[2]), (t.b[0], t.b[1] * k, t.b[2]), t.ra * grow,
                            t.paint, t.part, t.rb * grow))
        elif isinstance(t, Box):
            out.append(Box((t.c[0], t.c[1] * k, t.c[2]), (t.h[0], t.h[1] * k, t.h[2]), t.paint, t.part,
                           t.axes))
        elif isinstance(t, Line):
            out.append(Line((t.a[0], t.a[1] * k, t.a[2]), (t.b[0], t.b[1] * k, t.b[2]), t.keys, t.part,
                            t.tip))
        elif isinstance(t, Mark):
            out.append(Mark((t.p[0], t.p[1] * k, t.p[2]), t.key, t.n, t.part))
        _keep(t, out[-1])
    return out


def turn(things, angle, offset=(0.0, 0.0, 0.0)):
    """The model turned to a facing angle (degrees) and moved by offset."""
    m = rot_z(angle)
    out = []
    for t in things:
        p = t.placed(m, offset)
        if isinstance(t, Solid) and t.floor is not None:
            p.floor = t.floor + offset[2]
        out.append(p)
    return out


def camera(elevation=ELEVATION):
    """(view direction, screen up) of the camera looking north and down at `elevation`."""
    e = math.radians(elevation)
    return (0.0, math.cos(e), -math.sin(e)), (0.0, math.sin(e), math.cos(e))


def project(p, cx, cy, up=UP):
    return cx + p[0], cy - dot(p, up)


class Frame:
    """The rendered pixels of one frame: keys, depth and part per pixel."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.key = [["."] * w for _ in range(h)]
        self.depth = [[1e9] * w for _ in range(h)]
        self.part = [[-1] * w for _ in range(h)]
        self.normal = [[None] * w for _ in range(h)]


def render(things, w=24, h=24, cx=12.0, cy=20.5, outline="K", inner=1.6, elevation=ELEVATION):
    """Ray-cast solids, draw lines and marks, then outline. Returns rows of keys.

    inner: depth step (units) between neighbouring pixels of different parts beyond which
    the farther pixel becomes ink, so a limb in front of the body keeps its own edge.
    """
    f = Frame(w, h)
    VIEW, UP = camera(elevation)  # noqa: N806 (the camera of this picture)
    solids = [t for t in things if isinstance(t, Solid)]
    lines = [t for t in things if isinstance(t, Line)]
    marks = [t for t in things if isinstance(t, Mark)]
    far = mul(VIEW, -100.0)
    right = (1.0, 0.0, 0.0)
    for s in solids:
        c, r = s.bound()
        sx, sy = project(c, cx, cy, UP)
        x0, x1 = max(0, int(math.floor(sx - r - 1))), min(w - 1, int(math.ceil(sx + r + 1)))
        y0, y1 = max(0, int(math.floor(sy - r - 1))), min(h - 1, int(math.ceil(sy + r + 1)))
        for j in range(y0, y1 + 1):
            for i in range(x0, x1 + 1):
                u, v = i + 0.5 - cx, cy - (j + 0.5)
                ro = add(add(mul(right, u), mul(UP, v)), far)
                hit = s.hit(ro, VIEW)
                if hit is None:
                    continue
                t, n = hit
                if s.floor is not None and ro[2] + VIEW[2] * t < s.floor:
                    continue
                if t < f.depth[j][i]:
                    f.depth[j][i] = t
                    f.key[j][i] = s.paint.key(n)
                    f.part[j][i] = s.part
                    f.normal[j][i] = n
    for ln in lines:
        _draw_line(f, ln, cx, cy, VIEW, UP)
    for mk in marks:
        x, y = project(mk.p, cx, cy, UP)
        i, j = int(math.floor(x)), int(math.floor(y))
        if not (0 <= i < w and 0 <= j < h):
            continue
        d = dot(mk.p, VIEW) + 100.0
        if f.key[j][i] == "." or d > f.depth[j][i] + 0.9:
            continue
        if mk.part is not None and f.part[j][i] != mk.part:
            continue
        if mk.n is not None and dot(mk.n, VIEW) > -0.05:
            continue
        f.key[j][i] = mk.key
    rows = f.key
    # inner edges: a part seen behind another part gets an ink edge along it
    if inner:
        ink = set()
        for j in range(h):
            for i in range(w):
                if rows[j][i] == ".":
                    continue
                for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    a, b = i + di, j + dj
                    if 0 <= a < w and 0 <= b < h and rows[b][a] != "." and \
                            f.part[b][a] != f.part[j][i] and \
                            f.depth[j][i] - f.depth[b][a] > inner:
                        ink.add((i, j))
                        break
        for i, j in ink:
            rows[j][i] = outline
    if outline:
        rows = outline_rows(rows, outline)
    return rows


def _draw_line(f, ln, cx, cy, VIEW, UP):  # noqa: N803
    ax, ay = project(ln.a, cx, cy, UP)
    bx, by = project(ln.b, cx, cy, UP)
    da, db = dot(ln.a, VIEW) + 100.0, dot(ln.b, VIEW) + 100.0
    n = int(max(abs(bx - ax), abs(by - ay)) * 2) + 1
    last = None
    cells = []
    for s in range(n + 1):
        t = s / n
        i, j = int(math.floor(ax + (bx - ax) * t)), int(math.floor(ay + (by - ay) * t))
        if (i, j) == last:
            continue
        last = (i, j)
        cells.append((i, j, da + (db - da) * t, t))
    # thin the staircase: drop a cell that only joins two diagonal neighbours
    keep = []
    for k, c in enumerate(cells):
        if 0 < k < len(cells) - 1:
            p, q = cells[k - 1], cells[k + 1]
            if abs(p[0] - q[0]) == 1 and abs(p[1] - q[1]) == 1:
                continue
        keep.append(c)
    for k, (i, j, d, t) in enumerate(keep):
        if not (0 <= i < f.w and 0 <= j < f.h):
            continue
        if d - 0.3 > f.depth[j][i]:
            continue
        key = ln.keys[min(len(ln.keys) - 1, int(t * len(ln.keys)))]
        if ln.tip and k == len(keep) - 1:
            key = ln.tip
        f.key[j][i] = key
        f.depth[j][i] = d - 0.3
        f.part[j][i] = ln.part


def outline_rows(rows, key="K", diagonal=True):
    h, w = len(rows), len(rows[0])
    out = [r[:] for r in rows]
    for j in range(h):
        for i in range(w):
            if rows[j][i] != ".":
                continue
            near = ((1, 0), (-1, 0), (0, 1), (0, -1))
            if diagonal:
                near += ((1, 1), (-1, 1), (1, -1), (-1, -1))
            for di, dj in near:
                a, b = i + di, j + dj
                if 0 <= a < w and 0 <= b < h and rows[b][a] != "." and rows[b][a] != key:
                    out[j][i] = key
                    break
    return out


def darker(key, steps=1):
    for _ in range(steps):
        key = DARKER[key]
    return key
