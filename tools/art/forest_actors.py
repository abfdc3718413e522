"""The forest's actors: its monsters (levels 3 to 6) and the people of the woodcutters' clearing.

Modelled like the village's (actors.py): solids posed per action frame (figures.py), turned to
the eight facings and ray-cast (solid.py). The bandits, the shade and the ashen captain are
jointed bodies; the spiders have their own eight-legged model; the timber wolf is the village
wolf in brown fur.
"""

import math

import actors
from actors import ATTACKING, IDLE, MOVING, bow, cape, spear
from common_sheets import save_actor_sheets
from figures import (BOOT, DARK_LEATHER, DARK_STEEL, GREY, HAIR_BROWN, LEATHER, MOSS, SKIN, STEEL, WOOD, Body, Pose,
                     build_body, head_point, stand, trunk_point, walk)
from solid import Cone, Ellipsoid, Line, Mark, Paint, add, lerp, mul, norm, rot_y, scaled, sub

# ---------------------------------------------------------------------------------------
# spiders

SPIDER_BODY = Paint(["K", "k", "m"])
SPIDER_BELLY = Paint(["K", "k", "m"])
SPIDER_LEGS = Paint(["K", "r", "R", "o"])
BROOD_BODY = Paint(["n", "p", "P"])
BROOD_BELLY = Paint(["K", "p", "P", "q"])
BROOD_LEGS = Paint(["K", "n", "p"])


