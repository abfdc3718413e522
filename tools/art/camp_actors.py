"""The camp's people and monsters, modelled like the village's (actors.py): solids on a jointed
body, turned to the eight facings and ray-cast.

The people are few: Edda, Captain Sigrun's scout, held in the stockade with her hands bound; the
captives from the Ford in their smocks; a deserter of the Ashen with his cloak torn off at the
shoulder; a smuggler in a dark hood with his pack. The Ashen themselves, levels 9 to 12, are the
forest's bandits, archers and captain dressed for their own camp (ash-grey hoods and masks, black
plate), the war hound is the village wolf in black with ember eyes, and the shaman is a robed
figure in a bone mask with an ember staff.
"""

import math

import forest_actors
from actors import ATTACKING, FRAMES, IDLE, MOVING, cape, facing_angle, staff, strip, wolf
from figures import (BOOT, DARK_LEATHER, DARK_STEEL, HAIR_BROWN, HAIR_COPPER, LEATHER, SKIN, Body, Pose, build_body,
                     head_point, stand, trunk_point, walk)
from solid import Cone, Ellipsoid, Line, Mark, Paint, add, mul, norm, render, scaled, sub, turn, widened


def dressed(parts, ramps, marks=None):
    """The parts with the paints of some ramps and the keys of some marks swapped: one model
    dressed anew, whether its paints are shared ones or made on the spot."""
    marks = marks or {}
    for t in parts:
        paint = getattr(t, "paint", None)
        if paint is not None and tuple(paint.ramp) in ramps:
            t.paint = ramps[tuple(paint.ramp)]
        if isinstance(t, Mark) and t.key in marks:
            t.key = marks[t.key]
    return parts


ASH_GREY = Paint(["k", "m", "M"])
ASH_PALE = Paint(["m", "M", "w"])
ASH_MASK = Paint(["K", "k"])
BLOOD_MASK = Paint(["d", "e"])
RAGS = Paint(["R", "o", "O"])
TORN_WHITE = Paint(["m", "M", "w"])
SMUGGLER_GREEN = Paint(["g", "G", "h"])
ROPE = Paint(["o", "O"])


# ---------------------------------------------------------------------------------------
# people

SCOUT_BODY = Body(scale=0.97, girth=0.98)


def scout_prisoner(action, frame):
    """Edda: the hold's mail taken from her, a torn white cloak, her wrists bound before her."""
    b = SCOUT_BODY
    look = {"torso": Paint(["N", "b", "B"]), "arms": Paint(["N", "b", "B"]), "sleeves": SKIN, "legs": Paint(["n", "N"]),
            "boots": DARK_LEATHER, "high_boots": True, "belt": ROPE}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=1.8, arm_swing=0.2)
    bound = (2.4, 0.0, 8.6 + p.bob * 0.5 + (0.3 * frame if action == IDLE else 0.0))
    p.hands = [add(bound, (0, 0.5, 0)), add(bound, (0, -0.5, 0))]
    p.grip["elbow_pole"] = [(-0.3, 1.0, -0.5), (-0.3, -1.0, -0.5)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.6, 0, 0.3), (r * 0.95, r * 1.0, r * 0.85), HAIR_COPPER, part=4,
                           axes=hm))
    parts.append(Cone(head_point(head_c, hm, -r * 0.9, 0, -0.2), trunk_point(b, p, (-1.8, 0, b.shoulder_z - 1.6)), 0.9,
                      HAIR_COPPER, part=4, rb=0.5))
    parts += cape(b, p, TORN_WHITE, width=2.6, bottom=7.0)
    parts.append(Ellipsoid(bound, (0.8, 1.4, 0.6), ROPE, part=46))
    return parts


CAPTIVE_BODY = Body(scale=0.94, girth=1.0)


def captive(action, frame):
    b = CAPTIVE_BODY
    look = {"torso": RAGS, "arms": RAGS, "sleeves": SKIN, "legs": Paint(["r", "R"]), "boots": Paint(["r", "R"]),
            "belt": ROPE, "skirt": RAGS, "hem_z": 4.0, "hem_r": 2.9}
    if action == IDLE:
        p = stand(b, frame)
        p.hands = [(0.8, 3.0, 7.6 + 0.3 * frame), (0.8, -3.0, 7.6)]
        p.lean -= 4
    else:
        p = walk(b, frame, stride=1.6, arm_swing=1.2)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, 0.4), (r * 0.92, r * 0.98, r * 0.8), HAIR_BROWN, part=4,
                           axes=hm))
    parts.append(Mark(head_point(head_c, hm, r * 0.9, 0.8, -r * 0.35), "R", normal=(1, 0, 0), part=3))  # a bruise
    return parts


