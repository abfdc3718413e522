"""What every place's art scripts do the same way once their pictures are drawn: check them
against the catalogue and write them to resources/art/.

A place (the forest, the mountain, the camp, the arena) draws its pictures in its own
<place>_tiles.py, <place>_props.py and <place>_actors.py and hands them here:

- `save_tiles(painters, tiles, art_dir)`: each opaque 24 x 24 map tile from its painter.
- `prop_sheets(items, single, projectiles, animated, own=None)`: the item, scenery, projectile and
  animated sheets, shaped as the catalogue says; `save_sheets(sheets, art_dir)` writes them.
- `actor_frame(...)` and `save_actor_sheets(actors, cameras, art_dir)`: the ray-cast figures,
  one strip per action with every facing of every frame.

The catalogue (catalogue.entries, with every place's pictures) is read when these run, never
when this module is imported, so a place's catalogue can import its drawing modules freely.
"""

import math
import os


S = 24

# (elevation, feet row, widening seen from the side, extra widening seen head-on): upright
# figures are seen from the village's low camera at their true width.
UPRIGHT_CAMERA = (32.0, 21.4, 1.0, 0.0)


def tile(painter, name):
    """One map tile, checked opaque as the village's are (tiles.painted)."""
    from tiles import painted
    return painted(name, painter)


def save_tiles(painters, tiles, art_dir):
    """Write every tile of a place's TILES list ((number, name, passable, what) rows)."""
    from catalogue import file_name
    for _number, name, _passable, _what in tiles:
        tile(painters[name], name).save(os.path.join(art_dir, file_name(name)))


def prop_sheets(items, single, projectiles, animated, own=None):
    """name -> Canvas: items raised off the ground, single pictures as drawn, projectiles in
    every facing (45 degrees apart), animated scenery frame after frame. Each is checked against
    the catalogue's shape; with `own` (a set of names) also that it is one of the place's."""
    from catalogue import entries
    from props import _raised, _strip
    cat = entries()
    out = {}
    for name, fn in items.items():
        out[name] = _raised(fn())
    for name, fn in single.items():
        out[name] = fn()
    for name, fn in projectiles.items():
        out[name] = _strip([fn(d * 45) for d in range(cat[name]["facings"])])
    for name, fn in animated.items():
        out[name] = _strip([fn(f) for f in range(cat[name]["frames"])])
    for name, c in out.items():
        if own is not None and name not in own:
            raise ValueError(f"{name} is not one of this place's sheets")
        e = cat[name]
        want = (e["frames"] * e["facings"] * e["frame_width"], e["frame_height"])
        if (c.width, c.height) != want:
            raise ValueError(f"{name}: drawn {c.width} x {c.height}, the catalogue says {want}")
    return out


def save_sheets(sheets, art_dir):
    from catalogue import file_name
    for name, c in sheets.items():
        c.save(os.path.join(art_dir, file_name(name)))


def actor_frame(model, camera, action, frame, facing, size=S):
    """One frame of a figure (rows of keys): posed, widened as its camera says, turned to the
    facing (0 east, then anticlockwise in steps of 45 degrees) and ray-cast."""
    from solid import render, turn, widened
    elevation, feet, side, front = camera
    angle = facing * 45.0
    things = model(action, frame)
    wide = side + front * abs(math.sin(math.radians(angle)))
    if wide != 1.0:
        things = widened(things, wide)
    return render(turn(things, angle), w=size, h=size, cy=feet, elevation=elevation)


def save_actor_sheets(actors, cameras, art_dir):
    """Write every sheet of a place's figures. `actors`: name -> (model, actions), the sheet of
    an action named "<name>-<action>"; `cameras`: name -> camera for the low creatures, the rest
    upright."""
    from actors import FRAMES, strip
    from catalogue import entries, file_name
    cat = entries()
    for actor, (model, actions) in actors.items():
        camera = cameras.get(actor, UPRIGHT_CAMERA)
        for action in actions:
            name = f"{actor}-{action}"
            e = cat[name]
            frames = [actor_frame(model, camera, action, f, d, e["frame_width"])
                      for f in range(FRAMES[action]) for d in range(e["facings"])]
            if len(frames) != e["frames"] * e["facings"]:
                raise ValueError(f"{name}: {len(frames)} frames, the catalogue says {e['frames']} x {e['facings']}")
            strip(frames).save(os.path.join(art_dir, file_name(name)))