def _spider(action, frame, body, belly, legs, mark, eye, size):
    lunge, rear, bob = 0.0, 0.0, 0.0
    if action == MOVING:
        bob = [0.3, 0.0, 0.3, 0.0][frame]
    if action == IDLE:
        bob = 0.2 * frame
    if action == ATTACKING:
        lunge, rear = [(-0.6, 1.4), (1.8, 2.4), (0.8, 0.6)][frame]
    out = []
    z = 3.2 + bob
    abdomen = (-2.6 + lunge * 0.3, 0.0, z + 0.9)
    thorax = (1.0 + lunge, 0.0, z + 0.2 + rear * 0.5)
    out.append(Ellipsoid(abdomen, (3.6, 3.0, 2.7), belly, part=1))
    out.append(Ellipsoid(thorax, (2.0, 1.9, 1.5), body, part=2, axes=rot_y(-rear * 8)))
    # the pattern on the abdomen: an hourglass of light marks
    for (dx, dy, dz) in ((-1.2, 0.0, 2.55), (-2.2, 0.6, 2.6), (-2.2, -0.6, 2.6), (-3.3, 0.0, 2.4), (-0.6, 0.0, 2.3)):
        out.append(Mark(add(abdomen, (dx + 2.6, dy, dz - 0.9 + 0.9)), mark, normal=(0.0, 0.0, 1.0), part=1))
    # fangs and a cluster of eyes
    head = add(thorax, (1.7, 0.0, 0.1 + rear * 0.2))
    for sgn in (1, -1):
        out.append(Cone(add(head, (0.0, sgn * 0.5, -0.3)), add(head, (0.9 + lunge * 0.2, sgn * 0.3, -1.4)), 0.45,
                        Paint(["K", "r"]), part=3, rb=0.2))
        for (ey, ez) in ((0.45, 0.7), (0.9, 0.4)):
            q = add(head, (-0.1, sgn * ey, ez))
            out.append(Mark(q, eye, normal=norm((0.8, sgn * 0.4, 0.5)), part=2))
    # eight legs: each a knee up high and a foot out wide, stepping in two sets of four
    for k in range(4):
        for sgn in (1, -1):
            phase = (k + (0 if sgn > 0 else 1)) % 2
            step, lift = 0.0, 0.0
            if action == MOVING:
                s = [1.0, 0.0, -1.0, 0.0][frame]
                step = (1.0 if phase else -1.0) * s
                lift = 0.9 if (frame in (1, 3) and phase == (frame // 2)) else 0.0
            a = math.radians(40 + k * 33) + step * 0.22
            root = add(thorax, (0.4 - k * 0.5, sgn * 1.1, -0.1))
            out_dir = (math.cos(a), sgn * math.sin(a), 0.0)
            knee = add(root, (out_dir[0] * 3.0, out_dir[1] * 3.0, 2.9))
            foot = (root[0] + out_dir[0] * 7.0, root[1] + out_dir[1] * 6.6, 0.3 + lift)
            if action == ATTACKING and k == 0:
                knee = add(root, (2.6, sgn * 1.6, 3.4 + rear))
                foot = add(root, (4.6, sgn * 2.2, 2.4 + rear))   # front legs raised
            out.append(Cone(root, knee, 0.75, legs, part=10 + k, rb=0.6))
            out.append(Cone(knee, foot, 0.6, legs, part=10 + k, rb=0.3))
    return scaled(out, size)


def spider(action, frame):
    return _spider(action, frame, SPIDER_BODY, SPIDER_BELLY, SPIDER_LEGS, "Y", "E", 1.15)


def broodmother(action, frame):
    return _spider(action, frame, BROOD_BODY, BROOD_BELLY, BROOD_LEGS, "L", "L", 1.4)


# ---------------------------------------------------------------------------------------
# the timber wolf: the village wolf in brown fur with a dark saddle

TIMBER_FUR = Paint(["r", "R", "o", "O"])
TIMBER_PALE = Paint(["R", "o", "O"])


def timber_wolf(action, frame):
    saved = actors.WOLF_FUR, actors.WOLF_PALE
    actors.WOLF_FUR, actors.WOLF_PALE = TIMBER_FUR, TIMBER_PALE
    try:
        parts = actors.wolf(action, frame)
    finally:
        actors.WOLF_FUR, actors.WOLF_PALE = saved
    # the dark saddle along the back
    for k in range(4):
        parts.append(Mark(mul((-2.8 + k * 1.3, 0.0, 8.6 - abs(k - 1.5) * 0.2), actors.WOLF_SCALE), "r",
                          normal=(0.0, 0.0, 1.0), part=1))
    return parts


# ---------------------------------------------------------------------------------------
# bandits

BANDIT_BODY = Body(girth=1.02)
HOOD_RED = Paint(["d", "e", "E"])
HOOD_BROWN = Paint(["r", "R", "o"])


def cleaver(hand, direction, length=5.2):
    d = norm(direction)
    tip = add(hand, mul(d, length))
    return [Line(add(hand, mul(d, 0.8)), tip, ["M", "w", "w"], part=40),
            Line(add(add(hand, mul(d, 1.2)), (0.0, 0.0, -0.6)), add(tip, (0.0, 0.0, -0.6)), ["m", "M"], part=40),
            Ellipsoid(add(hand, mul(d, -0.4)), (0.5, 0.5, 0.5), WOOD, part=40)]


def _hood(parts, head_c, hm, r, paint, mask=None):
    parts.append(Ellipsoid(head_point(head_c, hm, -0.9, 0, 0.4), (r * 0.98, r * 1.08, r * 1.02), paint, part=4,
                           axes=hm))
    parts.append(Cone(head_point(head_c, hm, -r * 0.3, 0, r * 0.8), head_point(head_c, hm, -r * 1.35, 0, r * 0.6),
                      1.4, paint, part=4, rb=0.5))
    if mask:
        parts.append(Ellipsoid(head_point(head_c, hm, r * 0.42, 0, -r * 0.45), (r * 0.6, r * 0.86, r * 0.4), mask,
                               part=7, axes=hm))


def bandit(action, frame):
    b = BANDIT_BODY
    look = {"torso": LEATHER, "arms": DARK_LEATHER, "sleeves": SKIN, "legs": Paint(["K", "k", "m"]),
            "boots": BOOT, "belt": DARK_LEATHER, "face": SKIN}
    blade = (0.6, -0.2, 0.8)
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (1.6, -3.8, 8.8 + p.bob * 0.5)
        blade = (0.8, -0.3, 0.5)
    elif action == MOVING:
        p = walk(b, frame, stride=2.6, arm_swing=1.6)
        p.hands[1] = (1.4 + [0, 0.6, 0, -0.6][frame], -3.8, 9.0 + p.bob)
        blade = (0.7, -0.3, 0.6)
    else:
        p = Pose(b)
        p.feet = [(1.6, b.hip_y + 0.3, 0.9), (-1.2, -b.hip_y - 0.2, 0.9)]
        if frame == 0:
            p.twist, p.lean = -15, -4
            p.hands[1] = (-0.4, -3.0, 14.0)
            blade = (-0.5, -0.2, 0.9)
        elif frame == 1:
            p.twist, p.lean = 8, 12
            p.hands[1] = (4.2, -1.2, 11.0)
            blade = (1.0, 0.4, -0.2)
        else:
            p.twist, p.lean = 20, 14
            p.hands[1] = (3.4, 1.0, 7.8)
            blade = (0.5, 0.8, -0.6)
    p.hands[0] = (1.2, 3.6, 8.6 + p.bob * 0.4) if action != ATTACKING else (1.4, 3.4, 10.0)
    parts, head_c, hm = build_body(b, p, look)
    _hood(parts, head_c, hm, b.head_r, HOOD_RED, mask=Paint(["K", "k"]))
    parts += cape(b, p, Paint(["r", "R"]), width=3.2, bottom=6.0)
    parts += cleaver(p.hands[1], blade)
    parts.append(Mark(trunk_point(b, p, (2.3, 0, b.waist_z - 0.4)), "M", normal=(1, 0, 0)))
    return parts


ARCHER_BODY = Body(girth=0.96)


def archer(action, frame):
    b = ARCHER_BODY
    look = {"torso": Paint(["r", "R", "o"]), "arms": LEATHER, "sleeves": LEATHER, "legs": Paint(["K", "k", "m"]),
            "boots": BOOT, "high_boots": True, "belt": DARK_LEATHER}
    draw, arrow = 0.0, None
    if action == IDLE:
        p = stand(b, frame)
        p.hands[0] = (1.0, 4.4, 9.2 + p.bob * 0.5)
        bow_up, bow_fwd = (0.05, 0.2, 1.0), (1.0, 0.0, 0.0)
    elif action == MOVING:
        p = walk(b, frame, stride=2.6)
        p.hands[0] = (1.0 - [0, 0.8, 0, -0.8][frame], 4.4, 9.4 + p.bob)
        bow_up, bow_fwd = (0.25, 0.2, 1.0), (1.0, 0.0, 0.0)
    else:
        p = Pose(b)
        p.feet = [(1.4, b.hip_y + 0.5, 0.9), (-1.4, -b.hip_y - 0.4, 0.9)]
        p.hands[0] = (5.0, 0.6, 12.2)
        bow_up, bow_fwd = (0.0, 0.12, 1.0), (1.0, 0.0, 0.0)
        p.hands[1] = [(2.6, -0.8, 12.0), (0.8, -1.0, 12.4), (-0.4, -2.8, 11.8)][frame]
        draw, arrow = [(2.0, True), (3.6, True), (0.0, False)][frame]
        p.grip["elbow_pole"] = [(0.0, 1.0, -0.3), (-0.5, -1.0, 0.2)]
    parts, head_c, hm = build_body(b, p, look)
    _hood(parts, head_c, hm, b.head_r, HOOD_BROWN, mask=Paint(["d", "e"]))
    q0 = trunk_point(b, p, (-2.7, 1.0, 8.8))
    q1 = trunk_point(b, p, (-2.9, -1.3, 14.2))
    parts.append(Cone(q0, q1, 0.9, WOOD, part=8))
    parts.append(Ellipsoid(add(q1, (-0.1, 0.0, 0.8)), (0.5, 0.5, 0.6), Paint(["K", "k", "m"]), part=8))
    limbs, nock = bow(p.hands[0], bow_up, bow_fwd, height=5.6, drawn=draw)
    parts += limbs
    if arrow:
        parts.append(Line(nock, add(p.hands[0], (2.0, 0, 0.0)), ["o", "o", "w"], part=49, tip="W"))
    return parts


# ---------------------------------------------------------------------------------------
# the shade of the shrine: a hooded wraith that floats, tattered below the waist

SHADE_BODY = Body(girth=0.95)
SHADE_CLOTH = Paint(["n", "N", "b", "B"])
SHADE_HOOD = Paint(["N", "b", "B", "c"])
SHADE_PALE = Paint(["B", "c", "C"])


def shade(action, frame):
    b = SHADE_BODY
    look = {"torso": SHADE_CLOTH, "arms": SHADE_CLOTH, "legs": SHADE_CLOTH, "boots": SHADE_CLOTH,
            "hands": SHADE_PALE, "face": Paint(["K", "n"]), "eye_key": "T", "skirt": SHADE_CLOTH,
            "hem_z": 2.2, "hem_r": 3.4, "long_robe": True}
    float_z = [1.2, 1.8][frame % 2] if action != ATTACKING else 1.4
    if action == MOVING:
        float_z = [1.2, 1.6, 2.0, 1.6][frame]
    p = stand(b, frame % 2) if action != ATTACKING else Pose(b)
    p.bob += float_z
    p.feet = [(0.0, b.hip_y, 0.9 + float_z), (0.0, -b.hip_y, 0.9 + float_z)]
    if action == MOVING:
        p.lean = 14
        p.hands = [(1.6, 3.6, 8.6 + float_z), (1.6, -3.6, 8.6 + float_z)]
    elif action == ATTACKING:
        reach = [1.0, 5.0, 3.0][frame]
        p.lean = [0, 16, 10][frame]
        p.hands = [(reach, 2.4, 11.0 + float_z), (reach, -2.4, 11.6 + float_z)]
    else:
        # arms held out before it, reaching
        p.hands = [(3.6, 2.2, 10.0 + float_z + 0.3 * frame), (3.6, -2.2, 10.0 + float_z + 0.3 * frame)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    _hood(parts, head_c, hm, r, SHADE_HOOD)
    # the face is a dark hollow under the hood, lit only by the eyes
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.35, 0, -r * 0.1), (r * 0.7, r * 0.72, r * 0.7),
                           Paint(["X", "K"]), part=3, axes=hm))
    for sgn in (1, -1):
        q = head_point(head_c, hm, r * 1.02, sgn * r * 0.3, -r * 0.05)
        parts.append(Mark(q, "T", normal=norm(sub(q, head_c)), part=3))
    # ragged strips trailing below the hem
    for k in range(5):
        a = math.radians(120 + k * 30)
        top = (math.cos(a) * 2.6, math.sin(a) * 2.6, 2.6 + float_z)
        sway = 0.6 * math.sin(frame * 1.6 + k)
        parts.append(Cone(top, add(top, (-0.8 + sway, 0.0, -2.6)), 0.6, SHADE_CLOTH, part=2, rb=0.2))
    if action == ATTACKING and frame == 1:
        for k in range(3):
            s = (7.0, -1.5 + k * 1.5, 12.0 + float_z)
            parts.append(Line(s, add(s, (0.01, 0.01, 0.01)), ["T"], part=50, tip="W"))
    return parts


