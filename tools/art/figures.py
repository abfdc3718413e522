"""Figures for the sprite sheets: a jointed body built from solids (solid.py), posed per
animation frame, dressed per character.

A body is described by `Body` (proportions) and dressed by a character function that adds
clothes, hair and the things it carries. `pose_*` functions give the joint targets of each
action frame: idle (2 frames: a breath), moving (4 frames: a stride cycle) and attacking
(3 frames: wind-up, strike, follow-through).
"""

import math

from solid import Cone, Ellipsoid, Mark, Paint, add, dot, floored, mat_mul, mul, norm, rot_y, rot_z, sub

# paints shared by the characters
SKIN = Paint(["o", "s", "S"])
STEEL = Paint(["k", "m", "M", "w"], gloss=True)
DARK_STEEL = Paint(["K", "k", "m", "M"])
IRON = Paint(["K", "k", "m"])
RED = Paint(["d", "e", "E"])
GOLD = Paint(["y", "Y", "L"], gloss=True)
LEATHER = Paint(["r", "R", "o"])
DARK_LEATHER = Paint(["K", "r", "R"])
BOOT = Paint(["K", "r", "R"])
WOOD = Paint(["r", "R", "o"])
MOSS = Paint(["g", "G", "h", "H"])
FOREST = Paint(["g", "G", "h"])
VIOLET = Paint(["p", "P", "q"])
BLUE = Paint(["N", "b", "B", "c"])
NAVY = Paint(["n", "N", "b"])
GREY = Paint(["k", "m", "M", "w"])
CLOTH_WHITE = Paint(["M", "w", "W"])
HAIR_COPPER = Paint(["r", "R", "o", "O"])
HAIR_GOLD = Paint(["y", "Y", "L"])
HAIR_BROWN = Paint(["K", "r", "R"])
TAN = Paint(["R", "o", "O"])
OCHRE = Paint(["o", "O", "s"])
STRAW = Paint(["y", "Y", "L"])
ORB = Paint(["t", "T", "W"])
EYE = "K"


class Body:
    """Proportions of a standing figure, in pixels."""

    def __init__(self, scale=1.0, head=3.9, girth=1.0, hips=1.0):
        s = scale
        self.s = s
        self.hip_z = 7.0 * s
        self.hip_y = 1.45 * s * hips
        self.thigh = 3.7 * s
        self.shin = 3.5 * s
        self.leg_r = 1.2 * s
        self.waist_z = 8.2 * s
        self.chest_z = 11.4 * s
        self.shoulder_z = 12.9 * s
        self.shoulder_y = 3.5 * s * girth
        self.upper_arm = 2.9 * s
        self.forearm = 2.7 * s
        self.arm_r = 1.0 * s
        self.neck_z = 14.2 * s
        self.head_r = head * s
        self.head_z = self.neck_z + self.head_r * 0.78
        self.girth = girth


def limb(root, target, l1, l2, pole):
    """Two-bone reach: the middle joint between root and target, bent towards pole."""
    d = sub(target, root)
    dist = math.sqrt(dot(d, d))
    reach = l1 + l2 - 0.01
    if dist > reach:
        target = add(root, mul(d, reach / dist))
        d = sub(target, root)
        dist = reach
    if dist < 1e-6:
        return add(root, mul(norm(pole), l1)), target
    u = mul(d, 1.0 / dist)
    a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    p = sub(pole, mul(u, dot(pole, u)))
    p = norm(p) if dot(p, p) > 1e-9 else (0.0, 0.0, 1.0)
    return add(add(root, mul(u, a)), mul(p, h)), target


class Pose:
    """Where the feet and hands go and how the trunk moves, in the model's frame."""

    def __init__(self, body):
        b = body
        self.bob = 0.0          # trunk and head up (+) or down
        self.lean = 0.0         # trunk leans forward (degrees)
        self.twist = 0.0        # trunk turns left (+) about z (degrees)
        self.head_tilt = 0.0
        self.feet = [(0.0, b.hip_y + 0.1, 0.9 * b.s), (0.0, -b.hip_y - 0.1, 0.9 * b.s)]  # left, right
        self.feet_lift = [0.0, 0.0]
        self.hands = [(0.4 * b.s, b.shoulder_y + 0.7, 8.3 * b.s), (0.4 * b.s, -b.shoulder_y - 0.7, 8.3 * b.s)]
        self.grip = {}          # extra per-character values (weapon angles ...)


