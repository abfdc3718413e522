"""On-screen controls, all keyed (magenta is transparent):

- 8000-8008: the direction pad, nine 16 x 16 cells read row by row from the top left (up-left,
  up, up-right, left, attack, right, down-left, down, down-right). They are cut from one
  48 x 48 pad: an iron disc, a raised steel cross with engraved arrows, arrows for the
  diagonals on the disc, and a red attack gem in the middle.
- 8009-8017: the same cells pressed: the steel sunk (light and shade swapped) and the arrows
  lit gold.
- 8018 / 8019: the menu button with no menu open / with a menu open (pressed, lines lit).
- 8020: the bag button (13 x 18), a leather pouch for the next quick-use item.
"""

import math
import os
import sys

from canvas import Canvas, parse_grid
from palette import LIGHTER
from shapes import shape_canvas

SIZE = 48
CENTRE = 23.5

UP_ARROW = """
    ...K...
    ..KKK..
    .KKKKK.
    KKKKKKK
"""

UP_LEFT_ARROW = """
    KKKKK
    KKKK.
    KKK..
    KK...
    K....
"""


def rotate(rows):
    """Quarter turn clockwise of a grid."""
    return ["".join(rows[len(rows) - 1 - j][i] for j in range(len(rows))) for i in range(len(rows[0]))]


def flip_h(rows):
    return [r[::-1] for r in rows]


def flip_v(rows):
    return rows[::-1]


def in_cross(x, y):
    # a plus of two 14-pixel bars with clipped corners at the ends
    vert = 17 <= x <= 30 and 2 <= y <= 45 and not ((y < 4 or y > 43) and (x < 19 or x > 28))
    horiz = 17 <= y <= 30 and 2 <= x <= 45 and not ((x < 4 or x > 43) and (y < 19 or y > 28))
    return vert or horiz


def in_disc(x, y):
    return math.hypot(x - CENTRE, y - CENTRE) < 23.6


def in_gem(x, y):
    return math.hypot(x - CENTRE, y - CENTRE) < 6.2


def render_pad(pressed):
    c = Canvas(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            if not in_disc(x, y):
                continue
            d = math.hypot(x - CENTRE, y - CENTRE)
            k = "k"
            if d > 21.8:
                k = "m" if (x + y) < 44 else "K"   # rim: lit upper left, shaded lower right
            c.set(x, y, k)
    # the edge of the disc
    for y in range(SIZE):
        for x in range(SIZE):
            if in_disc(x, y) and any(not in_disc(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, "K")
    # the raised cross
    face, lit, shade = ("m", "k", "M") if pressed else ("M", "w", "m")
    for y in range(SIZE):
        for x in range(SIZE):
            if not in_cross(x, y):
                continue
            edge_tl = not in_cross(x - 1, y) or not in_cross(x, y - 1)
            edge_br = not in_cross(x + 1, y) or not in_cross(x, y + 1)
            outer = any(not in_cross(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            c.set(x, y, face)
            if outer:
                c.set(x, y, "K")
            elif edge_tl or not in_cross(x - 2, y) or not in_cross(x, y - 2):
                c.set(x, y, lit)
            elif edge_br or not in_cross(x + 2, y) or not in_cross(x, y + 2):
                c.set(x, y, shade)
    # arrows: engraved on the cross, painted on the disc for the diagonals
    arrow = "L" if pressed else "k"
    diag = "L" if pressed else "M"
    up = parse_grid(UP_ARROW)
    right = rotate(up)
    down = flip_v(up)
    left = flip_h(right)
    for grid, x, y in ((up, 20, 5), (down, 20, 39), (left, 5, 20), (right, 39, 20)):
        c.stamp([r.replace("K", arrow) for r in grid], x, y)
    ul = parse_grid(UP_LEFT_ARROW)
    for grid, x, y in ((ul, 7, 7), (flip_h(ul), 36, 7), (flip_v(ul), 7, 36),
                       (flip_v(flip_h(ul)), 36, 36)):
        c.stamp([r.replace("K", diag) for r in grid], x, y)
    # the attack gem
    for y in range(SIZE):
        for x in range(SIZE):
            if not in_gem(x, y):
                continue
            d = math.hypot(x - CENTRE, y - CENTRE)
            if d > 5.2:
                k = "K"
            else:
                light = (CENTRE - x) + (CENTRE - y)   # towards the upper left
                k = "e"
                if light > 3.5:
                    k = "E"
                elif light < -3.5:
                    k = "d"
                if pressed:
                    k = LIGHTER[k] if k != "E" else "L"
            c.set(x, y, k)
    c.set(21, 21, "W")
    c.set(22, 21, "W" if not pressed else "L")
    return c


def cells(pad):
    out = []
    for row in range(3):
        for col in range(3):
            cell = Canvas(16, 16)
            for y in range(16):
                for x in range(16):
                    cell.px[y][x] = pad.px[row * 16 + y][col * 16 + x]
            out.append(cell)
    return out


PAD_NAMES = ["up-left", "up", "up-right", "left", "attack", "right", "down-left", "down",
             "down-right"]

MENU_BUTTON = """
    ....++++####....
    ..++########--..
    .++##########--.
    .+############-.
    +##kkkkkkkkkk##-
    +##############-
    +##############-
    +##kkkkkkkkkk##-
    +##############-
    +##############-
    +##kkkkkkkkkk##-
    +##############-
    .+############-.
    .+###########--.
    ..+##########-..
    ....--------....
"""

BAG = """
    .+#-...+#-.
    .+##-.+##-.
    ..+##+##-..
    ...+###-...
    ..YYYYYYy..
    .+#######-.
    +####+####-
    +##+######-
    +#+#######-
    +#########-
    +#########-
    +########--
    .+######--.
    ..+-----=..
"""


def menu_button(open_):
    shape = MENU_BUTTON
    if open_:
        # sunk: the light edge moves to the lower right and the lines are lit
        shape = shape.replace("+", "x").replace("-", "+").replace("x", "-").replace("k", "L")
    return shape_canvas(18, 18, shape, "m" if open_ else "M", bevel=not open_)


def build_all(out_dir):
    for pressed, base in ((False, 8000), (True, 8009)):
        for k, cell in enumerate(cells(render_pad(pressed))):
            suffix = "-pressed" if pressed else ""
            cell.save(os.path.join(out_dir, f"{base + k}-pad-{PAD_NAMES[k]}{suffix}.png"))
    menu_button(False).save(os.path.join(out_dir, "8018-menu-closed.png"))
    menu_button(True).save(os.path.join(out_dir, "8019-menu-open.png"))
    shape_canvas(13, 18, BAG, "R", ox=1, oy=2).save(os.path.join(out_dir, "8020-bag.png"))


if __name__ == "__main__":
    build_all(sys.argv[1] if len(sys.argv) > 1 else ".")
