"""The mountain's villagers and monsters, modelled like the village's (actors.py): solids on a
jointed body, turned to the eight facings and ray-cast.

Villagers of Stonewatch Hold: the warden (grey braids, fur mantle, a chain of office), a miner
(leather cap with a candle, a pick on the shoulder), the smith (bald, leather apron, hammer), a
herder (fur hood, red shawl, crook) and the hold's watch (mail, white cloak, spear).
Monsters, levels 6 to 9: the frost wolf, the cave bat, the knocker (a grey mine goblin with a
lantern who throws rocks), the deep crawler (an armoured rock beetle), the mountain troll and
the troll chieftain with his horned helm and maul.
"""

import math

from actors import ATTACKING, IDLE, MOVING, _gait, _quad_legs, cape, spear, wolf
from common_sheets import save_actor_sheets
from figures import (BOOT, DARK_LEATHER, DARK_STEEL, GREY, LEATHER, NAVY, SKIN, STEEL, WOOD, Body, Pose, build_body,
                     head_point, stand, trunk_point, walk)
from solid import Box, Cone, Ellipsoid, Line, Mark, Paint, add, mul, norm, scaled

FUR_WHITE = Paint(["M", "w", "W"])
FUR_TAN = Paint(["o", "O", "s"])
HAIR_GREY = Paint(["m", "M", "w"])
MANTLE = Paint(["n", "N", "b", "B"])
SHAWL = Paint(["d", "e", "E"])
CAP_LEATHER = Paint(["r", "R", "o"])
MAIL = Paint(["k", "m", "M", "w"])
CLOAK_WHITE = Paint(["M", "w", "W"])
APRON_DARK = Paint(["K", "r", "R"])


# ---------------------------------------------------------------------------------------
# villagers

WARDEN_BODY = Body(scale=0.98, girth=1.0)


def warden(action, frame):
    b = WARDEN_BODY
    look = {"torso": MANTLE, "arms": MANTLE, "legs": MANTLE, "boots": DARK_LEATHER, "belt": LEATHER,
            "skirt": MANTLE, "hem_z": 0.3, "hem_r": 3.1, "long_robe": True, "hem_trim": FUR_WHITE,
            "pauldrons": FUR_WHITE}
    if action == IDLE:
        p = stand(b, frame)
        p.hands = [(2.4, 1.2, 9.0 - 0.2 * frame), (2.4, -1.2, 9.0 - 0.2 * frame)]
        p.grip["elbow_pole"] = [(-0.3, 1.0, -0.5), (-0.3, -1.0, -0.5)]
    else:
        p = walk(b, frame, stride=1.8, arm_swing=1.0)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.7, 0, 0.4), (r * 0.92, r * 1.0, r * 0.85), HAIR_GREY,
                           part=4, axes=hm))
    # two braids falling over the shoulders
    for sgn in (1, -1):
        top = head_point(head_c, hm, -0.2, sgn * r * 0.85, -r * 0.3)
        low = trunk_point(b, p, (1.6, sgn * 2.4, 10.2))
        parts.append(Cone(top, low, 0.75, HAIR_GREY, part=4, rb=0.55))
    parts += cape(b, p, FUR_WHITE, width=3.4, bottom=2.0)
    # the chain of office: gold links across the chest and a medallion
    for k in (-2, -1, 0, 1, 2):
        q = trunk_point(b, p, (2.5 - abs(k) * 0.15, k * 0.9, b.chest_z + 0.8 - (2 - abs(k)) * 0.55))
        parts.append(Mark(q, "L" if k <= 0 else "Y", normal=(1, 0, 0), part=1))
    return parts


MINER_BODY = Body(scale=0.95, girth=1.1)


def pick(hand, up, length=6.0):
    u = norm(up)
    top = add(hand, mul(u, length))
    side = norm((u[2], 0.0, -u[0])) if abs(u[1]) < 0.9 else (1.0, 0.0, 0.0)
    return [Line(add(hand, mul(u, -1.5)), top, ["R", "o"], part=47),
            Line(add(top, mul(side, -2.6)), add(top, mul(side, 2.2)), ["M", "w"], part=47, tip="W")]


