"""Laying out a place's map in code: what the map scripts of the forest, the mountain, the camp
and the arena share.

`nearest_free(x, y, open_at, taken)` finds where a thing asked for at (x, y) can stand: the cell
itself when it is open and free, else the nearest open, free cell (rings of growing distance,
searched in a fixed order so the layout never changes between runs). Map scripts use it to
scatter monsters over ground that other layout steps may have filled with trees or rocks.

`write_map` writes the plan (rows of legend characters, an overlay name or None per cell, the
objects) as <stem>.tmj in Tiled's format with its two tilesets, after `check_plan`.
"""

import json
import os


def nearest_free(x, y, open_at, taken, reach=4):
    """The open cell nearest (x, y) not in `taken` (a set of (x, y)); ValueError when none lies
    within `reach` steps."""
    for d in range(reach + 1):
        for dy in range(-d, d + 1):
            for dx in (-(d - abs(dy)), d - abs(dy)) if d - abs(dy) else (0,):
                cx, cy = x + dx, y + dy
                if (cx, cy) not in taken and open_at(cx, cy):
                    return cx, cy
    raise ValueError(f"no open, free cell within {reach} of ({x}, {y})")


def scatter_free(points, open_at, taken):
    """nearest_free for each point in turn, each cell found taken for the next."""
    out = []
    for (x, y) in points:
        cell = nearest_free(x, y, open_at, taken)
        taken.add(cell)
        out.append(cell)
    return out


def check_plan(rows, width, height, legend, objects, first_row=0):
    """Every row of the plan as wide as the map, every character a tile, one object per cell.
    first_row numbers the plan's rows when it is only the lower part of a map."""
    if len(rows) != height:
        raise ValueError(f"the plan has {len(rows)} rows, not {height}")
    for y, row in enumerate(rows, first_row):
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


def write_map(out_dir, stem, rows, legend, overlay_rows, objects, tiles, overlays, data_first=True):
    """Write <stem>.tmj with its terrain.tsj and overlay.tsj. rows: legend characters; overlay_rows:
    an overlay name or None per cell; objects: (name in Tiled, def, x, y, properties), where a
    property "to" names another object. data_first: each layer's keys in Tiled's own order (its
    data first); the arena's map was first written with the shared keys first, and keeps them so
    its file stays as it is."""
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

    def tile_layer(data, number, name):
        if data_first:
            return dict(sorted(dict(layer, data=data, id=number, name=name).items()))
        return dict(layer, data=data, id=number, name=name)
    tmj = {
        "compressionlevel": -1, "height": height, "infinite": False,
        "layers": [tile_layer(terrain, 1, "terrain"), tile_layer(overlay, 2, "overlay"),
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
