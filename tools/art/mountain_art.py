"""Write the mountain's pictures (tiles 5400-5437, sheets 5440-5505, overlays 6200-6207) and the catalogue.

    python3 tools/art/mountain_art.py

make_all.py calls `build_all` with the other scripts; run alone, this rewrites only the mountain's
pictures and resources/art/sheets.json, leaving every other picture as it is.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import mountain_actors  # noqa: E402
import mountain_catalogue  # noqa: E402
import mountain_overlays  # noqa: E402
import mountain_props  # noqa: E402
import mountain_tiles  # noqa: E402

ART = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "art"))


def build_all(art_dir):
    mountain_tiles.build_all(art_dir)
    mountain_actors.build_all(art_dir)
    mountain_props.build_all(art_dir)
    mountain_overlays.build_all(art_dir)
    made = {catalogue.file_name(e[1]) for e in mountain_catalogue.TILES + mountain_catalogue.SHEETS + mountain_catalogue.OVERLAYS}
    missing = sorted(f for f in made if not os.path.exists(os.path.join(art_dir, f)))
    if missing:
        raise ValueError(f"the mountain's scripts drew no {missing[0]}")


if __name__ == "__main__":
    build_all(ART)
    catalogue.write_json(os.path.join(ART, "sheets.json"))
    print(f"the mountain's pictures written to {ART}")
