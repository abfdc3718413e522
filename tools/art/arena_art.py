"""Write the arena city's pictures (tiles 5800-5832, sheets 5840-5920, overlays 6400-6407) and the catalogue.

    python3 tools/art/arena_art.py

make_all.py calls `build_all` with the other scripts; run alone, this rewrites only the arena's
pictures and resources/art/sheets.json, leaving every other picture as it is.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import arena_actors  # noqa: E402
import arena_catalogue  # noqa: E402
import arena_overlays  # noqa: E402
import arena_props  # noqa: E402
import arena_tiles  # noqa: E402

ART = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "art"))


def build_all(art_dir):
    arena_tiles.build_all(art_dir)
    arena_actors.build_all(art_dir)
    arena_props.build_all(art_dir)
    arena_overlays.build_all(art_dir)
    made = {catalogue.file_name(e[1])
            for e in arena_catalogue.TILES + arena_catalogue.SHEETS + arena_catalogue.OVERLAYS}
    missing = sorted(f for f in made if not os.path.exists(os.path.join(art_dir, f)))
    if missing:
        raise ValueError(f"the arena's scripts drew no {missing[0]}")


if __name__ == "__main__":
    build_all(ART)
    catalogue.write_json(os.path.join(ART, "sheets.json"))
    print(f"the arena city's pictures written to {ART}")
