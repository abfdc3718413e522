"""Previews of the generated pictures as the game shows them, for checking by eye.

    python3 tools/art/preview.py [OUT_DIR]     (default: build/art-preview)

Writes, from the PNGs in resources/art:
- font-samples.png / font-samples-3x.png: sample texts drawn with the game's text rules (the
  first column of each cell skipped, the pen moving 10 pixels a character), in the game's text
  colours, on black, on a menu-like panel and on a grass-like map background;
- title-<n>-screen.png (2x): each title picture scaled to 240 x 320 the way the game scales it,
  with the hit boxes of the heroes marked in a separate copy (title-boxes.png);
- splash.png (2x): the logo and "Please wait..." as on the start-up frame;
- ui.png (3x): icons, pad, buttons on the HUD's black band.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from canvas import game_resize, enlarge_rgb  # noqa: E402
from png import read_png, write_png  # noqa: E402

ART = os.path.join(HERE, "..", "..", "resources", "art")
KEY = (255, 0, 255)

# Hit boxes of the heroes in the 288 x 288 frame of the title pictures (bounds exclusive),
# left to right: Rogue, Enchantress, Warrior, Huntress.
TITLE_BOXES = [(18, 105, 54, 201), (71, 83, 116, 169), (124, 75, 203, 167), (221, 92, 282, 193)]


def load(name):
    for f in os.listdir(ART):
        if f.startswith(name + "-") and f.endswith(".png"):
            return read_png(os.path.join(ART, f))
    return None


def blank(w, h, colour=(0, 0, 0)):
    return [[colour] * w for _ in range(h)]


def draw_glyph(dst, font, code, x, y, colour):
    cw, ch = len(font[0]) >> 4, len(font) >> 4
    if code >= 256:
        return
    col, row = code % 16, code // 16
    for sy in range(row * ch, (row + 1) * ch):
        for sx in range(col * cw + 1, (col + 1) * cw):
            p = font[sy][sx]
            if p[3] == 0 or p[:3] == KEY:
                continue
            dx, dy = x + sx - (col * cw + 1), y + sy - row * ch
            if 0 <= dy < len(dst) and 0 <= dx < len(dst[0]):
                dst[dy][dx] = colour


def draw_text(dst, font, text, x, y, colour, char_width=12):
    pen = x
    for chr_ in text:
        c = ord(chr_)
        if c == 10:
            pen = x
            y += 10
        elif c != 32:
            draw_glyph(dst, font, c, pen, y, colour)
        pen += char_width - 2


def blit(dst, src, x, y, keyed=False):
    for j, row in enumerate(src):
        for i, p in enumerate(row):
            if keyed and (p[3] == 0 or p[:3] == KEY):
                continue
            if 0 <= y + j < len(dst) and 0 <= x + i < len(dst[0]):
                dst[y + j][x + i] = p[:3]


def font_samples(font, out):
    w, h = 240, 300
    img = blank(w, h)
    # a menu-like panel and a grass-like checkered map area
    for y in range(100, 170):
        for x in range(w):
            img[y][x] = (32, 32, 21) if y < 110 else (24, 26, 48)
    for y in range(170, h):
        for x in range(w):
            t = ((x // 3) * 7 + (y // 3) * 13) % 5
            img[y][x] = [(58, 96, 52), (70, 110, 60), (52, 86, 48), (84, 120, 64), (66, 100, 56)][t]
    white, cyan, gold = (255, 255, 255), (0, 255, 255), (238, 221, 0)
    green, red = (0, 255, 0), (255, 48, 48)
    lines = [
        ("Please wait...", white), ("Main Menu", white), ("Continue", white),
        ("Verolith", gold), ("Death, lost XP:", red), ("Quit Game", white),
        (" !\"#$%&'()*+,-./", white), ("0123456789:;<=>?", white),
        ("@ABCDEFGHIJKLMNO", white), ("PQRSTUVWXYZ[\\]^_", white),
        ("`abcdefghijklmno", white), ("pqrstuvwxyz{|}~", white),
    ]
    y = 2
    for text, colour in lines[:6]:
        draw_text(img, font, text, 0, y, colour)
        y += 13
    y = 101
    draw_text(img, font, "You found 25g!", 0, y, white)
    draw_text(img, font, "Sword of Dawn", 0, 112, white)
    draw_text(img, font, "HP 120/140", 0, 122, cyan)
    draw_text(img, font, "jumpy quilt", 0, 132, white)
    draw_text(img, font, "Level up!", 0, 145, gold)
    draw_text(img, font, "Saved.", 0, 156, green)
    y = 172
    for text, colour in lines[6:]:
        draw_text(img, font, text, 0, y, colour)
        y += 11
    draw_text(img, font, "Grey Wolf", 20, 240, cyan)
    draw_text(img, font, "Level up!", 20, 252, gold)
    draw_text(img, font, "Not enough gold", 20, 264, red)
    draw_text(img, font, "The quick brown fox", 0, 280, white)
    write_png(os.path.join(out, "font-samples.png"), img)
    write_png(os.path.join(out, "font-samples-3x.png"), enlarge_rgb(img, 3))


def title_previews(out):
    boxes_img = None
    for n in range(129, 134):
        pic = load(str(n))
        if pic is None:
            continue
        screen = game_resize(pic, 240, 320)
        write_png(os.path.join(out, f"title-{n}-screen.png"), enlarge_rgb(screen, 2))
        if n == 129:
            boxes_img = [[p[:3] for p in row] for row in pic]
    if boxes_img:
        for (l, t, r, b) in TITLE_BOXES:
            for x in range(l, r + 1):
                boxes_img[t][x] = boxes_img[b][x] = (255, 255, 0)
            for y in range(t, b + 1):
                boxes_img[y][l] = boxes_img[y][r] = (255, 255, 0)
        write_png(os.path.join(out, "title-boxes.png"), enlarge_rgb(boxes_img, 2))


def splash_preview(font, out):
    logo = load("108")
    if logo is None:
        return
    img = blank(240, 160)
    blit(img, logo, (240 - len(logo[0])) // 2, 0)
    draw_text(img, font, "Please wait...", 0, len(logo) + 5, (255, 255, 255))
    # the menu head: the logo at y 10 of a 48-pixel title area
    for y in range(80, 128):
        for x in range(240):
            img[y][x] = (40, 34, 30)
    blit(img, logo, (240 - len(logo[0])) // 2, 90)
    draw_text(img, font, "Continue", 0, 130, (255, 255, 255))
    draw_text(img, font, "New", 0, 140, (255, 255, 255))
    write_png(os.path.join(out, "splash.png"), enlarge_rgb(img, 2))


def ui_preview(out):
    img = blank(240, 100, (0, 0, 0))
    for y in range(0, 52):
        for x in range(240):
            img[y][x] = (58, 96, 52) if ((x // 24) + (y // 24)) % 2 else (70, 110, 60)
    x = 2
    for n in range(5056, 5066):
        pic = load(str(n))
        if pic:
            blit(img, pic, x, 4, keyed=True)
        x += 22
    for k in range(9):
        for base, ox in ((8000, 96), (8009, 180)):
            pic = load(str(base + k))
            if pic:
                blit(img, pic, ox + (k % 3) * 16, 52 + (k // 3) * 16, keyed=True)
    for n, (bx, by) in ((8018, (15, 28)), (8019, (40, 28)), (8020, (240 - 48 + 17, 28))):
        pic = load(str(n))
        if pic:
            blit(img, pic, bx, by, keyed=True)
    icon = read_png(os.path.join(ART, "..", "icon.png")) if os.path.exists(
        os.path.join(ART, "..", "icon.png")) else None
    if icon:
        blit(img, icon, 4, 54, keyed=True)
    write_png(os.path.join(out, "ui.png"), enlarge_rgb(img, 3))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build", "art-preview")
    os.makedirs(out, exist_ok=True)
    font = load("109")
    if font:
        font_samples(font, out)
        splash_preview(font, out)
    title_previews(out)
    ui_preview(out)
    print(f"previews in {os.path.abspath(out)}")


if __name__ == "__main__":
    main()