# ---------------------------------------------------------------------------------------
# the ashen captain: grey plate, a cloak of ash, a great blade; the forest's last guard

ASHEN_BODY = Body(scale=1.08, girth=1.12)
ASH_PLATE = Paint(["K", "k", "m", "M"], gloss=True)
ASH_CLOAK = Paint(["k", "m", "M"])


def greatsword(hand, direction, length=10.5):
    d = norm(direction)
    side = norm((-d[1], d[0], 0.0)) if abs(d[2]) < 0.95 else (0.0, 1.0, 0.0)
    tip = add(hand, mul(d, length))
    base = add(hand, mul(d, 1.4))
    return [Line(add(base, mul(side, -2.0)), add(base, mul(side, 2.0)), ["k"], part=40),
            Line(add(base, mul(d, 0.6)), tip, ["M", "w", "W"], part=40),
            Line(add(add(base, mul(d, 0.6)), mul(side, 0.4)), add(tip, mul(side, 0.3)), ["m"], part=40),
            Ellipsoid(add(hand, mul(d, -0.7)), (0.6, 0.6, 0.6), Paint(["d", "e"]), part=40)]


def ashen(action, frame):
    b = ASHEN_BODY
    look = {"torso": ASH_PLATE, "arms": ASH_PLATE, "legs": ASH_PLATE, "boots": DARK_STEEL,
            "hands": DARK_STEEL, "belt": Paint(["d", "e"]), "pauldrons": ASH_PLATE, "eyes": False}
    blade = (0.3, -0.1, 1.0)
    if action == IDLE:
        p = stand(b, frame)
        # both hands on the hilt, the blade upright before him
        p.hands = [(2.6, -0.4, 9.4 + p.bob * 0.5), (2.6, -1.4, 9.8 + p.bob * 0.5)]
        blade = (0.25, -0.05, 1.0)
    elif action == MOVING:
        p = walk(b, frame, stride=2.4, arm_swing=0.6)
        p.hands = [(2.0, 0.8, 9.6 + p.bob), (2.0, -0.8, 10.0 + p.bob)]
        blade = (0.4, -0.5, 0.9)
    else:
        p = Pose(b)
        p.feet = [(1.8, b.hip_y + 0.3, 0.9), (-1.3, -b.hip_y - 0.2, 0.9)]
        if frame == 0:
            p.twist, p.lean = -25, -6
            p.hands = [(-0.6, -1.6, 15.0), (-0.4, -2.6, 14.6)]
            blade = (-0.8, -0.1, 0.6)
        elif frame == 1:
            p.twist, p.lean = 5, 14
            p.hands = [(4.6, -0.6, 11.0), (4.2, -1.6, 11.2)]
            blade = (1.0, 0.3, 0.2)
        else:
            p.twist, p.lean = 25, 16
            p.hands = [(3.6, 1.6, 7.6), (3.4, 0.6, 7.8)]
            blade = (0.5, 0.8, -0.5)
        p.grip["elbow_pole"] = [(-0.3, 1.0, -0.5), (-0.3, -1.0, -0.5)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_c, (r * 1.04, r * 1.02, r * 1.0), ASH_PLATE, part=3, axes=hm))
    for k, key in ((-1.2, "K"), (-0.4, "Y"), (0.4, "Y"), (1.2, "K")):
        q = head_point(head_c, hm, r * 0.99, k * r * 0.26, -r * 0.1)
        parts.append(Mark(q, key, normal=norm(sub(q, head_c)), part=3))
    # two swept horns of blackened iron
    for sgn in (1, -1):
        root = head_point(head_c, hm, -0.2, sgn * r * 0.8, r * 0.5)
        tip = head_point(head_c, hm, -1.6, sgn * (r + 1.4), r * 1.5)
        parts.append(Cone(root, tip, 0.8, Paint(["K", "k"]), part=6, rb=0.2))
    parts += cape(b, p, ASH_CLOAK, width=3.8, bottom=2.6, flare=0.8)
    parts += greatsword(lerp(p.hands[0], p.hands[1], 0.5), blade)
    return parts


