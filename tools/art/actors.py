"""The actors of the sprite sheets: the four heroes, the villagers and the monsters.

Each actor is a function from (action, frame) to the solids of its model (see figures.py and
solid.py); `sheet_rows` turns the model to the eight facings and lays the frames out as the
game reads a sheet: all facings of animation frame 0, then all facings of frame 1, and so on,
facing 0 east and counter-clockwise from there (1 north-east, 2 north, ... 6 south, 7 south-east).

The heroes keep the silhouettes of the title pictures (heroes.py): the Warrior in plate with a
red plume and cape, sword and blue shield with a gold chevron; the Rogue in a green hood and
red scarf with a dagger in each hand; the Huntress with a golden braid, green tunic, quiver
and longbow; the Enchantress in a violet robe with copper hair and a staff with a glowing orb.
"""

import math

from figures import (BOOT, DARK_LEATHER, DARK_STEEL, FOREST, GOLD, GREY, HAIR_BROWN, HAIR_COPPER,
                     HAIR_GOLD, IRON, LEATHER, MOSS, NAVY, ORB, RED, SKIN, STEEL, STRAW, VIOLET, WOOD,
                     Body, Pose, build_body, head_point, limb, stand, trunk_point, walk)
from solid import (Box, Cone, Ellipsoid, Line, Mark, Paint, add, lerp, mat_mul, mul, norm, render,
                   rot_y, rot_z, scaled, sub, turn, widened)

IDLE, MOVING, ATTACKING = "idle", "moving", "attacking"
FRAMES = {IDLE: 2, MOVING: 4, ATTACKING: 3}
FACINGS = 8


def facing_angle(d, facings=FACINGS):
    return d * 360.0 / facings


# ---------------------------------------------------------------------------------------
# things carried

def sword(hand, direction, length=8.0, blade="w", edge="W"):
    d = norm(direction)
    side = norm((-d[1], d[0], 0.0)) if abs(d[2]) < 0.95 else (0.0, 1.0, 0.0)
    tip = add(hand, mul(d, length))
    base = add(hand, mul(d, 1.3))
    return [
        Line(add(base, mul(side, -1.6)), add(base, mul(side, 1.6)), ["Y"], part=40),
        Line(add(base, mul(d, 0.6)), tip, [blade, blade, edge], part=40),
        Ellipsoid(add(hand, mul(d, -0.6)), (0.6, 0.6, 0.6), GOLD, part=40),
    ]


def dagger(hand, direction, length=3.6):
    d = norm(direction)
    tip = add(hand, mul(d, length + 0.8))
    return [
        Line(add(hand, mul(d, 0.9)), tip, ["w", "W"], part=41),
        Ellipsoid(add(hand, mul(d, 0.5)), (0.45, 0.45, 0.45), GOLD, part=41),
    ]


SHIELD_FACE = Paint(["b", "B", "B"])
SHIELD_RIM = Paint(["y", "Y", "Y"])


def kite_shield(centre, facing_deg, face=SHIELD_FACE, rim=SHIELD_RIM, scale=1.0, chevron=True):
    """A tall shield whose face looks along facing_deg (model frame) and a little upward."""
    axes = mat_mul(rot_z(facing_deg), rot_y(-8))
    n = (axes[0][0], axes[1][0], axes[2][0])
    out = [
        Ellipsoid(centre, (0.45, 2.9 * scale, 3.7 * scale), rim, part=42, axes=axes),
        Ellipsoid(add(centre, mul(n, 0.3)), (0.45, 2.35 * scale, 3.1 * scale), face, part=42, axes=axes),
    ]
    if chevron:
        up = (axes[0][2], axes[1][2], axes[2][2])
        side = (axes[0][1], axes[1][1], axes[2][1])
        front = add(centre, mul(n, 0.75))
        # the gold chevron, pointing up as on the Warrior's shield in the title pictures
        for k in (-2, -1, 0, 1, 2):
            p = add(add(front, mul(side, k * 0.85)), mul(up, 0.3 - (2 - abs(k)) * -0.75 - 1.2))
            out.append(Mark(p, "L" if k <= 0 else "Y", normal=n, part=42))
    return out


