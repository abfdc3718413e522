"""What every place's picture scripts share: its catalogue added to the game's, its tiles and
sheets written out and checked, and its map written in Tiled's format.

A place keeps its pictures in its own number ranges (so places made side by side never collide)
and lists them as the mountain's catalogue does: TILES (number, name, passable, what), SHEETS
(number, name, frames, facings, frame width, frame height, what) and OVERLAYS (number, name,
group, index, what).
"""

import json
import os

from canvas import Canvas


# ---------------------------------------------------------------------------------------
# the catalogue

def own_entries(tiles, sheets, overlays):
    """The catalogue entries of a place's pictures, as catalogue.entries gives them."""
    out = {}
    for number, name, passable, what in tiles:
        out[name] = {"number": number, "kind": "tile", "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "passable": passable, "what": what}
    for number, name, frames, facings, fw, fh, what in sheets:
        out[name] = {"number": number, "kind": "sheet", "frames": frames, "facings": facings,
                     "frame_width": fw, "frame_height": fh, "what": what}
    for number, name, group, index, what in overlays:
        out[name] = {"number": number, "kind": "overlay", "frames": 1, "facings": 1, "frame_width": 24,
                     "frame_height": 24, "group": group, "index": index, "code": 16 * group + index, "what": what}
    return out


def check_entries(others, own, ranges, place):
    """Each picture inside its place's range for its kind, an overlay where its group says, and no
    name or number taken twice."""
    numbers = {e["number"]: n for n, e in others.items()}
    for name, e in own.items():
        lo, hi = ranges[e["kind"]]
        if e["kind"] == "overlay" and e["number"] != 6056 + 4 * e["group"] + e["index"] - 1:
            raise ValueError(f"{name}: group {e['group']} index {e['index']} is not picture {e['number']}")
        if not lo <= e["number"] <= hi:
            raise ValueError(f"{name}: {e['number']} outside the {place}'s {e['kind']}s {lo}..{hi}")
        if name in others or e["number"] in numbers:
            raise ValueError(f"{name} ({e['number']}) is already in the catalogue")


def extended(entries_, tiles, sheets, overlays, ranges, place):
    """catalogue.entries with a place's pictures added."""
    def with_place():
        out = entries_()
        own = own_entries(tiles, sheets, overlays)
        check_entries(out, own, ranges, place)
        out.update(own)
        return out
    return with_place


# ---------------------------------------------------------------------------------------
# pictures

def build_tiles(painters, tiles, art_dir, size=24):
    """Paint and write every tile; a tile is opaque, so a pixel left transparent is a fault."""
    from catalogue import file_name  # catalogue.py imports the places' catalogues, which import this
    for _number, name, _passable, _what in tiles:
        c = Canvas(size, size)
        painters[name](c)
        for y in range(size):
            for x in range(size):
                if c.get(x, y) == ".":
                    raise ValueError(f"tile {name}: pixel {x},{y} left transparent")
        c.save(os.path.join(art_dir, file_name(name)))


def draw_sheets(items, single, projectiles, animated):
    """name -> Canvas of a place's one-facing sheets: items (raised in their frame), single
    pictures, projectiles in their facings and animated scenery in its frames."""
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
    return out


def build_actors(actors, camera, art_dir):
    """Write the sheets of a place's actors: name -> (model, actions), camera: name ->
    (elevation, feet row, widening seen from the side, extra widening seen head-on)."""
    import math
    from actors import FRAMES, facing_angle, strip
    from catalogue import entries, file_name
    from solid import render, turn, widened
    cat = entries()
    for actor, (model, actions) in actors.items():
        e, c, side, front = camera.get(actor, (32.0, 21.4, 1.0, 0.0))
        for action in actions:
            name = f"{actor}-{action}"
            frames = []
            for f in range(FRAMES[action]):
                for d in range(cat[name]["facings"]):
                    angle = facing_angle(d)
                    things = model(action, f)
                    wide = side + front * abs(math.sin(math.radians(angle)))
                    if wide != 1.0:
                        things = widened(things, wide)
                    frames.append(render(turn(things, angle), w=cat[name]["frame_width"], h=cat[name]["frame_width"],
                                         cy=c, elevation=e))
            strip(frames).save(os.path.join(art_dir, file_name(name)))


def build_sheets(drawn, sheets, place, art_dir):
    """Write the one-facing sheets a place drew (name -> Canvas), each the size its catalogue
    entry says."""
    from catalogue import entries, file_name
    cat = entries()
    mine = {s[1] for s in sheets}
    for name, c in drawn.items():
        if name not in mine:
            raise ValueError(f"{name} is not one of the {place}'s sheets")
        e = cat[name]
        want = (e["frames"] * e["facings"] * e["frame_width"], e["frame_height"])
        if (c.width, c.height) != want:
            raise ValueError(f"{name}: drawn {c.width} x {c.height}, the catalogue says {want}")
        c.save(os.path.join(art_dir, file_name(name)))


# ---------------------------------------------------------------------------------------
# the map

def check_plan(rows, width, height, legend, objects):
    if len(rows) != height:
        raise ValueError(f"the plan has {len(rows)} rows, not {height}")
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"plan row {y} has {len(row)} cells, not {width}")
        for x, ch in enumerate(row):
            if ch not in legend:
                raise ValueError(f"plan row {y} column {x}: '{ch}' is no tile")
    seen = {}
    for name, _d, x, y, _p in objects:
        if (x, y) in seen:
            raise ValueError(f"{name} and {seen[(x, y)]} both stand on ({x}, {y})")
        seen[(x, y)] = name


