"""Write the camp's pictures (tiles 5600-5634, sheets 5640-5708, overlays 6300-6307) and the catalogue.

    python3 tools/art/camp_art.py

make_all.py calls `build_all` with the other scripts; run alone, this rewrites only the camp's
pictures and resources/art/sheets.json, leaving every other picture as it is.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import camp_actors  # noqa: E402
import camp_catalogue  # noqa: E402
import camp_overlays  # noqa: E402
import camp_props  # noqa: E402
import camp_tiles  # noqa: E402

ART = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "art"))


def build_all(art_dir):
    camp_tiles.build_all(art_dir)
    camp_actors.build_all(art_dir)
    camp_props.build_all(art_dir)
    camp_overlays.build_all(art_dir)
    made = {catalogue.file_name(e[1]) for e in camp_catalogue.TILES + camp_catalogue.SHEETS + camp_catalogue.OVERLAYS}
    missing = sorted(f for f in made if not os.path.exists(os.path.join(art_dir, f)))
    if missing:
        raise ValueError(f"the camp's scripts drew no {missing[0]}")


if __name__ == "__main__":
    build_all(ART)
    catalogue.write_json(os.path.join(ART, "sheets.json"))
    print(f"the camp's pictures written to {ART}")