def miner(action, frame):
    b = MINER_BODY
    look = {"torso": LEATHER, "arms": LEATHER, "sleeves": Paint(["R", "o", "O"]), "legs": Paint(["K", "k", "m"]),
            "boots": BOOT, "belt": DARK_LEATHER, "hands": SKIN}
    if action == IDLE:
        p = stand(b, frame)
    else:
        p = walk(b, frame, stride=2.0, arm_swing=1.4)
    # the pick rests on the right shoulder
    p.hands[1] = (1.6, -3.0, 12.2 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.35), (r * 0.98, r * 1.02, r * 0.72), CAP_LEATHER,
                           part=4, axes=hm))
    # the candle on the cap's brim, and a short dark beard
    candle = head_point(head_c, hm, r * 0.45, 0, r * 0.95)
    parts.append(Line(candle, add(candle, (0, 0, 1.3)), ["W"], part=4, tip="L"))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.6, 0, -r * 0.6), (r * 0.5, r * 0.72, r * 0.55),
                           Paint(["K", "r"]), part=7, axes=hm))
    parts += pick(p.hands[1], (-0.9, -0.1, 0.5))
    return parts


SMITH_BODY = Body(scale=1.03, girth=1.22)


def hammer(hand, up, length=4.0):
    u = norm(up)
    top = add(hand, mul(u, length))
    return [Line(add(hand, mul(u, -0.8)), top, ["R", "o"], part=47),
            Box(top, (1.0, 0.9, 0.9), DARK_STEEL, part=47)]


def smith(action, frame):
    b = SMITH_BODY
    look = {"torso": SKIN, "arms": SKIN, "sleeves": SKIN, "legs": Paint(["r", "R"]), "boots": BOOT,
            "belt": DARK_LEATHER, "eye_key": "K"}
    if action == IDLE:
        p = stand(b, frame)
        # the hammer taps the air as if on an anvil
        p.hands[1] = (2.6, -2.6, 9.2 + 1.2 * frame)
        up = (0.6, 0.0, 0.8) if frame else (0.9, 0.0, 0.3)
    else:
        p = walk(b, frame, stride=2.0, arm_swing=1.4)
        up = (0.3, 0.0, 1.0)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # the apron from chest to knee, a bushy red beard, bald crown
    parts.append(Ellipsoid(trunk_point(b, p, (1.7, 0, 8.8)), (1.3, 2.9, 4.4), APRON_DARK, part=9))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, -r * 0.7), (r * 0.6, r * 0.8, r * 0.7),
                           Paint(["d", "e", "E"]), part=7, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.9, 0, -0.4), (r * 0.8, r * 0.98, r * 0.55),
                           Paint(["d", "e"]), part=4, axes=hm))
    parts += hammer(p.hands[1], up)
    return parts


HERDER_BODY = Body(scale=0.93, girth=0.95)


def crook(hand, up, below=8.0, above=8.5):
    u = norm(up)
    top = add(hand, mul(u, above))
    out = [Line(add(hand, mul(u, -below)), top, ["R", "o"], part=45)]
    # the hook at its head
    prev = top
    for k in range(1, 6):
        a = math.radians(k * 40)
        q = add(top, (1.4 * math.sin(a), 0.0, 1.4 * (1 - math.cos(a))))
        out.append(Line(prev, q, ["o"], part=45))
        prev = q
    return out


def herder(action, frame):
    b = HERDER_BODY
    look = {"torso": FUR_TAN, "arms": FUR_TAN, "sleeves": FUR_TAN, "legs": LEATHER, "boots": DARK_LEATHER,
            "belt": DARK_LEATHER, "skirt": Paint(["r", "R", "o"]), "hem_z": 3.4, "hem_r": 3.0}
    if action == IDLE:
        p = stand(b, frame)
    else:
        p = walk(b, frame, stride=2.2, arm_swing=1.0)
    p.hands[1] = (1.8 + ([0, 0.5, 0, -0.5][frame] if action == MOVING else 0), -3.9, 9.6 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # a fur hood round the face and the red shawl over the shoulders
    parts.append(Ellipsoid(head_point(head_c, hm, -0.9, 0, 0.4), (r * 1.0, r * 1.12, r * 1.05), FUR_WHITE,
                           part=4, axes=hm))
    parts.append(Ellipsoid(trunk_point(b, p, (0.0, 0, b.shoulder_z - 0.4)), (2.9, 3.9, 1.4), SHAWL, part=7))
    parts += crook(p.hands[1], (0.05, -0.1, 1.0))
    return parts


WATCH_BODY = Body(scale=1.02, girth=1.06)


def watch(action, frame):
    b = WATCH_BODY
    look = {"torso": MAIL, "arms": MAIL, "sleeves": MAIL, "hands": DARK_LEATHER, "legs": NAVY,
            "boots": DARK_LEATHER, "high_boots": True, "belt": LEATHER, "pauldrons": FUR_WHITE}
    if action == IDLE:
        p = stand(b, frame)
    else:
        p = walk(b, frame, stride=2.4, arm_swing=1.0)
    p.hands[1] = (1.4 + ([0, 0.5, 0, -0.5][frame] if action == MOVING else 0), -4.2, 10.2 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.42), (r * 0.98, r * 1.0, r * 0.74), STEEL,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -1.2, 0, -r * 0.3), (r * 0.6, r * 0.9, r * 0.6),
                           Paint(["y", "Y", "L"]), part=4, axes=hm))
    parts += cape(b, p, CLOAK_WHITE, width=3.5, bottom=3.0)
    parts += spear(p.hands[1], (0.05, -0.1, 1.0), below=8.5, above=9.5)
    return parts


