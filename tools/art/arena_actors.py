"""The arena city's villagers and monsters: the village's and the mountain's models (actors.py,
mountain_actors.py) dressed anew for the city, so that every figure of the game shares one build
and one light.

Villagers of the city: the games-master in a violet toga, the healer in white, a market merchant,
the master trader in violet and gold, the city guard in bronze with a red crest, a citizen.
Monsters, levels 12 to 16: the cutpurse and the guildmaster of thieves, the giant scorpion of the
undercroft (the deep crawler's build with a raised sting), the pit hyena, the gladiators, and the
champions of the four rounds: Brakka the Pit-Brute, Sable the Archer, Vesna of the Flame and
Kastor the Undefeated.
"""

import actors
import mountain_actors
from actors import ATTACKING, IDLE, MOVING
from figures import (BLUE, CLOTH_WHITE, DARK_STEEL, FOREST, GOLD, GREY, HAIR_COPPER, HAIR_GOLD, IRON, MOSS, NAVY,
                     ORB, RED, STEEL, VIOLET, Paint)
from common_sheets import save_actor_sheets
from mountain_actors import _recoloured
from solid import Cone, add, scaled

BRONZE = Paint(["r", "y", "Y", "L"], gloss=True)
DARK_VIOLET = Paint(["n", "p", "P"])
TAWNY = Paint(["R", "o", "O", "s"])
TAWNY_PALE = Paint(["o", "O", "s"])
SHELL_RED = Paint(["r", "R", "o"])
BELLY_RED = Paint(["K", "r", "R"])
FLAME = Paint(["e", "E", "L"])
BLACK_STEEL = Paint(["K", "k", "m", "w"], gloss=True)
HIDE_GREY = Paint(["r", "R", "o", "O"])


def dressed(model, paints, keys=None, scale=1.0):
    """A model with its paints (and mark keys) swapped, optionally scaled."""
    def m(action, frame):
        parts = _recoloured(model(action, frame), {id(a): b for a, b in paints}, keys or {})
        return scaled(parts, scale) if scale != 1.0 else parts
    return m


def scorpion(action, frame):
    parts = _recoloured(mountain_actors.crawler(action, frame),
                        {id(mountain_actors.CRAWLER_SHELL): SHELL_RED, id(mountain_actors.CRAWLER_BELLY): BELLY_RED},
                        {"T": "E"})
    # the tail: five segments arching up over the back, the sting forward
    strike = [0.0, 1.0, 0.5][frame] if action == ATTACKING else 0.2 * (frame % 2)
    pts = [(-5.2, 0, 4.2), (-6.4, 0, 6.4), (-6.0, 0, 8.8), (-4.4, 0, 10.4 - strike), (-2.2 + strike * 2.5, 0,
                                                                                       10.6 - strike * 2.0)]
    for a, b in zip(pts, pts[1:]):
        parts.append(Cone(a, b, 0.85, SHELL_RED, part=90, rb=0.7))
    parts.append(Cone(pts[-1], add(pts[-1], (1.4, 0, -1.2)), 0.55, Paint(["K", "k", "H"]), part=91, rb=0.1))
    return parts


def hyena(action, frame):
    parts = _recoloured(actors.wolf(action, frame), {id(actors.WOLF_FUR): TAWNY, id(actors.WOLF_PALE): TAWNY_PALE},
                        {"L": "E"})
    return parts


ACTORS = {
    "games-master": (dressed(actors.elder, [(actors.ROBE_BROWN, VIOLET)]), (IDLE,)),
    "healer": (dressed(actors.elder, [(actors.ROBE_BROWN, CLOTH_WHITE)]), (IDLE,)),
    "merchant": (dressed(actors.trader, [(actors.SHIRT, RED), (actors.APRON, CLOTH_WHITE)]), (IDLE,)),
    "master-trader": (dressed(actors.trader, [(actors.SHIRT, VIOLET), (actors.APRON, GOLD)]), (IDLE,)),
    "city-guard": (dressed(actors.guard, [(actors.TABARD, RED), (GREY, BRONZE)]), (IDLE,)),
    "citizen": (dressed(actors.farmer, [(actors.SMOCK, BLUE)]), (IDLE,)),
    "cutpurse": (dressed(actors.rogue, [(MOSS, GREY), (FOREST, IRON), (RED, NAVY)]), (IDLE, MOVING, ATTACKING)),
    "guildmaster": (dressed(actors.rogue, [(MOSS, VIOLET), (FOREST, DARK_VIOLET), (RED, GOLD)], scale=1.05),
                    (IDLE, MOVING, ATTACKING)),
    "scorpion": (scorpion, (IDLE, MOVING, ATTACKING)),
    "hyena": (hyena, (IDLE, MOVING, ATTACKING)),
    "gladiator": (dressed(actors.warrior, [(STEEL, BRONZE), (RED, Paint(["r", "R", "o"]))]),
                  (IDLE, MOVING, ATTACKING)),
    "pit-brute": (dressed(lambda a, f: mountain_actors._troll(a, f, False),
                          [(mountain_actors.TROLL_HIDE, HIDE_GREY)], {"H": "k"}), (IDLE, MOVING, ATTACKING)),
    "champion-archer": (dressed(actors.huntress, [(MOSS, BLACK_STEEL), (HAIR_GOLD, Paint(["K", "k", "m"]))]),
                        (IDLE, MOVING, ATTACKING)),
    "flame-mage": (dressed(actors.enchantress, [(VIOLET, RED), (HAIR_COPPER, GOLD), (ORB, FLAME)]),
                   (IDLE, MOVING, ATTACKING)),
    "undefeated": (dressed(actors.warrior, [(STEEL, GOLD), (RED, VIOLET), (DARK_STEEL, BLACK_STEEL)], scale=1.1),
                   (IDLE, MOVING, ATTACKING)),
}

# (elevation, feet row, widening seen from the side, extra widening seen head-on), as in actors.py
CAMERA = {"scorpion": (52.0, 18.8, 1.1, 0.4), "hyena": (46.0, 20.8, 1.25, 0.55),
          "pit-brute": (32.0, 22.4, 1.0, 0.15), "undefeated": (32.0, 22.4, 1.0, 0.0)}


def build_all(art_dir):
    save_actor_sheets(ACTORS, CAMERA, art_dir)