def trunk_frame(body, pose):
    """Rotation and origin of the trunk: twist about z, then lean about y at the waist."""
    m = mat_mul(rot_z(pose.twist), rot_y(pose.lean))
    return m


def trunk_point(body, pose, p):
    """A point given in the trunk's rest frame, moved with the trunk's lean, twist and bob."""
    m = trunk_frame(body, pose)
    waist = (0.0, 0.0, body.waist_z)
    q = sub(p, waist)
    q = (dot(m[0], q), dot(m[1], q), dot(m[2], q))
    return add(add(q, waist), (0.0, 0.0, pose.bob))


def build_body(body, pose, look):
    """Solids of a body dressed by `look` (a dict of paints and options)."""
    b = body
    out = []
    tp = lambda p: trunk_point(b, pose, p)  # noqa: E731
    tm = trunk_frame(b, pose)

    # legs
    legs_paint = look.get("legs", LEATHER)
    boots = look.get("boots", BOOT)
    for side, sign in ((0, 1), (1, -1)):
        hip = add((0.0, sign * b.hip_y, b.hip_z), (0.0, 0.0, pose.bob * 0.6))
        foot = pose.feet[side]
        ankle = add(foot, (0.0, 0.0, pose.feet_lift[side]))
        knee, ankle = limb(hip, ankle, b.thigh, b.shin, (1.0, sign * 0.15, 0.0))
        if not look.get("long_robe"):
            out.append(Cone(hip, knee, b.leg_r * 1.05, legs_paint, part=10 + side, rb=b.leg_r))
            out.append(Cone(knee, ankle, b.leg_r, boots if look.get("high_boots") else legs_paint,
                            part=10 + side, rb=b.leg_r * 0.9))
        else:
            out.append(Cone(knee, ankle, b.leg_r * 0.9, legs_paint, part=10 + side))
        toe = add(ankle, (1.3 * b.s, 0.0, -0.35 * b.s))
        out.append(Cone(add(ankle, (-0.2, 0, 0)), toe, 0.95 * b.s, boots, part=12 + side, rb=0.8 * b.s))

    # trunk
    torso = look.get("torso", LEATHER)
    out.append(Ellipsoid(tp((0.0, 0.0, b.chest_z)), (2.5 * b.s * b.girth, 3.1 * b.s * b.girth, 2.6 * b.s),
                         torso, part=1, axes=tm))
    out.append(Ellipsoid(tp((0.0, 0.0, b.waist_z + 0.3)), (2.2 * b.s * b.girth, 2.6 * b.s * b.girth, 2.2 * b.s),
                         look.get("belly", torso), part=1, axes=tm))
    if look.get("belt"):
        # over a skirt the belt must stand proud of the skirt's top
        bx = 2.55 * b.s if look.get("skirt") else 2.25 * b.s * b.girth
        by = 2.8 * b.s if look.get("skirt") else 2.7 * b.s * b.girth
        out.append(Ellipsoid(tp((0.0, 0.0, b.waist_z - 0.1)), (max(bx, 2.25 * b.s * b.girth), max(by, 2.7 * b.s * b.girth),
                                                              0.7 * b.s), look["belt"], part=1, axes=tm))
    if look.get("skirt"):
        # a skirt or robe: a cone from the waist to the hem
        hem_z = look.get("hem_z", 2.0 * b.s)
        hem_r = look.get("hem_r", 3.0 * b.s)
        hx, hr = pose.grip.get("hem", (0.0, 0.0))
        # a flat hem: the round end of the cone below the hem line is cut away
        bottom = hem_z + pose.bob * 0.3
        out.append(floored(Cone(tp((0.0, 0.0, b.waist_z + 0.2)), (hx, 0.0, bottom),
                                2.4 * b.s, look["skirt"], part=2, rb=hem_r + hr), bottom))
        if look.get("hem_trim"):
            out.append(floored(Ellipsoid((hx, 0.0, bottom), (hem_r + hr + 0.35, hem_r + hr + 0.35, 1.4),
                                         look["hem_trim"], part=2), bottom))

    # arms
    arms = look.get("arms", torso)
    hands = look.get("hands", SKIN)
    for side, sign in ((0, 1), (1, -1)):
        shoulder = tp((0.0, sign * b.shoulder_y, b.shoulder_z))
        hand = pose.hands[side]
        pole = pose.grip.get("elbow_pole", [(-0.6, sign * 0.8, -0.4), (-0.6, sign * 0.8, -0.4)])[side]
        elbow, hand = limb(shoulder, hand, b.upper_arm, b.forearm, pole)
        out.append(Cone(shoulder, elbow, b.arm_r * 1.1, arms, part=20 + side, rb=b.arm_r))
        out.append(Cone(elbow, hand, b.arm_r, look.get("sleeves", arms), part=20 + side, rb=b.arm_r * 0.9))
        out.append(Ellipsoid(hand, (0.95 * b.s, 0.95 * b.s, 0.95 * b.s), hands, part=20 + side))
        if look.get("pauldrons"):
            out.append(Ellipsoid(shoulder, (1.5 * b.s, 1.5 * b.s, 1.3 * b.s), look["pauldrons"], part=1))

    # head
    head_c = tp((0.25 * b.s, 0.0, b.head_z))
    hm = mat_mul(tm, rot_y(pose.head_tilt))
    r = b.head_r
    out.append(Ellipsoid(head_c, (r * 0.93, r * 0.95, r * 0.92), look.get("face", SKIN), part=3, axes=hm))
    out.append(Ellipsoid(tp((0.0, 0.0, b.neck_z)), (1.1 * b.s, 1.2 * b.s, 1.0 * b.s), look.get("face", SKIN), part=3))

    def head_point(x, y, z):
        return add(head_c, (dot(hm[0], (x, y, z)), dot(hm[1], (x, y, z)), dot(hm[2], (x, y, z))))

    if look.get("eyes", True):
        for sign in (1, -1):
            p = head_point(r * 0.83, sign * r * 0.38, -r * 0.05)
            out.append(Mark(p, look.get("eye_key", EYE), normal=norm(sub(p, head_c)), part=3))
    return out, head_c, hm


