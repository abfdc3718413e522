"""Laying out a place's map in code: what the forest's and the mountain's map scripts share.

`nearest_free(x, y, open_at, taken)` finds where a thing asked for at (x, y) can stand: the cell
itself when it is open and free, else the nearest open, free cell (rings of growing distance,
searched in a fixed order so the layout never changes between runs). Map scripts use it to
scatter monsters over ground that other layout steps may have filled with trees or rocks.
"""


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
