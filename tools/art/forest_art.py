"""Every picture of the forest (the Thornwood, level 2): tiles, sheets and overlays.

    python3 tools/art/forest_art.py     # rewrite the forest's pictures and sheets.json

make_all.py calls `build_all` with the rest; run on its own it leaves every other picture as
it is.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import forest_actors  # noqa: E402
import forest_overlays  # noqa: E402
import forest_props  # noqa: E402
import forest_tiles  # noqa: E402


def build_all(art_dir):
    forest_tiles.build_all(art_dir)
    forest_overlays.build_all(art_dir)
    forest_props.build_all(art_dir)
    forest_actors.build_all(art_dir)


if __name__ == "__main__":
    art = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "art"))
    build_all(art)
    catalogue.write_json(os.path.join(art, "sheets.json"))
    print(f"forest pictures written to {art}")