# ---------------------------------------------------------------------------------------
# villagers of the clearing (idle and moving)

REEVE_BODY = Body(scale=0.96, girth=0.98)
SHAWL = Paint(["g", "G", "h"])
SKIRT_BROWN = Paint(["r", "R", "o"])
HAIR_GREY = Paint(["m", "M", "w"])


def reeve(action, frame):
    b = REEVE_BODY
    look = {"torso": Paint(["R", "o", "O"]), "arms": SHAWL, "sleeves": Paint(["R", "o"]), "legs": SKIRT_BROWN,
            "boots": BOOT, "belt": LEATHER, "skirt": SKIRT_BROWN, "hem_z": 0.3, "hem_r": 3.0, "long_robe": True}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=1.8, arm_swing=0.8)
    p.hands[1] = (1.8 + ([0, 0.5, 0, -0.4][frame] if action == MOVING else 0.0), -3.8, 9.6 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.8, 0, 0.5), (r * 0.92, r * 1.0, r * 0.82), HAIR_GREY, part=4,
                           axes=hm))
    nape = head_point(head_c, hm, -r * 0.9, 0, -r * 0.3)
    tail = trunk_point(b, p, (-2.5, 0.3, 9.4))
    parts.append(Cone(nape, tail, 0.8, HAIR_GREY, part=4, rb=0.6))
    # the shawl over the shoulders, knotted in front
    parts.append(Ellipsoid(trunk_point(b, p, (0.0, 0.0, b.chest_z + 0.6)), (2.9, 3.7, 1.7), SHAWL, part=9))
    parts.append(Mark(trunk_point(b, p, (2.8, 0, b.chest_z - 0.3)), "Y", normal=(1, 0, 0)))
    foot = add(p.hands[1], (0.5, -0.2, -p.hands[1][2] + 0.3))
    parts.append(Line(add(p.hands[1], (0.0, 0, 3.6)), foot, ["o", "R"], part=45))
    return parts