# ---------------------------------------------------------------------------------------
# monsters

FROST_FUR = Paint(["c", "w", "W"])
FROST_PALE = Paint(["w", "W", "W"])


def _recoloured(parts, paints, keys):
    """The parts with some paints and mark keys swapped (a model dressed anew)."""
    out = []
    for t in parts:
        if getattr(t, "paint", None) is not None and id(t.paint) in paints:
            t.paint = paints[id(t.paint)]
        if isinstance(t, Mark) and t.key in keys:
            t.key = keys[t.key]
        out.append(t)
    return out


def frost_wolf(action, frame):
    import actors
    parts = wolf(action, frame)
    return _recoloured(parts, {id(actors.WOLF_FUR): FROST_FUR, id(actors.WOLF_PALE): FROST_PALE}, {"L": "t"})


BAT_SKIN = Paint(["K", "k", "m"])
BAT_WING = Paint(["K", "p", "P"])


def bat(action, frame):
    """A cave bat hovering at head height: body, ears, and two wings that beat."""
    out = []
    z = 9.0
    beat = 0.0
    dive, jaw = 0.0, 0.0
    if action == IDLE:
        beat = [0.9, -0.6][frame]
        z += 0.6 * frame
    elif action == MOVING:
        beat = [1.0, 0.2, -0.9, 0.2][frame]
        z += [0.8, 0.3, -0.4, 0.3][frame]
    else:
        beat = [1.0, -0.8, 0.2][frame]
        dive, jaw = [(-1.0, 0.0), (2.2, 1.0), (1.0, 0.5)][frame]
        z += [1.2, -2.4, -1.0][frame]
    body = (0.3 + dive * 0.4, 0.0, z)
    out.append(Ellipsoid(body, (2.4, 2.1, 2.7), BAT_SKIN, part=1))
    head = add(body, (1.7 + dive * 0.3, 0.0, 1.5))
    out.append(Ellipsoid(head, (1.4, 1.5, 1.3), BAT_SKIN, part=2))
    for sgn in (1, -1):
        out.append(Cone(add(head, (-0.3, sgn * 0.8, 0.9)), add(head, (-0.6, sgn * 1.4, 2.7)), 0.6, BAT_SKIN,
                        part=3, rb=0.2))
        out.append(Mark(add(head, (1.15, sgn * 0.6, 0.25)), "E", normal=norm((0.8, sgn * 0.5, 0.2)), part=2))
        # a wing: a thin, wide membrane from the shoulder, tip up or down with the beat
        root = add(body, (0.2, sgn * 1.3, 0.6))
        tip = add(body, (-0.8, sgn * 7.6, 0.6 + beat * 4.2))
        mid = add(body, (0.9, sgn * 4.6, 1.0 + beat * 2.4))
        for a, c in ((root, mid), (mid, tip)):
            centre = mul(add(a, c), 0.5)
            span = math.dist(a, c) / 2 + 0.6
            ang = math.degrees(math.atan2(c[2] - a[2], abs(c[1] - a[1]))) * (1 if sgn > 0 else -1)
            from solid import rot_x
            out.append(Ellipsoid(centre, (1.9, span, 0.45), BAT_WING, part=10 + (sgn > 0), axes=rot_x(ang)))
        out.append(Line(mid, tip, ["k"], part=12))
    if jaw:
        out.append(Mark(add(head, (1.3, 0.0, -0.5)), "W", normal=(1, 0, 0), part=2))
    # feet tucked under
    out.append(Cone(add(body, (-0.4, 0.5, -2.2)), add(body, (-0.6, 0.6, -3.0)), 0.35, BAT_SKIN, part=4))
    out.append(Cone(add(body, (-0.4, -0.5, -2.2)), add(body, (-0.6, -0.6, -3.0)), 0.35, BAT_SKIN, part=4))
    return out