def bow(grip, up, forward, height=6.2, bend=1.6, drawn=0.0):
    """A longbow held at grip: limbs along up, bellying along forward; the string is pulled
    back by `drawn` pixels at its middle."""
    u, f = norm(up), norm(forward)
    pts = []
    n = 8
    for k in range(n + 1):
        s = -1.0 + 2.0 * k / n
        pts.append(add(add(grip, mul(u, s * height)), mul(f, bend * (1 - s * s) - 0.3)))
    out = []
    back = mul(f, -0.75)
    for k in range(n):
        out.append(Line(pts[k], pts[k + 1], ["O" if k < n // 2 else "o"], part=43))
        if 0 < k < n - 1:
            out.append(Line(add(pts[k], back), add(pts[k + 1], back), ["R"], part=43))
    top, bottom = pts[0], pts[-1]
    mid = add(lerp(top, bottom, 0.5), mul(f, -0.3 - drawn))
    out.append(Line(top, mid, ["c"], part=44))
    out.append(Line(mid, bottom, ["c"], part=44))
    return out, mid


def staff(hand, up, below=8.0, above=10.2, orb_r=1.35, glow=False):
    u = norm(up)
    top = add(hand, mul(u, above))
    out = [Line(add(hand, mul(u, -below)), top, ["R", "o"], part=45)]
    out.append(Ellipsoid(add(top, mul(u, 0.9)), (orb_r, orb_r, orb_r), ORB, part=46))
    if glow:
        out.append(Ellipsoid(add(top, mul(u, 0.9)), (orb_r + 0.9,) * 3, Paint(["T", "W"]), part=46))
    return out


def spear(hand, up, below=5.0, above=10.0):
    u = norm(up)
    top = add(hand, mul(u, above))
    return [Line(add(hand, mul(u, -below)), top, ["R", "o"], part=47),
            Line(top, add(top, mul(u, 2.2)), ["w", "W"], part=47)]


def cape(body, pose, paint, width=3.3, bottom=3.2, flare=0.0):
    b = body
    top = trunk_point(b, pose, (-1.9 * b.s, 0.0, b.shoulder_z - 0.3))
    low = add((-2.4 * b.s - flare, 0.0, bottom * b.s), (0.0, 0.0, pose.bob * 0.3))
    mid = lerp(top, low, 0.5)
    span = top[2] - low[2]
    tilt = math.degrees(math.atan2(top[0] - low[0], span))
    return [Ellipsoid(mid, (0.7, width * b.s, span / 2 + 0.6), paint, part=5,
                      axes=rot_y(-tilt))]


# ---------------------------------------------------------------------------------------
# heroes

WARRIOR_BODY = Body(girth=1.08)


def warrior(action, frame):
    b = WARRIOR_BODY
    look = {"torso": STEEL, "arms": STEEL, "legs": STEEL, "boots": DARK_STEEL,
            "hands": DARK_STEEL, "belt": LEATHER, "pauldrons": STEEL, "eyes": False}
    blade_dir = (0.25, 0.0, 1.0)
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (0.8, -4.5, 10.0 + (p.bob * 0.5))
        p.hands[0] = (1.8, 3.0, 9.4 + p.bob * 0.5)
        blade_dir = (0.05, -0.3, 1.0)
        swoosh = None
    elif action == MOVING:
        p = walk(b, frame, arm_swing=1.2)
        p.hands[1] = (0.8 + [0, 0.6, 0, -0.6][frame], -4.4, 10.0 + p.bob)
        p.hands[0] = (1.8, 3.0, 9.6 + p.bob)
        blade_dir = (0.15, -0.3, 1.0)
        swoosh = None
    else:
        p = Pose(b)
        p.feet = [(1.6, b.hip_y + 0.3, 0.9), (-1.2, -b.hip_y - 0.2, 0.9)]
        if frame == 0:      # wind-up: blade over the right shoulder
            p.twist, p.lean = -20, -4
            p.hands[1] = (-0.6, -3.2, 14.2)
            blade_dir = (-0.7, -0.2, 0.7)
        elif frame == 1:    # strike: blade level in front
            p.twist, p.lean = 5, 10
            p.hands[1] = (4.4, -1.4, 11.0)
            blade_dir = (1.0, 0.45, 0.15)
        else:               # follow-through: blade low across the left
            p.twist, p.lean = 25, 12
            p.hands[1] = (3.6, 1.2, 8.2)
            blade_dir = (0.55, 0.8, -0.35)
        p.hands[0] = (1.6, 3.2, 10.0)
        swoosh = frame
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_c, (r * 1.02, r * 1.0, r * 0.98), STEEL, part=3, axes=hm))
    # visor slit and the crest
    for k, key in ((-1.5, "K"), (-0.5, "E"), (0.5, "E"), (1.5, "K")):
        q = head_point(head_c, hm, r * 0.98, k * r * 0.26, -r * 0.12)
        parts.append(Mark(q, key, normal=norm(sub(q, head_c)), part=3))
    parts.append(Cone(head_point(head_c, hm, r * 0.2, 0, r * 0.95), head_point(head_c, hm, -r * 1.0, 0, r * 0.6),
                      1.1, RED, part=6, rb=0.8))
    parts += cape(b, p, RED)
    hand_r = p.hands[1]
    parts += sword(hand_r, blade_dir, 9.0)
    parts += kite_shield(add(p.hands[0], (0.6, 0.8, 0.8)), 35 if action != ATTACKING else 20)
    if swoosh == 1:
        # the arc the blade has swept, in pale steel
        for k in range(6):
            a0, a1 = math.radians(-80 + k * 22), math.radians(-80 + (k + 1) * 22)
            c = (0.5, -0.2, 11.0)
            parts.append(Line(add(c, (math.cos(a0) * 6.5, math.sin(a0) * 6.5, 1.5 - k * 0.3)),
                              add(c, (math.cos(a1) * 6.5, math.sin(a1) * 6.5, 1.5 - (k + 1) * 0.3)),
                              ["C"], part=48))
    return parts


ROGUE_BODY = Body(girth=0.95)


def rogue(action, frame):
    b = ROGUE_BODY
    look = {"torso": LEATHER, "arms": DARK_LEATHER, "sleeves": DARK_LEATHER, "legs": IRON,
            "boots": BOOT, "belt": DARK_LEATHER, "face": Paint(["r", "R"]), "eye_key": "W"}
    down = (0.35, 0.0, -1.0)
    dirs = [down, down]
    if action == IDLE:
        p = stand(b, frame)
        p.hands = [(1.0, 3.6, 8.6 + p.bob * 0.5), (1.0, -3.6, 8.6 + p.bob * 0.5)]
        dirs = [(1.0, 0.3, -0.5), (1.0, -0.3, -0.5)]
    elif action == MOVING:
        p = walk(b, frame, stride=2.9, arm_swing=2.4)
        p.lean = 9
        dirs = [(1.0, 0.2, -0.6), (1.0, -0.2, -0.6)]
    else:
        p = Pose(b)
        p.feet = [(1.8, b.hip_y + 0.4, 0.9), (-1.4, -b.hip_y - 0.3, 0.9)]
        p.lean = 14
        if frame == 0:      # crouched, both blades drawn back
            p.bob = -0.8
            p.hands = [(0.2, 3.6, 11.0), (-0.4, -3.6, 11.0)]
            dirs = [(0.6, 0.3, 0.8), (0.6, -0.3, 0.8)]
        elif frame == 1:    # right blade thrust
            p.twist = 18
            p.hands = [(0.6, 3.4, 9.6), (5.2, -1.2, 10.2)]
            dirs = [(0.8, 0.3, 0.4), (1.0, 0.1, 0.0)]
        else:               # left blade thrust
            p.twist = -18
            p.hands = [(5.2, 1.2, 10.2), (0.4, -3.4, 9.6)]
            dirs = [(1.0, -0.1, 0.0), (0.8, -0.3, 0.4)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # hood, its point behind and the cloak falling from it
    parts.append(Ellipsoid(head_point(head_c, hm, -0.95, 0, 0.45), (r * 0.98, r * 1.1, r * 1.04), MOSS,
                           part=4, axes=hm))
    # the hood's peak, falling back over the nape
    parts.append(Cone(head_point(head_c, hm, -r * 0.3, 0, r * 0.75), head_point(head_c, hm, -r * 1.3, 0, r * 0.9),
                      1.5, MOSS, part=4, rb=0.6))
    parts += cape(b, p, FOREST, width=3.6, bottom=4.0, flare=0.4)
    # the red scarf over mouth and nose
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.42, 0, -r * 0.42), (r * 0.62, r * 0.86, r * 0.42), RED,
                           part=7, axes=hm))
    parts.append(Ellipsoid(trunk_point(b, p, (0.3, 0, b.neck_z - 0.2)), (1.8, 2.2, 1.0), RED, part=7))
    for side in (0, 1):
        parts += dagger(p.hands[side], dirs[side])
    # belt buckle
    parts.append(Mark(trunk_point(b, p, (2.3, 0, b.waist_z - 0.4)), "Y", normal=(1, 0, 0)))
    return parts


