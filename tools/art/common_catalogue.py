"""A place's own part of the picture catalogue, in the shape catalogue.py keeps.

Each place lists its pictures in <place>_catalogue.py as three tables, the village's shapes:
TILES (number, name, passable, what), SHEETS (number, name, frames, facings, frame width, frame
height, what) and OVERLAYS (number, name, group, index, what), and hands them to catalogue.py as

    extended = common_catalogue.extension("the camp", TILES, SHEETS, OVERLAYS,
                                          {"tile": (5600, 5799), "sheet": (5600, 5799), "overlay": (6300, 6399)})

catalogue.py then takes them in with one line (`entries = <place>_catalogue.extended(entries)`).
The check refuses a picture outside the place's ranges, an overlay whose group and index are not
its number (overlay m is picture 6056 + m, its map code 16 x group + index) and a name or number
that another place already uses.
"""


def records(tiles, sheets, overlays):
    """name -> catalogue record, as catalogue.entries gives them."""
    out = {}
    for number, name, passable, what in tiles:
        out[name] = {"number": number, "kind": "tile", "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "passable": passable, "what": what}
    for number, name, frames, facings, fw, fh, what in sheets:
        out[name] = {"number": number, "kind": "sheet", "frames": frames, "facings": facings,
                     "frame_width": fw, "frame_height": fh, "what": what}
    for number, name, group, index, what in overlays:
        out[name] = {"number": number, "kind": "overlay", "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "group": group, "index": index,
                     "code": 16 * group + index, "what": what}
    return out


def check(place, own, others, ranges):
    """Raise ValueError for the first picture of `own` that does not fit (see above)."""
    numbers = {e["number"]: n for n, e in others.items()}
    for name, e in own.items():
        n = e["number"]
        lo, hi = ranges[e["kind"]]
        if not lo <= n <= hi:
            raise ValueError(f"{name}: {n} outside {place}'s {e['kind']}s {lo}..{hi}")
        if e["kind"] == "overlay" and n != 6056 + 4 * e["group"] + e["index"] - 1:
            raise ValueError(f"{name}: group {e['group']} index {e['index']} is not picture {n}")
        if name in others or n in numbers:
            raise ValueError(f"{name} ({n}) is already in the catalogue")
        numbers[n] = name


def extension(place, tiles, sheets, overlays, ranges):
    """A function that wraps catalogue.entries so that it also gives this place's pictures."""
    def extended(entries):
        def with_place():
            out = entries()
            own = records(tiles, sheets, overlays)
            check(place, own, out, ranges)
            out.update(own)
            return out
        return with_place
    return extended