KNOCKER_BODY = Body(scale=0.72, head=4.8, girth=1.1)
KNOCKER_SKIN = Paint(["k", "m", "M", "w"])
LANTERN = Paint(["y", "Y", "L"])


def knocker(action, frame):
    b = KNOCKER_BODY
    look = {"torso": Paint(["r", "R", "o"]), "arms": KNOCKER_SKIN, "sleeves": KNOCKER_SKIN, "legs": KNOCKER_SKIN,
            "boots": KNOCKER_SKIN, "hands": KNOCKER_SKIN, "face": KNOCKER_SKIN, "belt": DARK_LEATHER,
            "eye_key": "L"}
    rock = None
    if action == IDLE:
        p = stand(b, frame)
        p.hands[0] = (2.2, 3.0, 8.0 + frame * 0.3)
    elif action == MOVING:
        p = walk(b, frame, stride=2.0, arm_swing=1.4)
        p.bob *= 1.8
        p.hands[0] = (2.0, 3.0, 8.2 + p.bob)
    else:
        p = Pose(b)
        p.feet = [(1.2, b.hip_y + 0.3, 0.8), (-1.0, -b.hip_y - 0.3, 0.8)]
        p.hands[0] = (1.6, 3.0, 8.4)
        if frame == 0:      # the rock drawn back over the head
            p.hands[1] = (-1.6, -2.2, 12.4)
            p.lean = -8
            rock = add(p.hands[1], (-0.4, 0, 0.8))
        elif frame == 1:    # thrown
            p.hands[1] = (4.2, -1.0, 10.4)
            p.lean = 16
            rock = add(p.hands[1], (1.4, 0, 0.4))
        else:
            p.hands[1] = (3.0, -0.6, 6.4)
            p.lean = 18
    p.lean += 14
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # a long drooping nose, pointed ears, a stub of a cap
    parts.append(Cone(head_point(head_c, hm, r * 0.8, 0, -r * 0.05), head_point(head_c, hm, r * 1.45, 0, -r * 0.55),
                      1.05, KNOCKER_SKIN, part=3, rb=0.7))
    for sgn in (1, -1):
        parts.append(Cone(head_point(head_c, hm, -0.2, sgn * r * 0.8, r * 0.2),
                          head_point(head_c, hm, -1.2, sgn * (r + 2.0), r * 0.6), 1.0, KNOCKER_SKIN, part=5, rb=0.25))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, r * 0.65), (r * 0.8, r * 0.85, r * 0.5), Paint(["d", "e"]),
                           part=4, axes=hm))
    # the lantern hangs from the left hand
    lan = add(p.hands[0], (0.3, 0.2, -1.6))
    parts.append(Line(p.hands[0], add(lan, (0, 0, 0.9)), ["k"], part=46))
    parts.append(Box(lan, (0.9, 0.9, 1.1), LANTERN, part=46))
    parts.append(Mark(add(lan, (0.95, 0, 0.2)), "W", normal=(1, 0, 0), part=46))
    if rock:
        parts.append(Ellipsoid(rock, (1.1, 1.1, 1.0), GREY, part=52))
    return parts


CRAWLER_SHELL = Paint(["K", "k", "m", "M"])
CRAWLER_BELLY = Paint(["K", "r", "R"])