HUNTRESS_BODY = Body(girth=0.95, hips=1.05)


def huntress(action, frame):
    b = HUNTRESS_BODY
    look = {"torso": MOSS, "arms": MOSS, "sleeves": SKIN, "legs": LEATHER, "boots": DARK_LEATHER,
            "high_boots": True, "belt": LEATHER, "skirt": FOREST, "hem_z": 5.6, "hem_r": 3.0}
    draw = 0.0
    if action == IDLE:
        p = stand(b, frame)
        p.hands[0] = (1.0, 4.6, 9.4 + p.bob * 0.5)
        bow_up, bow_fwd = (0.05, 0.2, 1.0), (1.0, 0.0, 0.0)
        arrow = None
    elif action == MOVING:
        p = walk(b, frame, stride=2.8)
        p.hands[0] = (1.0 - [0, 0.8, 0, -0.8][frame], 4.5, 9.4 + p.bob)
        bow_up, bow_fwd = (0.25, 0.2, 1.0), (1.0, 0.0, 0.0)
        arrow = None
    else:
        p = Pose(b)
        p.feet = [(1.4, b.hip_y + 0.5, 0.9), (-1.4, -b.hip_y - 0.4, 0.9)]
        p.twist = 0
        # bow arm straight out in front, string hand at the chin
        p.hands[0] = (5.0, 0.6, 12.3)
        bow_up, bow_fwd = (0.0, 0.12, 1.0), (1.0, 0.0, 0.0)
        if frame == 0:
            p.hands[1] = (2.6, -0.8, 12.1)
            draw, arrow = 2.0, True
        elif frame == 1:
            p.hands[1] = (0.8, -1.0, 12.6)
            draw, arrow = 3.8, True
        else:
            p.hands[1] = (-0.4, -2.8, 12.0)
            draw, arrow = 0.0, False
        p.grip["elbow_pole"] = [(0.0, 1.0, -0.3), (-0.5, -1.0, 0.2)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # hair, cap of it over the skull and a braid down the back
    parts.append(Ellipsoid(head_point(head_c, hm, -0.95, 0, 0.8), (r * 0.9, r * 0.99, r * 0.8), HAIR_GOLD, part=4,
                           axes=hm))
    nape = head_point(head_c, hm, -r * 0.95, 0, -r * 0.3)
    tail = trunk_point(b, p, (-2.6, -0.4, 9.6))
    parts.append(Cone(nape, lerp(nape, tail, 0.5), 0.9, HAIR_GOLD, part=4, rb=0.75))
    parts.append(Cone(lerp(nape, tail, 0.5), tail, 0.75, HAIR_GOLD, part=4, rb=0.6))
    # quiver on the back with red fletching
    q0 = trunk_point(b, p, (-2.7, 1.0, 8.8))
    q1 = trunk_point(b, p, (-2.9, -1.3, 14.6))
    parts.append(Cone(q0, q1, 0.95, WOOD, part=8))
    for k in (-0.6, 0.5):
        parts.append(Ellipsoid(add(q1, (-0.1, k, 0.9)), (0.55, 0.55, 0.7), RED, part=8))
    limbs, nock = bow(p.hands[0], bow_up, bow_fwd, height=7.6, drawn=draw)
    parts += limbs
    if arrow:
        parts.append(Line(nock, add(p.hands[0], (2.2, 0, 0.0)), ["o", "o", "w"], part=49, tip="W"))
    return parts


ENCHANTRESS_BODY = Body(girth=0.92)


def enchantress(action, frame):
    b = ENCHANTRESS_BODY
    look = {"torso": VIOLET, "arms": VIOLET, "legs": VIOLET, "boots": Paint(["p", "P"]),
            "belt": GOLD, "skirt": VIOLET, "hem_z": 0.3, "hem_r": 3.2, "long_robe": True,
            "hem_trim": Paint(["y", "Y", "L"])}
    up = (0.1, 0.0, 1.0)
    glow = False
    sparks = []
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (0.3, -5.1, 9.6 + p.bob * 0.5)
        up = (0.0, -0.32, 1.0)
        sparks = [(2.0, -3.4, 17.5 + frame)] if frame == 1 else []
    elif action == MOVING:
        p = walk(b, frame, stride=2.0, arm_swing=1.2)
        p.hands[1] = (0.4 + [0, 0.5, 0, -0.5][frame], -5.0, 9.6 + p.bob)
        up = (0.2, -0.3, 1.0)
    else:
        p = Pose(b)
        p.feet = [(1.0, b.hip_y + 0.2, 0.9), (-0.8, -b.hip_y - 0.2, 0.9)]
        if frame == 0:      # staff raised high
            p.lean = -5
            p.hands[1] = (0.0, -3.8, 11.2)
            p.hands[0] = (1.2, 3.4, 11.2)
            up = (-0.6, -0.15, 0.8)
            glow = True
        elif frame == 1:    # thrust forward, the orb flares
            p.lean = 10
            p.hands[1] = (4.2, -1.8, 11.4)
            p.hands[0] = (4.0, 1.8, 12.0)
            up = (1.0, 0.0, 0.55)
            glow = True
            sparks = [(10.0, -1.0, 15.0), (9.0, -3.5, 13.5), (11.0, 1.0, 12.5)]
        else:               # recover
            p.lean = 4
            p.hands[1] = (2.2, -3.0, 10.6)
            p.hands[0] = (1.6, 3.4, 9.6)
            up = (0.45, 0.0, 1.0)
            sparks = [(6.0, 0.0, 17.0), (7.5, -2.0, 15.0)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # hair: copper cap and a fall of it down the back
    parts.append(Ellipsoid(head_point(head_c, hm, -0.85, 0, 0.6), (r * 0.92, r * 1.02, r * 0.86), HAIR_COPPER,
                           part=4, axes=hm))
    back = trunk_point(b, p, (-1.9, 0.0, 10.8))
    parts.append(Cone(head_point(head_c, hm, -r * 0.7, 0, -r * 0.1), back, r * 0.78, HAIR_COPPER, part=4,
                      rb=1.7))
    # gold hem
    parts += staff(p.hands[1], up, glow=glow)
    for s in sparks:
        parts.append(Line(s, add(s, (0.01, 0.01, 0.01)), ["q"], part=50, tip="W"))
    return parts


# ---------------------------------------------------------------------------------------
# villagers: idle and moving only; the game turns them to face the hero

ELDER_BODY = Body(scale=0.97, girth=0.95)
ROBE_BROWN = Paint(["r", "R", "o"])
BEARD = Paint(["M", "w", "W"])


def elder(action, frame):
    b = ELDER_BODY
    look = {"torso": ROBE_BROWN, "arms": ROBE_BROWN, "legs": ROBE_BROWN, "boots": DARK_LEATHER,
            "face": Paint(["o", "s"]),
            "belt": Paint(["y", "Y"]), "skirt": ROBE_BROWN, "hem_z": 0.3, "hem_r": 3.0, "long_robe": True}
    if action == IDLE:
        p = stand(b, frame)
    else:
        p = walk(b, frame, stride=1.6, arm_swing=0.8)
    p.lean += 9
    p.head_tilt = 6
    # the stick in the right hand, planted ahead; it leans as he walks
    step = [0.0, 0.6, 0.0, -0.4][frame] if action == MOVING else 0.0
    p.hands[1] = (2.4 + step, -3.7, 9.4 + p.bob * 0.5)
    p.hands[0] = (1.2, 3.0, 8.6)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # white hair round the back of a bald crown, and a long beard
    parts.append(Ellipsoid(head_point(head_c, hm, -0.9, 0, -0.2), (r * 0.85, r * 0.98, r * 0.7), BEARD, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, -r * 0.75), (r * 0.55, r * 0.7, r * 0.8), BEARD,
                           part=7, axes=hm))
    parts.append(Cone(head_point(head_c, hm, r * 0.75, 0, -r * 1.1), trunk_point(b, p, (2.2, 0, 10.2)), 1.3, BEARD,
                      part=7, rb=0.7))
    for k in (-1, 1):
        q = head_point(head_c, hm, r * 0.86, k * r * 0.4, r * 0.18)
        parts.append(Mark(q, "w", normal=norm(sub(q, head_c)), part=3))
    foot = add(p.hands[1], (0.6, -0.2, -p.hands[1][2] + 0.3))
    parts.append(Line(add(p.hands[1], (-0.1, 0, 2.0)), foot, ["O", "o"], part=45))
    parts.append(Ellipsoid(add(p.hands[1], (-0.1, 0, 2.0)), (0.8, 0.8, 0.8), WOOD, part=45))
    return parts


TRADER_BODY = Body(scale=1.0, girth=1.18)
SHIRT = Paint(["N", "b", "B"])
APRON = Paint(["o", "O", "s"])


def trader(action, frame):
    b = TRADER_BODY
    look = {"torso": SHIRT, "arms": SHIRT, "sleeves": SHIRT, "legs": Paint(["r", "R"]), "boots": BOOT,
            "belt": DARK_LEATHER}
    if action == IDLE:
        p = stand(b, frame)
        # rubbing his hands in front of the apron
        p.hands = [(2.8, 1.0 - 0.3 * frame, 9.4), (2.8, -1.0 + 0.3 * frame, 9.4)]
        p.grip["elbow_pole"] = [(-0.3, 1.0, -0.5), (-0.3, -1.0, -0.5)]
    else:
        p = walk(b, frame, stride=2.2, arm_swing=1.8)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # apron over the belly, a flat cap, brown hair and a moustache
    parts.append(Ellipsoid(trunk_point(b, p, (1.5, 0, 8.6)), (1.2, 2.6, 3.6), APRON, part=9))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, 0.4), (r * 0.95, r * 1.0, r * 0.85), HAIR_BROWN,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.1, 0, r * 0.78), (r * 0.86, r * 0.9, r * 0.38),
                           Paint(["d", "e", "E"]), part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.7, 0, r * 0.6), (r * 0.4, r * 0.7, r * 0.14),
                           Paint(["d", "e"]), part=4, axes=hm))
    for k in (-1, 1):
        q = head_point(head_c, hm, r * 0.9, k * 0.6, -r * 0.42)
        parts.append(Mark(q, "r", normal=norm(sub(q, head_c)), part=3))
    # satchel on the left hip
    parts.append(Box(trunk_point(b, p, (0.0, 3.3, 7.4)), (1.3, 0.6, 1.2), LEATHER, part=9,
                     axes=rot_z(p.twist)))
    return parts


