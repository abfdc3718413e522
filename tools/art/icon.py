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


if __name__ == "__main__":
    save(sys.argv[1] if len(sys.argv) > 1 else "icon.png")