def crawler(action, frame):
    """A rock beetle as long as a sheep: a ridged shell with glowing teal spots, six legs,
    mandibles that snap."""
    sw, lift, bob = _gait(action, frame, 1.4)
    lunge, snap = 0.0, 0.0
    if action == IDLE:
        snap = 0.3 * frame
    elif action == ATTACKING:
        lunge, snap = [(-0.8, 1.0), (1.8, -0.4), (0.8, 0.6)][frame]
    out = []
    z = 3.4 + bob
    shell = (-0.8 + lunge * 0.3, 0.0, z + 0.6)
    out.append(Ellipsoid(shell, (4.6, 3.4, 2.4), CRAWLER_SHELL, part=1))
    out.append(Ellipsoid((shell[0], 0.0, z - 0.5), (4.2, 3.0, 1.4), CRAWLER_BELLY, part=1))
    # the ridge down the middle and the glowing spots
    out.append(Cone(add(shell, (-3.6, 0, 1.6)), add(shell, (3.0, 0, 1.9)), 0.55, Paint(["k", "m", "M"]), part=1))
    for (dx, dy) in ((-2.0, 1.6), (0.6, -1.8), (2.2, 1.2), (-2.6, -1.4), (0.0, 1.9)):
        q = add(shell, (dx, dy, 1.75 - abs(dy) * 0.35))
        out.append(Mark(q, "T", normal=norm((dx * 0.1, dy * 0.3, 1.0)), part=1))
    head = (3.7 + lunge, 0.0, z + 0.2)
    out.append(Ellipsoid(head, (1.7, 2.0, 1.4), CRAWLER_SHELL, part=2))
    for sgn in (1, -1):
        root = add(head, (1.0, sgn * 0.9, -0.3))
        tip = add(head, (2.8, sgn * (0.3 + snap * 0.9), -0.5))
        out.append(Cone(root, tip, 0.5, Paint(["r", "R", "o"]), part=3, rb=0.25))
        out.append(Mark(add(head, (1.35, sgn * 0.9, 0.5)), "T", normal=norm((0.8, sgn * 0.5, 0.3)), part=2))
    # six legs: the middle pair swings with the back pair
    hips = [(2.4, 2.0, z - 0.4), (2.4, -2.0, z - 0.4), (-2.6, 2.2, z - 0.4), (-2.6, -2.2, z - 0.4)]
    _quad_legs(hips, 4.2, 0.45, CRAWLER_BELLY, CRAWLER_BELLY, sw, lift, out, knee_back=False)
    mid = [(0.0, 2.3, z - 0.4), (0.0, -2.3, z - 0.4)]
    for k, (hx, hy, hz) in enumerate(mid):
        s = sw[2 + k]
        foot = (hx + s, hy * 1.9, 0.4 + lift[2 + k])
        knee = (hx + s * 0.5, hy * 1.55, hz + 1.0)
        out.append(Cone((hx, hy, hz), knee, 0.55, CRAWLER_BELLY, part=70 + k, rb=0.45))
        out.append(Cone(knee, foot, 0.45, CRAWLER_BELLY, part=70 + k, rb=0.35))
    return scaled(out, 1.05)


TROLL_BODY = Body(scale=1.12, head=3.5, girth=1.45, hips=1.15)
TROLL_HIDE = Paint(["g", "G", "h", "H"])
TROLL_GREY = Paint(["k", "m", "M"])