GUARD_BODY = Body(scale=1.04, girth=1.08)
TABARD = Paint(["N", "b", "B"])


def guard(action, frame):
    b = GUARD_BODY
    look = {"torso": TABARD, "arms": GREY, "sleeves": GREY, "hands": DARK_LEATHER, "legs": NAVY,
            "boots": DARK_LEATHER, "high_boots": True, "belt": GOLD, "pauldrons": GREY}
    if action == IDLE:
        p = stand(b, frame)
    else:
        p = walk(b, frame, stride=2.4, arm_swing=1.0)
    p.hands[1] = (1.4 + ([0, 0.5, 0, -0.5][frame] if action == MOVING else 0), -4.2, 10.2 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # iron cap with a brim, a gold badge on the tabard, and the spear
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.42), (r * 0.98, r * 1.0, r * 0.72), STEEL, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.1, 0, r * 0.3), (r * 1.06, r * 1.06, r * 0.16), DARK_STEEL,
                           part=4, axes=hm))
    parts.append(Mark(trunk_point(b, p, (2.6, 0, b.chest_z + 0.2)), "L", normal=(1, 0, 0)))
    parts.append(Mark(trunk_point(b, p, (2.6, 0, b.chest_z - 0.8)), "Y", normal=(1, 0, 0)))
    parts += spear(p.hands[1], (0.05, -0.1, 1.0), below=8.5, above=9.5)
    return parts