HUNTER_BODY = Body(girth=1.0)


def hunter(action, frame):
    b = HUNTER_BODY
    look = {"torso": MOSS, "arms": LEATHER, "sleeves": LEATHER, "legs": Paint(["r", "R"]), "boots": BOOT,
            "high_boots": True, "belt": DARK_LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.6, arm_swing=1.8)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    _hood(parts, head_c, hm, r, Paint(["G", "h", "H"]))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, -r * 0.7), (r * 0.5, r * 0.7, r * 0.5), HAIR_BROWN,
                           part=7, axes=hm))
    # the unstrung bow slung across the back
    limbs, _ = bow(trunk_point(b, p, (-2.9, 0.0, 10.6)), (0.0, 0.55, 1.0), (-1.0, 0.0, 0.0), height=6.0, bend=0.6)
    parts += limbs
    parts.append(Ellipsoid(trunk_point(b, p, (0.2, 3.1, 7.2)), (1.1, 0.7, 1.4), Paint(["r", "R", "o"]), part=9))
    return parts


WOODCUTTER_BODY = Body(scale=1.04, girth=1.15)
CHECKS = Paint(["d", "e", "E"])


def axe(hand, direction, length=6.5):
    d = norm(direction)
    head = add(hand, mul(d, length))
    side = norm((-d[1], d[0], 0.0)) if abs(d[2]) < 0.95 else (1.0, 0.0, 0.0)
    return [Line(add(hand, mul(d, -1.4)), head, ["R", "o"], part=40),
            Ellipsoid(add(head, mul(side, 1.0)), (0.7, 0.7, 0.7), STEEL, part=40),
            Line(add(head, mul(d, -0.8)), add(add(head, mul(side, 2.2)), mul(d, -1.2)), ["M", "w"], part=40),
            Line(add(head, mul(d, 0.6)), add(add(head, mul(side, 2.2)), mul(d, 0.9)), ["M", "w"], part=40)]


