"""Title pictures 129-133: 288 x 288, opaque.

A moonlit moor: the moon to the upper left, a keep on a crag to the upper right, standing
stones and a pale road, and the four heroes from left to right: Rogue, Enchantress, Warrior,
Huntress. 129 shows them all alike with "Choose your hero"; 130 + class shows that hero ringed
in light with the others dimmed, and the hero's name.

The game stretches these pictures to the whole 240 x 320 screen (a column kept from every 1.2,
a row from every 0.9), so the scene is painted the way the player sees it: on a 120 x 160 grid
of art pixels, each drawn as 2 x 2 screen pixels, with the lettering added in screen pixels.
The finished 240 x 320 screen is then packed into the 288 x 288 frame so that the game's own
stretch gives it back (columns the stretch never reads repeat their left neighbour; where two
screen rows share one stored row, lettering wins over scenery). `check_hit_boxes` proves that
every hero, highlight ring included, stays inside the box where a tap chooses it.
"""

import math
import os
import sys

from canvas import Canvas, parse_grid
from heroes import ROGUE, ENCHANTRESS, WARRIOR, HUNTRESS
from lettering import word_mask, light_letters, gold_row
from palette import DARKER, LIGHTER
import font

ART_W, ART_H = 120, 160          # art pixels
SCREEN_W, SCREEN_H = 240, 320    # what the player sees
STORED = 288                     # the stored picture is 288 x 288

# Hit boxes in the stored frame, bounds exclusive, by class (0 Warrior, 1 Rogue, 2 Huntress,
# 3 Enchantress).
HIT_BOXES = {1: (18, 105, 54, 201), 3: (71, 83, 116, 169), 0: (124, 75, 203, 167),
             2: (221, 92, 282, 193)}
NAMES = {0: "WARRIOR", 1: "ROGUE", 2: "HUNTRESS", 3: "ENCHANTRESS"}
TAGLINES = {0: "Steel and shield", 1: "Blades in the dark", 2: "Eyes of the wild",
            3: "Staff and starlight"}
FILE_NAMES = {129: "129-title.png", 130: "130-title-warrior.png", 131: "131-title-rogue.png",
              132: "132-title-huntress.png", 133: "133-title-enchantress.png"}

# Where each hero stands: art pixel of its grid's top-left corner. The feet rest on the
# bottom of the box, less the ring's pixel.
HERO_PLACES = {1: (ROGUE, 9, 61), 3: (ENCHANTRESS, 31, 49), 0: (WARRIOR, 54, 44),
               2: (HUNTRESS, 94, 53)}

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(x, y, t):
    """True on a share t (0..1) of the pixels, in an even ordered pattern."""
    return BAYER[y % 4][x % 4] < t * 16


def rng(seed):
    """A small deterministic generator, so the scene is the same on every run."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state >> 8


MOON = """
    .......cCCCCCc.......
    .....cCWWWWCCCCc.....
    ....cWWWCCCCCCCCc....
    ...cWWCCCCCCcCCCCc...
    ..cWWCCCcCCCCCCCCCc..
    .cWWCCCccCCCCCCCCCCc.
    .cWCCCCccCCCCCcCCCCc.
    cWWCCCCCCCCCCCccCCCCc
    cWCCCCCCCCCCCCccCCCCc
    cWCCCCCCCCCCCCCCCCCCc
    cWCCCCcCCCCCCCCCCCCcc
    cWCCCccCCCCCCCCCCCCcc
    cCCCCCcCCCCCCcCCCCCcc
    cCCCCCCCCCCCcccCCCCcc
    .cCCCCCCCCCCcccCCCcc.
    .cCCCCCCCCCCCcCCCccc.
    ..cCCCCCCCCCCCCCccc..
    ...cCCCCCCCCCCCccc...
    ....cccCCCCCCcccc....
    .....cccccccccc......
    .......cccccc........