CHILD_BODY = Body(scale=0.8, head=4.4)
SMOCK = Paint(["g", "G", "h", "H"])


def farmer(action, frame):
    """The farmer's child: straw hat, green smock, bare legs."""
    b = CHILD_BODY
    look = {"torso": SMOCK, "arms": SMOCK, "sleeves": SKIN, "legs": SKIN, "boots": DARK_LEATHER,
            "belt": LEATHER, "skirt": SMOCK, "hem_z": 4.2, "hem_r": 2.6}
    if action == IDLE:
        p = stand(b, frame)
        # swinging a posy of flowers
        p.hands[1] = (1.4, -3.0, 7.4 + 0.6 * frame)
    else:
        p = walk(b, frame, stride=2.0, arm_swing=2.0)
        p.bob *= 1.6
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, 0.3), (r * 0.95, r * 0.99, r * 0.85), HAIR_COPPER,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, r * 0.78), (r * 1.35, r * 1.35, r * 0.14), STRAW,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, r * 0.98), (r * 0.72, r * 0.76, r * 0.4), STRAW,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, r * 0.9), (r * 0.75, r * 0.79, r * 0.14), RED,
                           part=4, axes=hm))
    if action == IDLE:
        h = p.hands[1]
        parts.append(Line(h, add(h, (0.4, -0.3, 2.2)), ["h"], part=51))
        parts.append(Mark(add(h, (0.4, -0.3, 2.4)), "E"))
        parts.append(Line(add(h, (0.5, -0.6, 2.5)), add(h, (0.5, -0.6, 2.6)), ["L"], part=51))
    return parts