DESERTER_BODY = Body(scale=1.0, girth=1.04)


def deserter(action, frame):
    """An Ashen who has had enough: the grey of the camp, hood thrown back, no weapon."""
    b = DESERTER_BODY
    look = {"torso": ASH_GREY, "arms": DARK_LEATHER, "sleeves": ASH_GREY, "legs": Paint(["K", "k", "m"]),
            "boots": BOOT, "belt": DARK_LEATHER}
    if action == IDLE:
        p = stand(b, frame)
        p.hands = [(2.0, 2.0, 10.4 + 0.2 * frame), (1.6, -2.6, 8.2)]
    else:
        p = walk(b, frame, stride=2.2, arm_swing=1.6)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, 0.45), (r * 0.92, r * 0.98, r * 0.78), Paint(["K", "k"]),
                           part=4, axes=hm))
    # the hood hangs down his back; the cloak is torn off at one shoulder
    parts.append(Ellipsoid(trunk_point(b, p, (-2.0, 0, b.shoulder_z + 0.6)), (1.2, 2.4, 1.2), ASH_GREY, part=5))
    parts += cape(b, p, ASH_GREY, width=2.2, bottom=5.0)
    parts.append(Mark(head_point(head_c, hm, r * 0.95, -0.6, r * 0.2), "m", normal=(1, 0, 0), part=3))  # old ash paint
    return parts


def smuggler(action, frame):
    """The forest's pedlar in the dark green of one who keeps out of sight."""
    parts = forest_actors.pedlar(action, frame)
    dressed(parts, {("p", "P"): SMUGGLER_GREEN, ("r", "R", "o"): Paint(["K", "r", "R"]),
                    ("N", "b"): Paint(["g", "G"])}, {})
    # the hat's red feather becomes a dark one
    for t in parts:
        if isinstance(t, Line) and t.keys == ["E"]:
            t.keys = ["K"]
    return parts


# ---------------------------------------------------------------------------------------
# monsters

HOUND_FUR = Paint(["X", "K", "k", "m"])
HOUND_PALE = Paint(["K", "k", "m"])


def war_hound(action, frame):
    import actors
    parts = wolf(action, frame)
    for t in parts:
        if getattr(t, "paint", None) is actors.WOLF_FUR:
            t.paint = HOUND_FUR
        elif getattr(t, "paint", None) is actors.WOLF_PALE:
            t.paint = HOUND_PALE
        if isinstance(t, Mark) and t.key in ("L", "Y", "K"):
            t.key = "E"
    # the spiked collar
    neck = (3.0, 0.0, 8.6)
    parts.append(Ellipsoid(neck, (1.2, 2.2, 1.0), Paint(["k", "m", "M"]), part=2))
    for sgn in (1, -1):
        parts.append(Mark(add(neck, (0.4, sgn * 2.0, 0.3)), "w", normal=(0, sgn, 0), part=2))
    return scaled(parts, 1.08)


def raider(action, frame):
    return dressed(forest_actors.bandit(action, frame),
                   {("d", "e", "E"): ASH_PALE, ("r", "R"): ASH_GREY, ("K", "k"): BLOOD_MASK})


def ash_archer(action, frame):
    return dressed(forest_actors.archer(action, frame),
                   {("r", "R", "o"): ASH_GREY, ("d", "e"): ASH_MASK})


def reaver(action, frame):
    return dressed(forest_actors.ashen(action, frame), {("k", "m", "M"): Paint(["K", "k", "m"])},
                   {"Y": "E"})


WARCHIEF_PLATE = Paint(["d", "e", "E", "K"], gloss=True)


def warchief(action, frame):
    parts = dressed(forest_actors.ashen(action, frame),
                    {("K", "k", "m", "M"): Paint(["K", "d", "e", "E"], gloss=True),
                     ("k", "m", "M"): Paint(["K", "k", "m"]), ("K", "k"): Paint(["y", "Y", "L"])},
                    {"Y": "L"})
    return scaled(parts, 1.1)


SHAMAN_BODY = Body(scale=0.98, girth=0.96)
SHAMAN_ROBE = Paint(["m", "M", "w", "W"])
BONE = Paint(["M", "w", "W"])
EMBER = Paint(["d", "e", "E", "Y"])