"""

KEEP = """
    ..............K.............
    ..............KKKK..........
    ..............KEeeK.........
    ..............KeeK.....K....
    ..............KKK.....KeK...
    .........KKK.KKK.KKK.KedK...
    .........KbK.KbK.KnK.KeddK..
    .........KbKKKbKKKnKKeeddK..
    .........KbbNNNNNNnKKKKKKKK.
    .........KbNNNNNNNnKbNNNnnK.
    ..KKK.KKKKbNNNNNNNnKbNNNNnK.
    ..KbK.KnKKbNNKKNNNnKbNKKNnK.
    ..KbKKKnKKbNNKLNNNnKbNKYNnK.
    ..KbbNNnKKbNNKYNNNnKbNKYNnK.
    ..KbNNNnKKbNNNNNNNnKbNNNNnK.
    ..KbNKNnKKbNNNNNNNnKbNNNNnK.
    ..KbNYNnKKbNNNNNNNnKbNNNNnK.
    ..KbNNNnKKbNNNKKNNnKbNNNNnK.
    ..KbNNNnKKbNNNKYNNnKbNNNNnK.
    KKK.KKK.KKK.KKK.KKK.KKK.KKK.
    KbK.KbK.KNK.KNK.KNK.KnK.KnK.
    KbKKKbKKKNKKKNKKKNKKKnKKKnKK
    KbbbbNNNNNNNNNNNNNNNNNNNnnnK
    KbbNNNNNNNNKKKKNNNNNNNNNNnnK
    KbNNNNNNNNKnnnnKNNNNNNNNNNnK
    KbNNNNNNNNKnYYnKNNNNNNNNNNnK
"""

MENHIR = """
    ..KKK.
    .KMMmK
    KMMMmK
    KMwMmK
    KMMmmK
    KMMmkK
    KMMmkK
    KwMmkK
    KMMmkK
    KMmmkK
    KMMmkK
    KGmhkK
    KGGGgK
"""

LEANING_STONE = """
    ...KKK..
    ..KMMmK.
    ..KwMmK.
    .KMMmkK.
    .KMMmkK.
    .KwMmkK.
    KMMmkK..
    KMMmkK..
    KGMmkK..
    KGGgK...
"""

TRILITHON = """
    KKKKKKKKKKKKKK
    KwwMMMMMMMMmmK
    KMMmmmmmmmmmkK
    KKKKKKKKKKKKKK
    .KMmK....KMmK.
    .KwmK....KwmK.
    .KMmK....KMmK.
    .KMmK....KMmK.
    .KwmK....KwmK.
    .KMmK....KMmK.
    .KGhK....KGhK.
    .KGgK....KGgK.
"""

TUFT = """
    .h...h.
    .hG.hG.
    ..GhG..
"""


HEATHER = """
    .......G.....h.....
    ....G.hGh.P.hGh....
    ..hGhGGhGhGhGGGh...
    .hGGPGgGGgPGgGGGhG.
    hGgGGgggGgggGgPgGGh
    GggPgggngggggggggGg
    ggggnggnnggnggngggg
    gnnnnnnnnnnnnnnnnng
    nnnnnnnnnnnnnnnnnnn
    KnnnnnnnnnnnnnnnnnK
    KKnnnnnnnnnnnnnnnKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
    KKKKKKKKKKKKKKKKKKK
"""

BOULDER = """
    ....KKKKK...
    ..KKwMMMmKK.
    .KwMMMMMmmkK
    KwMMMMMmmmkK
    KMMMmmmmmkkK
    KmmmmmkkkkkK
    .KGhGkkkkGK.
    ..KKKKKKKK..
"""


def ridge(x):
    """Row of the distant hills' crest at column x."""
    return int(60 + 2.5 * math.sin(x / 9.0) + 1.5 * math.sin(x / 4.0 + 1.0))


def road_centre(y):
    """The road's centre column at row y: from the crag's foot down to the bottom edge."""
    t = (y - 64) / (ART_H - 64)
    return 92 - 34 * t + 8 * math.sin(t * math.pi * 1.2)