# ---------------------------------------------------------------------------------------
# monsters

RAT_FUR = Paint(["r", "R", "o"])
RAT_PINK = Paint(["o", "O", "s"])
WOLF_FUR = Paint(["k", "m", "M", "w"])
WOLF_PALE = Paint(["m", "M", "w"])
IMP_SKIN = Paint(["g", "G", "h", "H"])


def _quad_legs(hips, length, radius, paint, paws, swing, lift, out, knee_back=True):
    """Four legs from hip points (front left, front right, back left, back right)."""
    for k, (hx, hy, hz) in enumerate(hips):
        s = swing[k]
        foot = (hx + s, hy * 1.05, 0.5 + lift[k])
        bend = (-1.0 if (k < 2) == knee_back else 1.0, 0.0, 0.0)
        knee, foot = limb((hx, hy, hz), foot, length * 0.52, length * 0.52, bend)
        out.append(Cone((hx, hy, hz), knee, radius * 1.25, paint, part=60 + k, rb=radius))
        out.append(Cone(knee, foot, radius, paint, part=60 + k, rb=radius * 0.85))
        out.append(Ellipsoid(add(foot, (0.35, 0, -0.1)), (0.8 * radius + 0.3, 0.7 * radius + 0.2, 0.5), paws,
                             part=60 + k))


def _gait(action, frame, stride):
    """Leg swings for a diagonal gait: (front left, front right, back left, back right)."""
    if action == MOVING:
        ph = [0.0, 1.0, 0.0, -1.0][frame]
        sw = [stride * ph, -stride * ph, -stride * ph, stride * ph]
        lift = [0.6, 0, 0, 0.6] if frame == 0 else ([0, 0.6, 0.6, 0] if frame == 2 else [0] * 4)
        bob = 0.4 if frame in (0, 2) else 0.0
        return sw, lift, bob
    return [0.0] * 4, [0.0] * 4, 0.0


def rat(action, frame):
    sw, lift, bob = _gait(action, frame, 1.6)
    lunge, jaw, rear = 0.0, 0.0, 0.0
    breath = 0.25 * frame if action == IDLE else 0.0
    if action == ATTACKING:
        lunge, jaw, rear = [(-0.8, 0.0, 0.8), (2.0, 1.0, 0.0), (0.8, 0.4, 0.0)][frame]
        sw = [lunge * 0.6, lunge * 0.6, 0.0, 0.0]
    out = []
    z = 2.9 + bob
    out.append(Ellipsoid((-1.0 + lunge * 0.3, 0, z + breath), (3.6, 2.7, 2.2), RAT_FUR, part=1))
    out.append(Ellipsoid((-2.9 + lunge * 0.2, 0, z - 0.2), (2.4, 2.9, 2.3), RAT_FUR, part=1))
    head = (2.9 + lunge, 0, z + 0.6 + rear)
    out.append(Ellipsoid(head, (2.2, 1.8, 1.7), RAT_FUR, part=2, axes=rot_y(10)))
    snout_end = add(head, (2.5, 0, -0.7 - jaw * 0.3))
    out.append(Cone(add(head, (1.0, 0, -0.2)), snout_end, 1.25, RAT_FUR, part=2, rb=0.55))
    out.append(Ellipsoid(add(snout_end, (0.35, 0, 0.05)), (0.5, 0.5, 0.45), RAT_PINK, part=2))
    if jaw:
        out.append(Cone(add(head, (0.8, 0, -1.0)), add(snout_end, (-0.4, 0, -0.9 - jaw * 0.6)), 0.6, RAT_FUR,
                        part=2, rb=0.4))
        out.append(Mark(add(snout_end, (-0.3, 0, -0.9)), "W"))
    for sgn in (1, -1):
        out.append(Ellipsoid(add(head, (-0.6, sgn * 1.35, 1.45)), (0.45, 0.95, 0.95), RAT_PINK, part=3))
        p = add(head, (1.15, sgn * 0.95, 0.55))
        out.append(Mark(p, "E", normal=norm((0.7, sgn * 0.7, 0.3)), part=2))
    _quad_legs([(1.6 + lunge * 0.4, 1.4, 1.9), (1.6 + lunge * 0.4, -1.4, 1.9), (-2.9, 1.6, 1.9), (-2.9, -1.6, 1.9)],
               2.2, 0.6, RAT_FUR, RAT_PINK, sw, lift, out)
    # a long bare tail, swinging with the gait
    wag = [0.0, 0.8, 0.0, -0.8][frame] if action == MOVING else (0.4 * frame if action == IDLE else -0.6)
    pts = [(-4.9, 0, z - 0.3), (-6.2, 0.4 + wag * 0.4, z - 1.0), (-7.2, 1.2 + wag, 0.9), (-8.0, 2.2 + wag * 1.3, 0.5)]
    for a, c in zip(pts, pts[1:]):
        out.append(Cone(a, c, 0.45, RAT_PINK, part=4, rb=0.4))
    return scaled(out, 1.42)