def woodcutter(action, frame):
    b = WOODCUTTER_BODY
    look = {"torso": CHECKS, "arms": CHECKS, "sleeves": SKIN, "legs": Paint(["N", "b"]), "boots": BOOT,
            "belt": DARK_LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.2, arm_swing=1.0)
    # the axe over the right shoulder
    p.hands[1] = (1.6, -3.2, 12.2 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    beard = Paint(["r", "R", "o"])
    parts.append(Ellipsoid(head_point(head_c, hm, -0.6, 0, 0.5), (r * 0.95, r * 1.0, r * 0.8), beard, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, -r * 0.7), (r * 0.6, r * 0.8, r * 0.75), beard,
                           part=7, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.8), (r * 0.85, r * 0.9, r * 0.3),
                           Paint(["K", "k", "m"]), part=4, axes=hm))
    parts += axe(p.hands[1], (-0.7, 0.0, 0.7))
    return parts


HERMIT_BODY = Body(scale=0.95, girth=0.95)
ROBE_PALE = Paint(["M", "w", "W"])


def hermit(action, frame):
    b = HERMIT_BODY
    look = {"torso": ROBE_PALE, "arms": ROBE_PALE, "legs": ROBE_PALE, "boots": Paint(["r", "R"]),
            "belt": Paint(["t", "T"]), "skirt": ROBE_PALE, "hem_z": 0.3, "hem_r": 3.0, "long_robe": True,
            "face": Paint(["o", "s"])}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=1.6, arm_swing=0.6)
    p.lean += 4
    p.hands[1] = (2.8, -2.6, 9.0 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    _hood(parts, head_c, hm, b.head_r, ROBE_PALE)
    # a little lantern held out before her
    lamp = add(p.hands[1], (0.3, 0.0, -1.6))
    parts.append(Line(p.hands[1], lamp, ["k"], part=46))
    parts.append(Ellipsoid(lamp, (0.9, 0.9, 1.1), Paint(["y", "Y", "L"]), part=46))
    parts.append(Mark(add(lamp, (0.9, 0.0, 0.0)), "W", normal=(1, 0, 0), part=46))
    return parts


PEDLAR_BODY = Body(scale=0.98, girth=1.1)


def pedlar(action, frame):
    b = PEDLAR_BODY
    look = {"torso": Paint(["p", "P"]), "arms": Paint(["p", "P"]), "sleeves": Paint(["p", "P"]),
            "legs": Paint(["r", "R"]), "boots": BOOT, "belt": LEATHER}
    if action == IDLE:
        p = stand(b, frame)
        p.hands = [(2.6, 1.2 - 0.3 * frame, 9.2), (2.6, -1.2 + 0.3 * frame, 9.2)]
        p.grip["elbow_pole"] = [(-0.3, 1.0, -0.5), (-0.3, -1.0, -0.5)]
    else:
        p = walk(b, frame, stride=2.0, arm_swing=1.4)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # a wide felt hat with a feather, and the great pack on his back
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.7), (r * 1.45, r * 1.45, r * 0.16),
                           Paint(["r", "R", "o"]), part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, r * 0.95), (r * 0.75, r * 0.8, r * 0.45),
                           Paint(["r", "R", "o"]), part=4, axes=hm))
    parts.append(Line(head_point(head_c, hm, -0.6, r * 0.6, r * 1.0), head_point(head_c, hm, -2.6, r * 0.9, r * 2.0),
                      ["E"], part=4))
    parts.append(Ellipsoid(trunk_point(b, p, (-3.6, 0.0, 11.2)), (1.8, 2.8, 3.4), Paint(["R", "o", "O"]), part=9))
    parts.append(Ellipsoid(trunk_point(b, p, (-3.9, 0.0, 14.8)), (1.4, 2.2, 0.9), Paint(["N", "b"]), part=9))
    return parts