def paint_sky(c):
    bands = [(0, "X"), (16, "K"), (30, "n"), (46, "N"), (62, "b")]
    for y in range(0, 70):
        for i in range(len(bands) - 1):
            y0, k0 = bands[i]
            y1, k1 = bands[i + 1]
            if y0 <= y < y1:
                t = (y - y0) / (y1 - y0)
                break
        else:
            k0 = k1 = bands[-1][1]
            t = 0
        for x in range(ART_W):
            c.set(x, y, k1 if dither(x, y, t) else k0)
    # moon halo, then the moon
    mx, my, mr = 24, 22, 10.5
    for y in range(0, 50):
        for x in range(0, 56):
            d = math.hypot(x - mx, y - my)
            if mr < d < mr + 9 and dither(x, y, 1 - (d - mr) / 9):
                c.set(x, y, LIGHTER[c.get(x, y)])
    stars = rng(7)
    for _ in range(60):
        x, y = next(stars) % ART_W, next(stars) % 56
        if math.hypot(x - mx, y - my) < mr + 6:
            continue
        bright = next(stars) % 7
        c.set(x, y, "W" if bright == 0 else "C" if bright < 3 else "c")
        if bright == 0:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set(x + dx, y + dy, "B")
    c.stamp(MOON, mx - 10, my - 10)
    # two thin clouds drifting across the moon's lower half
    for (cx, cy, w) in ((30, 28, 26), (14, 33, 18), (60, 20, 14)):
        for x in range(cx - w, cx + w):
            f = 1 - abs(x - cx) / w
            c.set(x, cy, "B" if f > 0.3 and math.hypot(x - mx, cy - my) < mr + 3 else "N")
            if f > 0.25:
                c.set(x, cy + 1, "n" if math.hypot(x - mx, cy + 1 - my) > mr else "c")
            if f > 0.55:
                c.set(x, cy - 1, "b" if math.hypot(x - mx, cy - 1 - my) > mr + 1 else "C")


