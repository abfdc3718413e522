"""Window icon: resources/icon.png, 32 x 32 with a transparent surround (PNG alpha).

A heater shield with a gold rim and a night-blue field bearing the chiselled gold V of the
logo's lettering style, lit from the top-left like everything else.
"""

import sys

from canvas import Canvas, parse_grid
from lettering import light_letters
from palette import RGB
from png import write_png

SHIELD = """
        .##########################.
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        ############################
        .##########################.
        .##########################.
        ..########################..
        ..########################..
        ...######################...
        ....####################....
        .....##################.....
        ......################......
        .......##############.......
        ........############........
        .........##########.........
        ..........########..........
        ...........######...........
        ............####............
"""

V = """
        #####.....####
        .####......##.
        .####......##.
        ..####....##..
        ..####....##..
        ...####..##...
        ...####..##...
        ....######....
        ....######....
        .....####.....
        .....####.....
        ......##......
"""


def build():
    c = Canvas(32, 32)
    shield = parse_grid(SHIELD.replace("#", "W"))
    ox, oy = 2, 1
    inside = {(x, y) for y, r in enumerate(shield) for x, ch in enumerate(r) if ch != "."}

    def depth(x, y):
        # distance in pixels to the nearest pixel outside the shield (up to 3)
        for d in range(1, 4):
            for dx in range(-d, d + 1):
                for dy in range(-d, d + 1):
                    if (x + dx, y + dy) not in inside:
                        return d
        return 4

    for (x, y) in inside:
        d = depth(x, y)
        upper_left = x + y < 26
        if d == 1:
            k = "K"
        elif d == 2:
            k = "L" if upper_left else "Y"
        elif d == 3:
            k = "y"
        else:
            k = "B" if x < 14 else "b"   # the field, parted: lit half and shaded half
        c.set(ox + x, oy + y, k)
    mask = {(x, y) for y, r in enumerate(parse_grid(V.replace("#", "W"))) for x, ch in
            enumerate(r) if ch != "."}
    light_letters(c, mask, 9, 7, lambda y: "L" if y < 4 else "Y" if y < 9 else "y",
                  shadow=lambda under: "N")
    return c


def save(path):
    c = build()
    rows = [[RGB[k] + (255,) if k != "." else (0, 0, 0, 0) for k in row] for row in c.px]
    write_png(path, rows, alpha=True)


# The desktop's icon theme wants these sizes (hicolor); the 32 x 32 picture is the master.
DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256)


def resized(rows, size):
    """The icon at size x size: whole multiples stay crisp pixels, other sizes average the area
    each new pixel covers (alpha-weighted, so the transparent surround does not darken the rim)."""
    n = len(rows)
    if size % n == 0:
        f = size // n
        return [[px for px in row for _ in range(f)] for row in rows for _ in range(f)]
    out = []
    for y in range(size):
        y0, y1 = y * n / size, (y + 1) * n / size
        line = []
        for x in range(size):
            x0, x1 = x * n / size, (x + 1) * n / size
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(y0), min(n, int(-(-y1 // 1)))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(n, int(-(-x1 // 1)))):
                    w = (min(x1, sx + 1) - max(x0, sx)) * wy
                    r, g, b, a = rows[sy][sx]
                    acc[0] += r * a * w
                    acc[1] += g * a * w
                    acc[2] += b * a * w
                    acc[3] += a * w
            area = (x1 - x0) * (y1 - y0)
            a = acc[3] / area
            if acc[3] == 0:
                line.append((0, 0, 0, 0))
            else:
                line.append(tuple(round(c / acc[3]) for c in acc[:3]) + (round(a),))
        out.append(line)
    return out


def save_desktop_icons(folder, name):
    """folder/NxN/apps/name.png for every desktop size."""
    import os
    c = build()
    rows = [[RGB[k] + (255,) if k != "." else (0, 0, 0, 0) for k in row] for row in c.px]
    for size in DESKTOP_SIZES:
        where = os.path.join(folder, "%dx%d" % (size, size), "apps")
        os.makedirs(where, exist_ok=True)
        write_png(os.path.join(where, name + ".png"), resized(rows, size), alpha=True)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--desktop":
        save_desktop_icons(sys.argv[2], sys.argv[3])
    else:
        save(sys.argv[1] if len(sys.argv) > 1 else "icon.png")
