"""A picture as a grid of palette keys, plus the few drawing helpers the art scripts share.

Every pixel holds one key of palette.py, so every picture stays inside the palette. '.' is the
transparent key (written as magenta). Grids are ASCII art: one character per pixel, rows as
lines; '.' in a grid means "draw nothing here" when it is stamped.
"""

import os
import textwrap

from palette import RGB, DARKER, LIGHTER
from png import write_png


def parse_grid(text):
    """ASCII art -> list of row strings (common indentation and blank edge lines removed)."""
    lines = textwrap.dedent(text).split("\n")
    while lines and not lines[0].strip():
        lines.pop(0)
    while lines and not lines[-1].strip():
        lines.pop()
    lines = [ln.rstrip() for ln in lines]
    width = max((len(ln) for ln in lines), default=0)
    rows = [ln.ljust(width, ".") for ln in lines]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in RGB:
                raise ValueError(f"grid row {y} column {x}: '{ch}' is not a palette key")
    return rows


class Canvas:
    def __init__(self, width, height, fill="."):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y, default="."):
        return self.px[y][x] if self.inside(x, y) else default

    def set(self, x, y, key):
        if self.inside(x, y):
            self.px[y][x] = key

    def rect(self, x, y, w, h, key):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, key)

    def hline(self, x0, x1, y, key):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, key)

    def vline(self, x, y0, y1, key):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, key)

    def stamp(self, grid, x, y, skip="."):
        """Draw an ASCII grid (text or parsed rows) with its top-left at (x, y)."""
        rows = parse_grid(grid) if isinstance(grid, str) else grid
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch not in skip:
                    self.set(x + i, y + j, ch)

    def copy(self):
        c = Canvas(self.width, self.height)
        c.px = [row[:] for row in self.px]
        return c

    def blit(self, other, x, y, skip="."):
        for j in range(other.height):
            for i in range(other.width):
                k = other.px[j][i]
                if k not in skip:
                    self.set(x + i, y + j, k)

    def scaled(self, fx, fy=None):
        """Nearest-neighbour enlargement by whole factors."""
        fy = fx if fy is None else fy
        c = Canvas(self.width * fx, self.height * fy)
        for y in range(c.height):
            src = self.px[y // fy]
            c.px[y] = [src[x // fx] for x in range(c.width)]
        return c

    def mask(self, skip="."):
        return [[k not in skip for k in row] for row in self.px]

    def shade(self, steps, where=None):
        """Darken (steps < 0) or lighten (steps > 0) every pixel, optionally only where where(x, y)."""
        table = LIGHTER if steps > 0 else DARKER
        for y in range(self.height):
            for x in range(self.width):
                k = self.px[y][x]
                if k == "." or (where and not where(x, y)):
                    continue
                for _ in range(abs(steps)):
                    k = table[k]
                self.px[y][x] = k

    def rows_rgb(self):
        return [[RGB[k] for k in row] for row in self.px]

    def save(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        write_png(path, self.rows_rgb())


def game_resize(rows, new_w, new_h):
    """Resample RGB(A) rows exactly as the game scales a picture (hundredths steps, nearest)."""
    old_h, old_w = len(rows), len(rows[0])
    sx = old_w * 100 // new_w
    sy = old_h * 100 // new_h
    out = []
    for j in range(new_h):
        src_y = min(j * sy // 100, old_h - 1)
        src = rows[src_y]
        out.append([src[min(i * sx // 100, old_w - 1)] for i in range(new_w)])
    return out


def enlarge_rgb(rows, f):
    return [[px for px in row for _ in range(f)] for row in rows for _ in range(f)]