def paint_land(c):
    # distant hills
    for x in range(ART_W):
        top = ridge(x)
        c.set(x, top, "N")
        for y in range(top + 1, 70):
            c.set(x, y, "n")
    # the crag under the keep: a rock mass rising from the hills on the right, its left
    # faces catching the moon, with a path zigzagging up to the gate
    for y in range(30, 70):
        left = 97 - (y - 30) * 0.5 + 2 * math.sin(y * 0.9) + (y % 5 == 0)
        for x in range(max(0, int(left)), ART_W):
            edge = x - left
            crack = (x - int(left) + (y // 3)) % 7 == 0
            if edge < 1:
                k = "B" if y < 44 else "b"
            elif edge < 3 or crack:
                k = "b" if edge < 3 else "N"
            else:
                k = "n" if (x + y) % 11 else "N"
            c.set(x, y, k)
    path = [(89, 64), (97, 58), (93, 52), (101, 46), (97, 40), (104, 33)]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            c.set(x, y, "m")
            c.set(x, y + 1, "k")
    c.stamp(KEEP, 92, 6)
    # the moor, far to near: moonlit blue-green fading into dark foreground
    bands = [(62, "N"), (72, "g"), (86, "G"), (112, "g"), (134, "n"), (160, "K")]
    specks = rng(11)
    for x in range(ART_W):
        start = ridge(x) + 4
        for y in range(start, ART_H):
            if y < 70 and x > 80 and c.get(x, y) in "nNb":
                continue  # the crag's foot
            for i in range(len(bands) - 1):
                y0, k0 = bands[i]
                y1, k1 = bands[i + 1]
                if y0 <= y < y1:
                    t = (y - y0) / (y1 - y0)
                    break
            c.set(x, y, k1 if dither(x, y, t) else k0)
    # heather and stones in the grass
    for _ in range(260):
        x, y = next(specks) % ART_W, 66 + next(specks) % 60
        k = c.get(x, y)
        if k in "gG":
            c.set(x, y, "p" if next(specks) % 3 else "h")
    # the road
    for y in range(64, ART_H):
        cx = road_centre(y)
        hw = 0.8 + (y - 64) * 0.2
        for x in range(int(cx - hw), int(math.ceil(cx + hw)) + 1):
            d = abs(x - cx) / hw
            if d > 1:
                continue
            k = "k" if d > 0.82 else "M" if (d < 0.25 and y < 100) else "m"
            if y > 128:
                k = DARKER[k]
            if y > 146:
                k = DARKER[k]
            c.set(x, y, k)
    # standing stones
    c.stamp(TRILITHON, 1, 56)
    c.stamp(MENHIR, 22, 57)
    c.stamp(LEANING_STONE, 113, 64)
    c.stamp(MENHIR, 86, 66)
    for (x, y) in ((3, 118), (26, 124), (98, 116), (112, 127), (44, 112), (80, 110)):
        c.stamp(TUFT, x, y)
    # heather and a boulder close in front, framing the lettering
    c.stamp(HEATHER, -3, 146)
    c.stamp(HEATHER, 101, 142)
    c.stamp(BOULDER, 4, 138)


def hero_canvas(cls):
    grid, x, y = HERO_PLACES[cls]
    layer = Canvas(ART_W, ART_H)
    layer.stamp(parse_grid(grid), x, y)
    return layer


def ring_of(layer):
    """Pixels next to the hero (8 neighbours) that are not the hero."""
    ring = set()
    for y in range(layer.height):
        for x in range(layer.width):
            if layer.px[y][x] == ".":
                continue
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if layer.get(x + dx, y + dy) == "." and layer.inside(x + dx, y + dy):
                        ring.add((x + dx, y + dy))
    return ring


def feet_of(layer):
    xs = [x for y in range(layer.height) for x in range(layer.width) if layer.px[y][x] != "."]
    ys = [y for y in range(layer.height) for x in range(layer.width) if layer.px[y][x] != "."]
    return (min(xs) + max(xs)) / 2, max(ys), (max(xs) - min(xs)) / 2


def paint_scene(chosen):
    c = Canvas(ART_W, ART_H, "X")
    paint_sky(c)
    paint_land(c)
    layers = {cls: hero_canvas(cls) for cls in HERO_PLACES}
    # shadows on the grass, and a pool of light under the chosen hero
    for cls, layer in layers.items():
        fx, fy, half = feet_of(layer)
        if cls == chosen:
            for y in range(int(fy) - 6, int(fy) + 6):
                for x in range(int(fx - half - 6), int(fx + half + 7)):
                    d = ((x - fx) / (half + 6)) ** 2 + ((y - fy) / 5.5) ** 2
                    if d < 1 and c.inside(x, y) and dither(x, y, 1.6 * (1 - d)):
                        c.set(x, y, LIGHTER[c.get(x, y)])
        for x in range(int(fx - half), int(fx + half) + 1):
            if c.inside(x, int(fy) + 1):
                c.set(x, int(fy) + 1, DARKER[c.get(x, int(fy) + 1)])
    # the enchantress's orb lights the air around it (kept inside her box)
    ox, oy = HERO_PLACES[3][1] + 3, HERO_PLACES[3][2] + 2
    for y in range(max(oy - 6, HERO_PLACES[3][2]), oy + 7):
        for x in range(max(ox - 6, HERO_PLACES[3][1]), ox + 7):
            d = math.hypot(x - ox, y - oy)
            if d < 6.5 and dither(x, y, 1.1 - d / 6.5):
                c.set(x, y, "t" if d < 3.5 else LIGHTER[c.get(x, y)])
    for cls, layer in layers.items():
        if chosen is not None and cls != chosen:
            layer.shade(-1)
        c.blit(layer, 0, 0)
    if chosen is not None:
        for (x, y) in ring_of(layers[chosen]):
            c.set(x, y, "L")
    return c


def outlined_text(screen, priority, text, x, y, fill, outline="K"):
    """Game-font text at screen resolution, with a one-pixel ink outline for legibility."""
    glyphs = font.parse_glyphs()
    pts = set()
    pen = x
    for ch in text:
        rows = glyphs.get(ord(ch))
        if rows and ch != " ":
            for j, row in enumerate(rows):
                for i, v in enumerate(row):
                    if v == "#":
                        pts.add((pen + i, y + j))
        pen += 10
    for (px, py) in pts:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (px + dx, py + dy) not in pts:
                    screen.set(px + dx, py + dy, outline)
                    priority[(px + dx, py + dy)] = 1
    for p in pts:
        screen.set(*p, fill)
        priority[p] = 2


def text_width(text):
    return len(text) * 10 - 2


def paint_screen(chosen):
    """The whole 240 x 320 screen as the player sees it, and the lettering pixels with their
    weight (2 letter, 1 outline) for the packing.

    Screen rows 10k and 10k + 1 share one stored row, so the small text starts on a row
    10k + 1: the shared pairs then fall on the empty top row of its glyph cells."""
    screen = paint_scene(chosen).scaled(2)
    priority = {}
    if chosen is None:
        msg = "Choose your hero"
        outlined_text(screen, priority, msg, (SCREEN_W - text_width(msg)) // 2, 251, "C")
    else:
        mask, width = word_mask(NAMES[chosen], gap=2)
        left, top = (SCREEN_W - width) // 2, 238
        for p in light_letters(screen, mask, left, top, gold_row, shadow=lambda under: "X"):
            priority[p] = 1
        for (x, y) in mask:
            priority[(x + left, y + top)] = 2
        tag = TAGLINES[chosen]
        outlined_text(screen, priority, tag, (SCREEN_W - text_width(tag)) // 2, 261, "c")
    return screen, priority


def stored_columns():
    """For each stored column, the screen column it shows (the game reads i * 120 // 100)."""
    cols = [None] * STORED
    for i in range(SCREEN_W):
        cols[i * (STORED * 100 // SCREEN_W) // 100] = i
    for x in range(STORED):
        if cols[x] is None:
            cols[x] = cols[x - 1]   # never read by the game's stretch
    return cols


def stored_rows():
    """For each stored row, the screen rows that show it (the game reads j * 90 // 100)."""
    rows = [[] for _ in range(STORED)]
    for j in range(SCREEN_H):
        rows[j * (STORED * 100 // SCREEN_H) // 100].append(j)
    return rows


def pack(screen, priority):
    """Fold the 240 x 320 screen into the 288 x 288 stored frame."""
    cols, rows = stored_columns(), stored_rows()
    out = Canvas(STORED, STORED)
    for y in range(STORED):
        candidates = rows[y]
        for x in range(STORED):
            i = cols[x]
            j = max(candidates, key=lambda r: (priority.get((i, r), 0), -r))
            out.px[y][x] = screen.px[j][i]
    return out


def check_hit_boxes():
    """Every hero with its ring must lie inside its hit box in the stored frame."""
    cols, rows = stored_columns(), stored_rows()
    for cls, (left, top, right, bottom) in HIT_BOXES.items():
        layer = hero_canvas(cls)
        art = {(x, y) for y in range(ART_H) for x in range(ART_W) if layer.px[y][x] != "."}
        art |= ring_of(layer)
        for y in range(STORED):
            for x in range(STORED):
                i, j = cols[x], rows[y][0]
                hit = (i // 2, j // 2) in art or any((i // 2, jj // 2) in art for jj in rows[y])
                if hit and not (left < x < right and top < y < bottom):
                    raise SystemExit(f"title: {NAMES[cls].lower()} pixel at stored ({x}, {y}) "
                                     f"lies outside its hit box {left}<x<{right}, {top}<y<{bottom}")


def build_all(out_dir):
    check_hit_boxes()
    for number in range(129, 134):
        chosen = None if number == 129 else number - 130
        screen, priority = paint_screen(chosen)
        pack(screen, priority).save(os.path.join(out_dir, FILE_NAMES[number]))


if __name__ == "__main__":
    build_all(sys.argv[1] if len(sys.argv) > 1 else ".")
