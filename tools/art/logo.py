"""Logo 108: 160 x 28, opaque: "Verolith" in chiselled gold capitals on black.

The letter shapes are the hand-drawn masks of lettering.py, lit like every chiselled word:
a gold ramp from light at the top to dark at the foot, a bright bevel on the upper-left edges,
a dark bevel on the lower-right, an ink outline and a one-pixel shadow to the lower right.
Behind the word a faint moonlit haze fades to black at the picture's edges, because the game
draws the logo on black.
"""

import sys

from canvas import Canvas
from lettering import word_mask, light_letters, gold_row

WIDTH, HEIGHT = 160, 28
TOP = 6              # first row of the 18-row letters; the tall V rises above it


def haze(x, y):
    """Background: black, with a dithered moonlit haze behind the middle of the word."""
    d = ((x - WIDTH / 2) / 78) ** 2 + ((y - 14) / 16) ** 2
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]][y % 4][x % 4] / 16
    return "n" if bayer < (0.85 - d) * 0.8 else "X"


def build():
    c = Canvas(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            c.set(x, y, haze(x, y))
    mask, width = word_mask("VEROLITH")
    light_letters(c, mask, (WIDTH - width) // 2, TOP, gold_row)
    return c


if __name__ == "__main__":
    build().save(sys.argv[1] if len(sys.argv) > 1 else "108-logo.png")