def _troll(action, frame, chief):
    b = TROLL_BODY
    hide = TROLL_GREY if chief else TROLL_HIDE
    look = {"torso": hide, "arms": hide, "sleeves": hide, "legs": hide, "boots": hide, "hands": hide,
            "face": hide, "belt": DARK_LEATHER, "skirt": Paint(["r", "R", "o"]), "hem_z": 4.8, "hem_r": 3.4,
            "eye_key": "E" if chief else "Y"}
    if chief:
        look["pauldrons"] = DARK_STEEL
    club_dir = (0.4, -0.1, 1.0)
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (2.0, -4.6, 7.6 + frame * 0.4)
        club_dir = (0.7, -0.3, 0.6)
    elif action == MOVING:
        p = walk(b, frame, stride=2.4, arm_swing=1.2)
        p.bob *= 1.3
        p.hands[1] = (1.6 + [0, -0.6, 0, 0.6][frame], -4.6, 8.0 + p.bob)
        club_dir = (0.6, -0.3, 0.7)
    else:
        p = Pose(b)
        p.feet = [(1.6, b.hip_y + 0.3, 0.9), (-1.4, -b.hip_y - 0.3, 0.9)]
        if frame == 0:      # club raised high behind the head
            p.hands[1] = (-0.8, -3.0, 15.5)
            club_dir = (-0.6, 0.1, 0.8)
            p.lean = -6
        elif frame == 1:    # smashed down in front
            p.hands[1] = (4.6, -1.4, 10.0)
            club_dir = (1.0, 0.2, -0.1)
            p.lean = 14
        else:
            p.hands[1] = (3.8, -0.4, 6.0)
            club_dir = (0.7, 0.3, -0.8)
            p.lean = 18
    p.lean += 10
    p.hands[0] = (1.6, 4.4, 7.8 + p.bob)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    # a heavy brow, a big nose and two tusks
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.55, 0, r * 0.3), (r * 0.5, r * 0.95, r * 0.35), hide,
                           part=3, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.95, 0, -r * 0.2), (0.9, 0.8, 1.0), hide, part=3, axes=hm))
    for sgn in (1, -1):
        parts.append(Cone(head_point(head_c, hm, r * 0.75, sgn * r * 0.45, -r * 0.6),
                          head_point(head_c, hm, r * 1.0, sgn * r * 0.55, r * 0.05), 0.45, Paint(["O", "s", "S"]),
                          part=7, rb=0.2))
    # moss on the shoulders
    if not chief:
        for sgn in (1, -1):
            parts.append(Mark(trunk_point(b, p, (0.6, sgn * 3.0, b.shoulder_z + 0.9)), "H", normal=(0, 0, 1), part=1))
    if chief:
        # the horned iron helm and the war horn at the belt
        parts.append(Ellipsoid(head_point(head_c, hm, -0.3, 0, r * 0.5), (r * 1.0, r * 1.05, r * 0.75), DARK_STEEL,
                               part=4, axes=hm))
        for sgn in (1, -1):
            root = head_point(head_c, hm, -0.2, sgn * r * 0.9, r * 0.6)
            bend = head_point(head_c, hm, 0.3, sgn * (r + 1.8), r * 1.1)
            tip = head_point(head_c, hm, 1.0, sgn * (r + 2.2), r * 2.2)
            parts.append(Cone(root, bend, 0.8, Paint(["O", "s", "S"]), part=5, rb=0.55))
            parts.append(Cone(bend, tip, 0.55, Paint(["O", "s", "S"]), part=5, rb=0.2))
        horn = trunk_point(b, p, (1.2, 3.3, b.waist_z - 0.6))
        parts.append(Cone(horn, add(horn, (1.4, 0.6, -1.6)), 0.75, Paint(["o", "O", "s"]), part=9, rb=0.35))
        parts.append(Mark(add(horn, (0.7, 0.3, -0.8)), "Y", normal=(1, 0, 0), part=9))
    d = norm(club_dir)
    end = add(p.hands[1], mul(d, 6.0 if not chief else 5.2))
    if chief:
        # a maul: a stone head bound to a haft
        parts.append(Line(add(p.hands[1], mul(d, -1.0)), end, ["R", "o"], part=52))
        parts.append(Box(end, (1.6, 1.3, 1.3), TROLL_GREY, part=52))
    else:
        parts.append(Cone(add(p.hands[1], mul(d, -1.0)), end, 0.6, WOOD, part=52, rb=1.4))
        parts.append(Ellipsoid(end, (1.5, 1.5, 1.5), WOOD, part=52))
    return parts


def troll(action, frame):
    return _troll(action, frame, False)


def troll_chief(action, frame):
    return scaled(_troll(action, frame, True), 1.06)


# ---------------------------------------------------------------------------------------
# sheets

ACTORS = {
    "hold-warden": (warden, (IDLE, MOVING)),
    "miner": (miner, (IDLE, MOVING)),
    "smith": (smith, (IDLE, MOVING)),
    "herder": (herder, (IDLE, MOVING)),
    "watch": (watch, (IDLE, MOVING)),
    "frost-wolf": (frost_wolf, (IDLE, MOVING, ATTACKING)),
    "bat": (bat, (IDLE, MOVING, ATTACKING)),
    "knocker": (knocker, (IDLE, MOVING, ATTACKING)),
    "crawler": (crawler, (IDLE, MOVING, ATTACKING)),
    "troll": (troll, (IDLE, MOVING, ATTACKING)),
    "troll-chief": (troll_chief, (IDLE, MOVING, ATTACKING)),
}

# (elevation, feet row, widening seen from the side, extra widening seen head-on), as in actors.py
CAMERA = {"frost-wolf": (46.0, 20.8, 1.25, 0.55), "crawler": (52.0, 18.8, 1.1, 0.4), "bat": (64.0, 20.0, 1.0, 0.0),
          "troll": (32.0, 22.4, 1.0, 0.15), "troll-chief": (32.0, 22.8, 1.0, 0.15)}


def build_all(art_dir):
    save_actor_sheets(ACTORS, CAMERA, art_dir)
