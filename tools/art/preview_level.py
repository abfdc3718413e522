"""Check pictures for the level art, drawn from the PNGs in resources/art as the game shows them.

    python3 tools/art/preview_level.py [OUT_DIR]     (default: build/art-preview)

Writes:
- village-map.png: a mock village of tiles, overlays and actors, every picture doubled as the
  game doubles it when it loads a level;
- village-screen.png (240 x 320) and village-screen-2x.png: one screen of it with the HUD band
  and the corner buttons, as the player sees it; menu-screen-2x.png: the menu window head;
- sheets/<number>-<name>.png: every sprite sheet enlarged 4x with its frames on a grid, the
  facings of each animation frame in a row;
- walk-<hero>.png: the hero walking in all eight facings, frame by frame (columns: facings
  from east counter-clockwise, rows: the four frames);
- tiles.png and overlays.png: every tile, and every overlay over its usual ground, 2x.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import entries, file_name  # noqa: E402
from png import read_png, write_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "resources", "art")
KEY = (255, 0, 255)
CAT = entries()


_CACHE = {}


def load(name):
    if name not in _CACHE:
        _CACHE[name] = read_png(os.path.join(ART, file_name(name)))
    return _CACHE[name]


def load_number(n):
    for f in os.listdir(ART):
        if f.split("-")[0] == str(n) and f.endswith(".png"):
            return read_png(os.path.join(ART, f))
    return None


def blank(w, h, colour=(0, 0, 0)):
    return [[colour] * w for _ in range(h)]


def doubled(rows, f=2):
    return [[p for p in row for _ in range(f)] for row in rows for _ in range(f)]


def blit(dst, src, x, y, keyed=True, sx=0, sy=0, w=None, h=None):
    """Copy src (or its rectangle) to dst at x, y; keyed skips magenta and transparent pixels."""
    w = len(src[0]) - sx if w is None else w
    h = len(src) - sy if h is None else h
    for j in range(h):
        dy = y + j
        if not 0 <= dy < len(dst):
            continue
        row = src[sy + j]
        for i in range(w):
            dx = x + i
            if not 0 <= dx < len(dst[0]):
                continue
            p = row[sx + i]
            if keyed and (p[:3] == KEY or (len(p) > 3 and p[3] == 0)):
                continue
            dst[dy][dx] = p[:3]


def sheet_frame(name, frame, facing=0):
    """One frame of a sheet, doubled, as rows."""
    e = CAT[name]
    pic = load(name)
    fw = len(pic[0]) // (e["frames"] * e["facings"])
    k = frame * e["facings"] + facing
    rows = [r[k * fw:(k + 1) * fw] for r in pic]
    return doubled(rows)


def draw_actor(dst, name, frame, facing, cx, cy):
    fr = sheet_frame(name, frame, facing)
    blit(dst, fr, cx - len(fr[0]) // 2, cy - len(fr) // 2)


# ---------------------------------------------------------------------------------------
# the mock village: tile names (with '+overlay'), one row of cells a line

T = {
    "gr": "grass", "gt": "grass-tufts", "gc": "grass-clover", "pa": "path", "pp": "path-pebbles",
    "co": "cobbles", "cm": "cobbles-mossy", "wa": "water", "sn": "shore-n", "se": "shore-e",
    "ss": "shore-s", "sw": "shore-w", "Nw": "shore-nw", "Ne": "shore-ne", "Sw": "shore-sw",
    "Se": "shore-se", "be": "bridge-ew", "bn": "bridge-ns", "tr": "tree", "pi": "pine",
    "ff": "forest-floor", "ww": "wall-window", "wl": "wall", "dr": "door", "rr": "roof-ridge",
    "re": "roof-eave", "fe": "fence-ew", "fn": "fence-ns", "fi": "field", "cr": "crops",
    "fl": "flowers", "we": "well", "fb": "fountain-basin", "st": "stone-wall", "ro": "rock",
    "he": "hedge",
}

VILLAGE = """
pi pi pi pi pi pi pi pi ff pi pi pi pi pi pi pi
pi ff+mushrooms tr gr gr gr pa+path-edge-w gr tr ff+leaves pi ff+stump pi pi tr pi
tr gr gr rr+roof-ridge-w rr rr+roof-ridge-e pa gr gr gr rr+roof-ridge-w rr rr+roof-ridge-e gr gr tr
gr gr+flowers-red gr re+roof-eave-w re re+roof-eave-e pa gt gr gr re+roof-eave-w re re+roof-eave-e gr gt gr
gr fl gr ww+window-box dr ww+ivy pa gr gr ro wl+shop-sign dr ww+window-box gr gr gr
gt gr gr gr+tall-grass pa+path-edge-w pa pa pa pa pa pa pa pa+path-edge-n gr gr gr
gr gr gr co co co co co co co gr gr pa Nw sn Ne
gr gc gr co co co fb co co co+barrels gr gr pa sw wa se
he he gr co co co co co co co gr gr pa sw wa+lily-pads se
gr gr gr+bush gr gr pa+path-edge-e gr gr gr+flowers-white gr gr gr be be be gr
fe fe fe fe gr pa gr gr we gr gr gr gr sw wa se
cr cr cr fn gr pa gr gr gr gr gc gr gr Sw ss Se
fi fi cr fn gr pa+pebbles gr gr st st st st gr gr gr gr
"""

ACTORS = [
    # (sheet, frame, facing, column, row)
    ("warrior-moving", 1, 6, 6, 8),
    ("elder-idle", 0, 6, 4, 7),
    ("trader-idle", 0, 7, 10, 5),
    ("guard-idle", 0, 4, 14, 9),
    ("farmer-idle", 1, 0, 4, 10),
    ("rat-moving", 1, 4, 1, 11),
    ("wolf-idle", 0, 5, 9, 1),
    ("imp-attacking", 1, 3, 11, 10),
    ("rogue-idle", 0, 7, 7, 9),
    ("huntress-attacking", 1, 0, 2, 8),
    ("enchantress-idle", 0, 6, 8, 6),
    ("fountain", 0, 0, 6, 7),
    ("chimney-smoke", 1, 0, 4, 2),
    ("flag", 2, 0, 11, 6),
    ("torch", 1, 0, 12, 5),
    ("waystone", 0, 0, 7, 4),
    ("ferry-sign", 0, 0, 12, 9),
    ("cellar-hatch", 0, 0, 9, 4),
    ("gate-locked", 0, 0, 8, 0),
    ("coins", 0, 0, 3, 8),
    ("health-potion", 0, 0, 1, 9),
    ("arrow", 0, 1, 3, 7),
    ("magic-bolt", 0, 6, 8, 8),
]


def parse_map(text):
    rows = []
    for line in text.strip().splitlines():
        row = []
        for token in line.split():
            tile, _, overlay = token.partition("+")
            row.append((T[tile], overlay or None))
        rows.append(row)
    return rows


def draw_map(cells, actors=()):
    h, w = len(cells), len(cells[0])
    img = blank(w * 48, h * 48)
    for r, row in enumerate(cells):
        for c, (tile, overlay) in enumerate(row):
            blit(img, doubled(load(tile)), c * 48, r * 48, keyed=False)
            if overlay:
                blit(img, doubled(load(overlay)), c * 48, r * 48)
    # actors in map order, one per cell, as the game draws them
    for (name, frame, facing, c, r) in sorted(actors, key=lambda a: (a[4], a[3])):
        if name in CAT and os.path.exists(os.path.join(ART, file_name(name))):
            draw_actor(img, name, frame, facing, c * 48 + 24, r * 48 + 24)
    return img


def hud(screen, ph=272, w=240):
    """The HUD band and the corner buttons, drawn the way the game draws them."""
    for y in range(ph, ph + 48):
        for x in range(w):
            screen[y][x] = (0, 0, 0)
    frame_name = "frame"
    have_frame = os.path.exists(os.path.join(ART, file_name(frame_name)))
    hp_empty, mp_empty = 10, 22
    if have_frame:
        x = 48
        while x < w - 48:
            blit(screen, sheet_frame(frame_name, 4), x, ph)
            x += 48
    for y in range(ph + 4, ph + 48):
        for x in range(0, 48):
            if 4 <= x and y >= ph + 4 + hp_empty:
                screen[y][x] = (255, 0, 0)
            elif x < 44 and y < ph + 4 + hp_empty:
                screen[y][x] = (0, 0, 0)
        for x in range(w - 44, w):
            screen[y][x] = (0, 0, 255) if y >= ph + 4 + mp_empty else (0, 0, 0)
    if have_frame:
        blit(screen, sheet_frame(frame_name, 5), 0, ph)
        blit(screen, sheet_frame(frame_name, 5), w - 48, ph)
    for k in range(9):
        pic = load_number(8000 + k)
        if pic:
            blit(screen, pic, 96 + (k % 3) * 16, ph + (k // 3) * 16)
    for n in (8018, 8020):
        pic = load_number(n)
        if not pic:
            continue
        pw, phh = len(pic[0]), len(pic)
        if n == 8018:
            blit(screen, pic, (48 - pw) // 2, ph - 48 + (48 - phh) // 2)
        else:
            blit(screen, pic, w - 48 + (48 - pw) // 2, ph - 48 + (48 - phh) // 2)
    font = load_number(109)
    if font:
        text(screen, font, "42%", 50, ph + 4)
        text(screen, font, "150g", 50, ph + 18)
        text(screen, font, "3", w - 72, ph + 2, (255, 0, 0))
    item = "health-potion"
    if os.path.exists(os.path.join(ART, file_name(item))):
        draw_actor(screen, item, 0, 0, w - 72, ph + 32)


def text(dst, font, s, x, y, colour=(255, 255, 255)):
    cw, ch = len(font[0]) >> 4, len(font) >> 4
    pen = x
    for chr_ in s:
        code = ord(chr_)
        col, row = code % 16, code // 16
        for sy in range(row * ch, (row + 1) * ch):
            for sx in range(col * cw + 1, (col + 1) * cw):
                p = font[sy][sx]
                if p[:3] == KEY or p[3] == 0:
                    continue
                dx, dy = pen + sx - (col * cw + 1), y + sy - row * ch
                if 0 <= dy < len(dst) and 0 <= dx < len(dst[0]):
                    dst[dy][dx] = colour
        pen += 10


def screen_at(full, hero_x, hero_y):
    """The 240 x 320 screen with the hero's cell centre in the middle of the playfield."""
    screen = blank(240, 320)
    ox, oy = hero_x - 120, hero_y - 136
    for y in range(272):
        for x in range(240):
            sx, sy = x + ox, y + oy
            if 0 <= sy < len(full) and 0 <= sx < len(full[0]):
                screen[y][x] = full[sy][sx]
    hud(screen)
    return screen