WOLF_SCALE = 1.08


def wolf(action, frame):
    sw, lift, bob = _gait(action, frame, 2.2)
    lunge, rise, jaw, head_dip = 0.0, 0.0, 0.0, 0.0
    breath = 0.3 * frame if action == IDLE else 0.0
    if action == ATTACKING:
        lunge, rise, jaw, head_dip = [(-1.0, 0.0, 0.3, 0.8), (2.2, 1.6, 1.0, -0.6), (1.0, 0.4, 0.5, 0.4)][frame]
        sw = [lunge, lunge, -0.4, -0.4]
        lift = [rise, rise, 0, 0]
    out = []
    z = 6.3 + bob
    out.append(Ellipsoid((-1.2 + lunge * 0.4, 0, z + breath * 0.5), (3.9, 2.8, 2.2), WOLF_FUR, part=1))
    out.append(Ellipsoid((1.6 + lunge * 0.6, 0, z + 0.5 + rise * 0.6 + breath), (2.5, 3.2, 2.7), WOLF_FUR, part=1))
    out.append(Ellipsoid((2.6 + lunge * 0.6, 0, z - 0.4 + rise * 0.5), (1.5, 1.9, 1.9), WOLF_PALE, part=1))
    head = (4.4 + lunge, 0, z + 2.6 + rise - head_dip)
    out.append(Cone((2.8 + lunge * 0.6, 0, z + 1.2 + rise * 0.6), head, 1.8, WOLF_FUR, part=2, rb=1.6))
    out.append(Ellipsoid(head, (1.9, 2.3, 1.8), WOLF_FUR, part=2))
    snout = add(head, (2.4, 0, -0.7 - jaw * 0.2))
    out.append(Cone(add(head, (0.9, 0, -0.2)), snout, 1.05, WOLF_PALE, part=2, rb=0.6))
    out.append(Ellipsoid(add(snout, (0.3, 0, 0.15)), (0.45, 0.45, 0.4), Paint(["K", "k"]), part=2))
    if jaw > 0.4:
        out.append(Cone(add(head, (0.8, 0, -1.1)), add(snout, (-0.3, 0, -0.8 - jaw * 0.7)), 0.55, WOLF_PALE,
                        part=2, rb=0.4))
        out.append(Mark(add(snout, (-0.4, 0, -0.8)), "W"))
    for sgn in (1, -1):
        out.append(Cone(add(head, (-0.5, sgn * 1.1, 1.1)), add(head, (-0.9, sgn * 1.8, 3.0)), 0.85, WOLF_FUR,
                        part=3, rb=0.25))
        p = add(head, (1.3, sgn * 0.75, 0.45))
        out.append(Mark(p, "L", normal=norm((0.8, sgn * 0.5, 0.3)), part=2))
    _quad_legs([(2.0 + lunge * 0.6, 1.6, z - 0.6 + rise), (2.0 + lunge * 0.6, -1.6, z - 0.6 + rise),
                (-3.4 + lunge * 0.3, 1.7, z - 0.3), (-3.4 + lunge * 0.3, -1.7, z - 0.3)],
               z - 0.2, 0.7, WOLF_FUR, WOLF_FUR, sw, lift, out)
    wag = [0.0, 0.7, 0.0, -0.7][frame] if action == MOVING else (0.5 * frame if action == IDLE else 0.8)
    tail0 = (-4.8 + lunge * 0.3, 0, z + 0.6)
    tail1 = (-7.2, wag, z - 0.6 + (1.2 if action == ATTACKING else 0.0))
    tail2 = (-8.6, wag * 1.6, z - 2.4 + (1.6 if action == ATTACKING else 0.0))
    out.append(Cone(tail0, tail1, 0.9, WOLF_FUR, part=4, rb=1.1))
    out.append(Cone(tail1, tail2, 1.1, WOLF_PALE, part=4, rb=0.6))
    return scaled(out, WOLF_SCALE)


IMP_BODY = Body(scale=0.78, head=4.5, girth=1.15)


