"""Small lit shapes: the status icons, the buttons and the window icon share this lighting.

A shape is ASCII art in marks rather than colours:
    '#' body (the ramp's middle step)   '+' one step lighter   '-' one step darker
    '=' two steps darker                '.' nothing
    any palette key in capitals or lower case other than those: that colour, as is
`light_shape` turns the marks into a ramp's colours, brightens the upper-left edges, darkens
the lower-right edges and draws an ink outline around the whole shape.
"""

from canvas import Canvas
from palette import DARKER, LIGHTER, RGB

MARKS = "#+-="

RAMPS = {
    "gold": "Y",
    "red": "e",
    "steel": "M",
    "stone": "m",
    "leather": "R",
    "blue": "B",
}


def parse_marks(text):
    lines = [ln for ln in text.strip("\n").split("\n")]
    indent = min(len(ln) - len(ln.lstrip()) for ln in lines if ln.strip())
    rows = [ln[indent:].rstrip() for ln in lines]
    width = max(len(r) for r in rows)
    rows = [r.ljust(width, ".") for r in rows]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in MARKS and ch != "." and ch not in RGB:
                raise ValueError(f"shape row {y} column {x}: unknown mark '{ch}'")
    return rows


def light_shape(canvas, text, ox, oy, base, outline="K", bevel=True):
    """Draw a marked shape with its top-left at (ox, oy) in the ramp whose middle key is `base`."""
    rows = parse_marks(text)
    inside = {(x, y) for y, r in enumerate(rows) for x, ch in enumerate(r) if ch != "."}
    for (x, y) in inside:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in inside:
                    canvas.set(ox + x + dx, oy + y + dy, outline)
    for (x, y) in inside:
        ch = rows[y][x]
        if ch not in MARKS:
            canvas.set(ox + x, oy + y, ch)
            continue
        k = base
        if ch == "+":
            k = LIGHTER[k]
        elif ch == "-":
            k = DARKER[k]
        elif ch == "=":
            k = DARKER[DARKER[k]]
        if bevel and ch in "#+":
            if (x - 1, y) not in inside or (x, y - 1) not in inside:
                k = LIGHTER[k]
            elif (x + 1, y) not in inside or (x, y + 1) not in inside:
                k = DARKER[k]
        canvas.set(ox + x, oy + y, k)


def shape_canvas(width, height, text, base, ox=1, oy=1, **kw):
    c = Canvas(width, height)
    light_shape(c, text, ox, oy, base, **kw)
    return c