def menu_screen():
    """The menu window's head (frame pieces and logo) over a black list, with arrows."""
    screen = blank(240, 320)
    if not os.path.exists(os.path.join(ART, file_name("frame"))):
        return screen
    for x in range(0, 240, 48):
        blit(screen, sheet_frame("frame", 4), x, 0)
    blit(screen, sheet_frame("frame", 2), 0, 0)
    blit(screen, sheet_frame("frame", 2), 238, 0)
    for x in range(0, 240, 48):
        blit(screen, sheet_frame("frame", 3), x, 0)
        blit(screen, sheet_frame("frame", 3), x, 46)
    for y in range(48, 272):
        for x in range(240):
            screen[y][x] = (0, 0, 0)
    logo = load_number(108)
    if logo:
        blit(screen, logo, 40, 10, keyed=False)
    font = load_number(109)
    if font:
        for i, s in enumerate(["Inventory", "Stats", "Quests", "Save Game", "Quit"]):
            text(screen, font, s, (240 - len(s) * 10) // 2, 50 + i * 10,
                 (0, 15, 255) if i == 0 else (255, 255, 255))
    blit(screen, sheet_frame("frame", 1), 228, 258)
    blit(screen, sheet_frame("frame", 0), 228, 54)
    hud(screen)
    return screen


