"""The one palette every Verolith picture is drawn from.

Each colour has a one-character key used in the ASCII-art grids of the art scripts. Ramps run
dark to light; light falls from the top-left, so the lightest step of a ramp goes on the upper
left edges of a shape and the darkest on the lower right.

'.' is the transparent key (magenta 255,0,255 in keyed pictures). ' ' (space) means "leave the
pixel underneath alone" when a grid is stamped onto a picture.
"""

KEY = (255, 0, 255)  # the colour the game keys out

# key: (name, (r, g, b))
COLOURS = {
    # outline and the black the game clears the screen to
    "X": ("black", (0, 0, 0)),
    "K": ("ink", (20, 16, 28)),
    # night / cool ramp (sky, shadows, cloth)
    "n": ("night 1", (28, 30, 54)),
    "N": ("night 2", (42, 48, 86)),
    "b": ("dusk blue", (62, 76, 126)),
    "B": ("slate blue", (92, 114, 170)),
    "c": ("pale blue", (144, 170, 212)),
    "C": ("moonlight", (210, 224, 244)),
    # warm ramp (leather, wood, earth, skin)
    "r": ("umber", (62, 36, 34)),
    "R": ("brown", (108, 64, 46)),
    "o": ("tan", (158, 102, 60)),
    "O": ("ochre", (206, 148, 90)),
    "s": ("skin", (230, 182, 140)),
    "S": ("pale skin", (248, 220, 184)),
    # gold ramp
    "y": ("dark gold", (132, 88, 22)),
    "Y": ("gold", (214, 162, 40)),
    "L": ("light gold", (252, 226, 118)),
    # red ramp
    "d": ("wine", (100, 24, 38)),
    "e": ("red", (178, 40, 48)),
    "E": ("bright red", (234, 90, 70)),
    # moor green ramp
    "g": ("deep moss", (28, 50, 44)),
    "G": ("moss", (50, 82, 60)),
    "h": ("heath", (88, 118, 72)),
    "H": ("lichen", (142, 164, 98)),
    # steel / stone ramp
    "k": ("iron", (50, 52, 64)),
    "m": ("stone", (88, 92, 110)),
    "M": ("steel", (140, 146, 164)),
    "w": ("silver", (198, 202, 214)),
    "W": ("white", (250, 250, 246)),
    # magic
    "p": ("deep violet", (70, 40, 104)),
    "P": ("violet", (124, 74, 170)),
    "q": ("lilac glow", (190, 140, 228)),
    "t": ("teal", (56, 150, 168)),
    "T": ("aqua glow", (150, 232, 230)),
}

RGB = {k: v[1] for k, v in COLOURS.items()}
RGB["."] = KEY


def rgb(key):
    """The colour of a palette key."""
    return RGB[key]


def nearest_key(colour):
    """The palette key whose colour is closest to `colour` (for shading rules)."""
    best, best_d = None, None
    for k, (_, c) in COLOURS.items():
        d = sum((a - b) ** 2 for a, b in zip(c, colour[:3]))
        if best_d is None or d < best_d:
            best, best_d = k, d
    return best


# Shading steps inside a ramp: darker and lighter neighbour of each key (used for dimming,
# highlights and generated bevels).
DARKER = {
    "n": "K", "N": "n", "b": "N", "B": "b", "c": "B", "C": "c",
    "r": "K", "R": "r", "o": "R", "O": "o", "s": "O", "S": "s",
    "y": "r", "Y": "y", "L": "Y",
    "d": "K", "e": "d", "E": "e",
    "g": "n", "G": "g", "h": "G", "H": "h",
    "k": "K", "m": "k", "M": "m", "w": "M", "W": "w",
    "p": "n", "P": "p", "q": "P", "t": "b", "T": "t",
    "K": "X", "X": "X",
}
LIGHTER = {
    "X": "K", "K": "k", "n": "N", "N": "b", "b": "B", "B": "c", "c": "C", "C": "W",
    "r": "R", "R": "o", "o": "O", "O": "s", "s": "S", "S": "W",
    "y": "Y", "Y": "L", "L": "W",
    "d": "e", "e": "E", "E": "O",
    "g": "G", "G": "h", "h": "H", "H": "C",
    "k": "m", "m": "M", "M": "w", "w": "W", "W": "W",
    "p": "P", "P": "q", "q": "C", "t": "T", "T": "W",
}