def head_point(head_c, hm, x, y, z):
    return add(head_c, (dot(hm[0], (x, y, z)), dot(hm[1], (x, y, z)), dot(hm[2], (x, y, z))))


# ---------------------------------------------------------------------------------------
# Poses

def stand(body, frame):
    """Idle: frame 1 takes a breath (trunk and head one pixel down, hands in)."""
    p = Pose(body)
    if frame == 1:
        p.bob = -0.7
        p.hands = [add(h, (0.0, 0.0, -0.4)) for h in p.hands]
    return p


def walk(body, frame, stride=2.6, arm_swing=2.2):
    """Moving: 0 and 2 legs passing (trunk up), 1 left foot forward, 3 right foot forward."""
    b = body
    p = Pose(b)
    phase = [0.0, 1.0, 0.0, -1.0][frame]
    lift = [1, 0, 1, 0][frame]
    p.bob = 0.6 if lift else -0.2
    # the passing leg lifts; which one alternates
    front = stride * phase
    p.feet = [(front, b.hip_y + 0.1, 0.9 * b.s), (-front, -b.hip_y - 0.1, 0.9 * b.s)]
    if frame == 0:
        p.feet_lift = [1.4 * b.s, 0.0]
        p.feet[0] = (0.4, p.feet[0][1], p.feet[0][2])
        p.feet[1] = (-0.5, p.feet[1][1], p.feet[1][2])
    elif frame == 2:
        p.feet_lift = [0.0, 1.4 * b.s]
        p.feet[1] = (0.4, p.feet[1][1], p.feet[1][2])
        p.feet[0] = (-0.5, p.feet[0][1], p.feet[0][2])
    p.grip["hem"] = (0.5, 0.5) if phase else (0.0, 0.0)
    swing = arm_swing * phase
    p.hands = [(0.3 - swing, b.shoulder_y + 0.6, 8.4 * b.s + p.bob), (0.3 + swing, -b.shoulder_y - 0.6, 8.4 * b.s + p.bob)]
    p.lean = 4.0
    return p