WARDEN_BODY = Body(scale=1.04, girth=1.05)


def warden(action, frame):
    b = WARDEN_BODY
    look = {"torso": LEATHER, "arms": GREY, "sleeves": LEATHER, "hands": DARK_LEATHER, "legs": Paint(["r", "R"]),
            "boots": DARK_LEATHER, "high_boots": True, "belt": DARK_LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.4, arm_swing=1.0)
    p.hands[1] = (1.4 + ([0, 0.5, 0, -0.5][frame] if action == MOVING else 0), -4.2, 10.2 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.45), (r * 0.98, r * 1.0, r * 0.7), LEATHER, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, -r * 0.7), (r * 0.45, r * 0.65, r * 0.45),
                           Paint(["M", "w"]), part=7, axes=hm))
    parts += cape(b, p, GREY, width=3.6, bottom=3.2)
    parts.append(Ellipsoid(trunk_point(b, p, (0.6, 0.0, b.neck_z - 0.4)), (1.9, 3.0, 1.0), GREY, part=7))
    parts += spear(p.hands[1], (0.05, -0.1, 1.0), below=8.5, above=9.5)
    return parts


CHILD_BODY = Body(scale=0.8, head=4.4)


def charcoal(action, frame):
    b = CHILD_BODY
    look = {"torso": Paint(["K", "k", "m"]), "arms": Paint(["K", "k", "m"]), "sleeves": SKIN, "legs": Paint(["r", "R"]),
            "boots": DARK_LEATHER, "belt": LEATHER}
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (1.8, -3.0, 8.0 + 0.5 * frame)
    else:
        p = walk(b, frame, stride=2.0, arm_swing=2.0)
        p.bob *= 1.6
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, 0.3), (r * 0.95, r * 0.99, r * 0.85), HAIR_BROWN,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.1, 0, r * 0.72), (r * 0.9, r * 0.94, r * 0.4),
                           Paint(["N", "b", "B"]), part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.5, 0, r * 0.55), (r * 0.45, r * 0.7, r * 0.12),
                           Paint(["N", "b"]), part=4, axes=hm))
    for k in (-1, 1):
        q = head_point(head_c, hm, r * 0.88, k * 0.8, -r * 0.3)
        parts.append(Mark(q, "k", normal=norm(sub(q, head_c)), part=3))   # soot on the cheeks
    return parts