def imp(action, frame):
    """Bog imp: a squat green creature with bat ears, red eyes and a knotted club."""
    b = IMP_BODY
    look = {"torso": IMP_SKIN, "arms": IMP_SKIN, "legs": IMP_SKIN, "boots": IMP_SKIN, "hands": IMP_SKIN,
            "face": IMP_SKIN, "belt": DARK_LEATHER, "skirt": Paint(["r", "R"]), "hem_z": 4.6, "hem_r": 2.6,
            "eye_key": "E"}
    club = (0.4, -0.2, 1.0)
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (1.6, -3.4, 7.2 + frame * 0.4)
        club = (0.8, -0.4, 0.7)
    elif action == MOVING:
        p = walk(b, frame, stride=2.0, arm_swing=1.6)
        p.bob *= 2.0   # it hops
        p.hands[1] = (1.2 + [0, -0.6, 0, 0.6][frame], -3.4, 7.6 + p.bob)
        club = (0.6, -0.4, 0.8)
    else:
        p = Pose(b)
        p.feet = [(1.2, b.hip_y + 0.3, 0.8), (-1.0, -b.hip_y - 0.3, 0.8)]
        if frame == 0:
            p.hands[1] = (-0.6, -2.6, 12.6)
            club = (-0.5, 0.0, 1.0)
            p.lean = -6
        elif frame == 1:
            p.hands[1] = (3.8, -1.0, 9.6)
            club = (1.0, 0.2, 0.2)
            p.lean = 16
        else:
            p.hands[1] = (3.2, 0.2, 5.6)
            club = (0.6, 0.3, -0.8)
            p.lean = 20
    p.lean += 12
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    for sgn in (1, -1):
        root = head_point(head_c, hm, -0.3, sgn * r * 0.8, r * 0.15)
        tip = head_point(head_c, hm, -1.4, sgn * (r + 3.0), r * 0.75)
        parts.append(Cone(root, tip, 1.2, IMP_SKIN, part=5, rb=0.3))
    # a wide mouth with a tooth, a big nose
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.95, 0, -r * 0.15), (0.9, 0.8, 0.9), IMP_SKIN, part=3,
                           axes=hm))
    q = head_point(head_c, hm, r * 0.78, 0.9, -r * 0.55)
    parts.append(Mark(q, "W", normal=norm(sub(q, head_c)), part=3))
    # the club: thin at the grip, knobbed at the end
    d = norm(club)
    end = add(p.hands[1], mul(d, 4.6))
    parts.append(Cone(add(p.hands[1], mul(d, -0.8)), end, 0.45, WOOD, part=52, rb=1.05))
    parts.append(Ellipsoid(end, (1.2, 1.2, 1.2), WOOD, part=52))
    return parts


# ---------------------------------------------------------------------------------------
# sheets

ACTORS = {
    "warrior": (warrior, (IDLE, MOVING, ATTACKING)),
    "rogue": (rogue, (IDLE, MOVING, ATTACKING)),
    "huntress": (huntress, (IDLE, MOVING, ATTACKING)),
    "enchantress": (enchantress, (IDLE, MOVING, ATTACKING)),
    "elder": (elder, (IDLE, MOVING)),
    "trader": (trader, (IDLE, MOVING)),
    "guard": (guard, (IDLE, MOVING)),
    "farmer": (farmer, (IDLE, MOVING)),
    "rat": (rat, (IDLE, MOVING, ATTACKING)),
    "wolf": (wolf, (IDLE, MOVING, ATTACKING)),
    "imp": (imp, (IDLE, MOVING, ATTACKING)),
}


# Four-legged creatures are seen from higher up than the upright figures: from the front or
# the back, the low camera would show little more than a head; from above, the back shows too.
# They are also drawn wider than life, the more so the more they face the viewer or turn
# away: (elevation, feet row, widening seen from the side, extra widening seen head-on).
CAMERA = {"rat": (50.0, 20.6, 1.2, 0.35), "wolf": (46.0, 20.8, 1.25, 0.55)}


def frame_rows(model, action, frame, facing, size=24, cy=None, elevation=None, camera=None):
    """One frame; camera (as in CAMERA) for a model of another module's, else looked up here."""
    name = next((k for k, v in ACTORS.items() if v[0] is model), None)
    e, c, side, front = camera or CAMERA.get(name, (32.0, 21.4, 1.0, 0.0))
    angle = facing_angle(facing)
    things = model(action, frame)
    wide = side + front * abs(math.sin(math.radians(angle)))
    if wide != 1.0:
        things = widened(things, wide)
    return render(turn(things, angle), w=size, h=size,
                  cy=c if cy is None else cy, elevation=e if elevation is None else elevation)


def sheet_frames(model, action, facings=FACINGS, size=24):
    """All frames of a sheet, in the game's order."""
    out = []
    for f in range(FRAMES[action]):
        for d in range(facings):
            out.append(frame_rows(model, action, f, d, size))
    return out


def strip(frames):
    """Frames (rows of keys) side by side in one Canvas."""
    from canvas import Canvas
    fw, fh = len(frames[0][0]), len(frames[0])
    c = Canvas(fw * len(frames), fh)
    for k, rows in enumerate(frames):
        for y, row in enumerate(rows):
            for x, key in enumerate(row):
                c.px[y][k * fw + x] = key
    return c


def build_all(art_dir):
    import os
    from catalogue import file_name, entries
    cat = entries()
    for actor, (model, actions) in ACTORS.items():
        for action in actions:
            name = f"{actor}-{action}"
            e = cat[name]
            frames = sheet_frames(model, action, facings=e["facings"], size=e["frame_width"])
            if len(frames) != e["frames"] * e["facings"]:
                raise ValueError(f"{name}: {len(frames)} frames, the catalogue says "
                                 f"{e['frames']} x {e['facings']}")
            strip(frames).save(os.path.join(art_dir, file_name(name)))