def sheet_previews(out):
    os.makedirs(os.path.join(out, "sheets"), exist_ok=True)
    for name, e in sorted(CAT.items(), key=lambda kv: kv[1]["number"]):
        if e["kind"] != "sheet" or not os.path.exists(os.path.join(ART, file_name(name))):
            continue
        pic = load(name)
        fw = len(pic[0]) // (e["frames"] * e["facings"])
        fh = len(pic)
        gap = 2
        cols = e["facings"]
        img = blank(cols * (fw + gap), e["frames"] * (fh + gap), (40, 40, 40))
        for f in range(e["frames"]):
            for d in range(e["facings"]):
                k = f * e["facings"] + d
                ox, oy = d * (fw + gap), f * (fh + gap)
                for j in range(fh):
                    for i in range(fw):
                        img[oy + j][ox + i] = (84, 120, 72) if ((i // 4) + (j // 4)) % 2 else (96, 132, 80)
                blit(img, [r[k * fw:(k + 1) * fw] for r in pic], ox, oy)
        write_png(os.path.join(out, "sheets", file_name(name)), doubled(img, 4))


def walk_previews(out):
    for hero in ("warrior", "rogue", "huntress", "enchantress"):
        name = f"{hero}-moving"
        if not os.path.exists(os.path.join(ART, file_name(name))):
            continue
        img = blank(8 * 52, 4 * 52, (40, 40, 40))
        ground = doubled(load("grass"))
        for f in range(4):
            for d in range(8):
                ox, oy = d * 52 + 2, f * 52 + 2
                for j in range(48):
                    for i in range(48):
                        img[oy + j][ox + i] = ground[j][i]
                draw_actor(img, name, f, d, ox + 24, oy + 24)
        write_png(os.path.join(out, f"walk-{hero}.png"), doubled(img, 2))


def catalogue_previews(out):
    tiles_ = [n for n, e in sorted(CAT.items(), key=lambda kv: kv[1]["number"]) if e["kind"] == "tile"]
    per = 9
    img = blank(per * 50, ((len(tiles_) + per - 1) // per) * 50, (40, 40, 40))
    for k, n in enumerate(tiles_):
        blit(img, doubled(load(n)), (k % per) * 50, (k // per) * 50, keyed=False)
    write_png(os.path.join(out, "tiles.png"), doubled(img, 2))
    grounds = {0: "water", 1: "water", 2: "path", 3: "grass", 4: "wall-window", 5: "forest-floor",
               6: "roof-ridge"}
    ovs = [n for n, e in sorted(CAT.items(), key=lambda kv: kv[1]["number"]) if e["kind"] == "overlay"]
    img = blank(4 * 50, 7 * 50, (40, 40, 40))
    for n in ovs:
        e = CAT[n]
        g = grounds[e["group"]]
        if n == "barrels":
            g = "cobbles"
        if n in ("roof-eave-w", "roof-eave-e"):
            g = "roof-eave"
        if n in ("ivy", "shop-sign"):
            g = "wall"
        x, y = (e["index"] - 1) * 50, e["group"] * 50
        blit(img, doubled(load(g)), x, y, keyed=False)
        blit(img, doubled(load(n)), x, y)
    write_png(os.path.join(out, "overlays.png"), doubled(img, 2))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "art-preview")
    os.makedirs(out, exist_ok=True)
    cells = parse_map(VILLAGE)
    full = draw_map(cells, ACTORS)
    write_png(os.path.join(out, "village-map.png"), full)
    screen = screen_at(full, 6 * 48 + 24, 8 * 48 + 24)
    write_png(os.path.join(out, "village-screen.png"), screen)
    write_png(os.path.join(out, "village-screen-2x.png"), doubled(screen))
    write_png(os.path.join(out, "menu-screen-2x.png"), doubled(menu_screen()))
    sheet_previews(out)
    walk_previews(out)
    catalogue_previews(out)
    print(f"level previews in {os.path.abspath(out)}")


if __name__ == "__main__":
    main()