# ---------------------------------------------------------------------------------------
# sheets

ACTORS = {
    "spider": (spider, (IDLE, MOVING, ATTACKING)),
    "timber-wolf": (timber_wolf, (IDLE, MOVING, ATTACKING)),
    "bandit": (bandit, (IDLE, MOVING, ATTACKING)),
    "archer": (archer, (IDLE, MOVING, ATTACKING)),
    "shade": (shade, (IDLE, MOVING, ATTACKING)),
    "broodmother": (broodmother, (IDLE, MOVING, ATTACKING)),
    "ashen": (ashen, (IDLE, MOVING, ATTACKING)),
    "reeve": (reeve, (IDLE, MOVING)),
    "hunter": (hunter, (IDLE, MOVING)),
    "woodcutter": (woodcutter, (IDLE, MOVING)),
    "hermit": (hermit, (IDLE, MOVING)),
    "pedlar": (pedlar, (IDLE, MOVING)),
    "warden": (warden, (IDLE, MOVING)),
    "charcoal": (charcoal, (IDLE, MOVING)),
}

# Low creatures are seen from higher up and drawn wider, like the village's rat and wolf:
# (elevation, feet row, widening seen from the side, extra widening seen head-on).
CAMERA = {"spider": (52.0, 19.6, 1.1, 0.2), "broodmother": (52.0, 19.8, 1.05, 0.15),
          "timber-wolf": (46.0, 20.8, 1.25, 0.55)}


def build_all(art_dir):
    save_actor_sheets(ACTORS, CAMERA, art_dir)