def _tileset(name, pictures, extra=None):
    tiles = [{"id": i, "image": f"../../art/{number}-{n}.png", "imageheight": 24, "imagewidth": 24}
             for i, (number, n) in enumerate(pictures)]
    data = {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
            "name": name, "spacing": 0, "tilecount": len(tiles), "tiledversion": "1.8.2",
            "tileheight": 24, "tiles": tiles, "tilewidth": 24, "type": "tileset", "version": "1.8"}
    data.update(extra or {})
    return data


def _write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_map(out_dir, stem, rows, legend, overlay_rows, objects, tiles, overlays):
    """Write <stem>.tmj with its terrain.tsj and overlay.tsj. rows: legend characters; overlay_rows:
    an overlay name or None per cell; objects: (name in Tiled, def, x, y, properties), where a
    property "to" names another object."""
    height, width = len(rows), len(rows[0])
    check_plan(rows, width, height, legend, objects)
    os.makedirs(out_dir, exist_ok=True)
    gid = {t[1]: i + 1 for i, t in enumerate(tiles)}
    terrain = [gid[legend[ch]] for row in rows for ch in row]
    ogid = {o[1]: 101 + i for i, o in enumerate(overlays)}
    overlay = [ogid[name] if name else 0 for row in overlay_rows for name in row]
    ids = {}
    for k, (name, _d, _x, _y, _p) in enumerate(objects):
        ids.setdefault(name, k + 1)
    placed = []
    for k, (name, d, x, y, props) in enumerate(objects):
        properties = [{"name": "def", "type": "string", "value": d}]
        for key, value in props.items():
            if key == "to":
                properties.append({"name": "to", "type": "object", "value": ids[value]})
            else:
                properties.append({"name": key, "type": "string", "value": value})
        placed.append({"height": 0, "id": k + 1, "name": name, "point": True, "properties": properties,
                       "rotation": 0, "type": "", "visible": True, "width": 0, "x": x * 24 + 12, "y": y * 24 + 12})
    layer = {"height": height, "opacity": 1, "type": "tilelayer", "visible": True, "width": width, "x": 0, "y": 0}
    tmj = {
        "compressionlevel": -1, "height": height, "infinite": False,
        "layers": [dict(layer, data=terrain, id=1, name="terrain"), dict(layer, data=overlay, id=2, name="overlay"),
                   {"draworder": "topdown", "id": 3, "name": "objects", "objects": placed, "opacity": 1,
                    "type": "objectgroup", "visible": True, "x": 0, "y": 0}],
        "nextlayerid": 4, "nextobjectid": len(placed) + 1, "orientation": "orthogonal",
        "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 24,
        "tilesets": [{"firstgid": 1, "source": "terrain.tsj"}, {"firstgid": 101, "source": "overlay.tsj"}],
        "tilewidth": 24, "type": "map", "version": "1.8", "width": width,
    }
    _write_json(os.path.join(out_dir, "terrain.tsj"), _tileset(stem, [(t[0], t[1]) for t in tiles]))
    _write_json(os.path.join(out_dir, "overlay.tsj"),
                _tileset("overlay", [(o[0], o[1]) for o in overlays], {"transparentcolor": "#ff00ff"}))
    _write_json(os.path.join(out_dir, stem + ".tmj"), tmj)