def shaman(action, frame):
    b = SHAMAN_BODY
    look = {"torso": SHAMAN_ROBE, "arms": SHAMAN_ROBE, "legs": SHAMAN_ROBE, "boots": Paint(["K", "k"]),
            "hands": Paint(["k", "m"]), "belt": Paint(["d", "e"]), "skirt": SHAMAN_ROBE, "hem_z": 0.3, "hem_r": 3.0,
            "long_robe": True, "eyes": False}
    up = (0.1, -0.1, 1.0)
    if action == IDLE:
        p = stand(b, frame)
        p.hands[1] = (2.0, -3.2, 9.4 + 0.3 * frame)
    elif action == MOVING:
        p = walk(b, frame, stride=1.6, arm_swing=0.6)
        p.hands[1] = (1.8, -3.2, 9.6 + p.bob)
    else:
        p = Pose(b)
        p.feet = [(1.2, b.hip_y + 0.3, 0.9), (-1.0, -b.hip_y - 0.3, 0.9)]
        p.hands[1] = [(1.0, -2.6, 13.0), (4.0, -1.2, 11.6), (3.0, -1.6, 10.0)][frame]
        p.hands[0] = [(1.6, 3.0, 9.0), (4.4, 1.0, 12.0), (3.2, 2.0, 10.6)][frame]
        up = [(-0.2, 0.0, 1.0), (0.7, 0.1, 0.7), (0.4, 0.0, 0.9)][frame]
        p.lean = [-4, 12, 8][frame]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    forest_actors._hood(parts, head_c, hm, r, Paint(["k", "m", "M"]))
    # the bone mask with two ember eye holes
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.5, 0, -r * 0.1), (r * 0.55, r * 0.8, r * 0.8), BONE, part=3,
                           axes=hm))
    for sgn in (1, -1):
        q = head_point(head_c, hm, r * 1.02, sgn * r * 0.32, 0.0)
        parts.append(Mark(q, "E", normal=norm(sub(q, head_c)), part=3))
    # a string of small bones across the chest
    for k in (-2, -1, 0, 1, 2):
        q = trunk_point(b, p, (2.4 - abs(k) * 0.2, k * 0.9, b.chest_z + 0.4 - (2 - abs(k)) * 0.4))
        parts.append(Mark(q, "W", normal=(1, 0, 0), part=1))
    st = staff(p.hands[1], up, below=7.0, above=9.0, orb_r=1.2, glow=action == ATTACKING and frame == 1)
    for t in st:
        if isinstance(t, Ellipsoid):
            t.paint = EMBER if t.paint.ramp != ["T", "W"] else Paint(["E", "Y", "L"])
        else:
            t.keys = ["K", "k"]
    parts += st
    return parts


# ---------------------------------------------------------------------------------------
# sheets

ACTORS = {
    "scout-prisoner": (scout_prisoner, (IDLE, MOVING)),
    "captive": (captive, (IDLE, MOVING)),
    "deserter": (deserter, (IDLE, MOVING)),
    "smuggler": (smuggler, (IDLE, MOVING)),
    "war-hound": (war_hound, (IDLE, MOVING, ATTACKING)),
    "raider": (raider, (IDLE, MOVING, ATTACKING)),
    "ash-archer": (ash_archer, (IDLE, MOVING, ATTACKING)),
    "shaman": (shaman, (IDLE, MOVING, ATTACKING)),
    "reaver": (reaver, (IDLE, MOVING, ATTACKING)),
    "warchief": (warchief, (IDLE, MOVING, ATTACKING)),
}

# (elevation, feet row, widening seen from the side, extra widening seen head-on), as in actors.py
CAMERA = {"war-hound": (46.0, 20.8, 1.25, 0.55), "warchief": (32.0, 22.8, 1.0, 0.1)}


def frame_rows(actor, action, frame, facing, size=24):
    model = ACTORS[actor][0]
    e, c, side, front = CAMERA.get(actor, (32.0, 21.4, 1.0, 0.0))
    angle = facing_angle(facing)
    things = model(action, frame)
    wide = side + front * abs(math.sin(math.radians(angle)))
    if wide != 1.0:
        things = widened(things, wide)
    return render(turn(things, angle), w=size, h=size, cy=c, elevation=e)


def build_all(art_dir):
    import os
    from catalogue import entries, file_name
    cat = entries()
    for actor, (_model, actions) in ACTORS.items():
        for action in actions:
            name = f"{actor}-{action}"
            e = cat[name]
            frames = [frame_rows(actor, action, f, d, e["frame_width"])
                      for f in range(FRAMES[action]) for d in range(e["facings"])]
            strip(frames).save(os.path.join(art_dir, file_name(name)))
