"""Regenerate every picture of the game's title, text and controls from the scripts here.

    python3 tools/art/make_all.py [--preview]

Writes resources/art/<number>-<name>.png, resources/art/sheets.json (the catalogue of the
level pictures) and resources/icon.png. With --preview it also writes the check pictures of
preview.py and preview_level.py to build/art-preview/.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import actors  # noqa: E402
import camp_art  # noqa: E402
import arena_art  # noqa: E402
import catalogue  # noqa: E402
import font  # noqa: E402
import forest_art  # noqa: E402
import hollin_art  # noqa: E402
import icon  # noqa: E402
import icons  # noqa: E402
import logo  # noqa: E402
import mountain_art  # noqa: E402
import overlays  # noqa: E402
import props  # noqa: E402
import tiles  # noqa: E402
import title  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "resources", "art")


def main(argv):
    unknown = [a for a in argv if a != "--preview"]
    if unknown:
        print(f"make_all.py: unknown argument {unknown[0]!r} (only --preview)", file=sys.stderr)
        return 2
    os.makedirs(ART, exist_ok=True)
    font.save(os.path.join(ART, "109-font.png"))
    logo.build().save(os.path.join(ART, "108-logo.png"))
    title.build_all(ART)
    icons.build_all(ART)
    ui.build_all(ART)
    icon.save(os.path.join(ROOT, "resources", "icon.png"))
    # the level pictures and their catalogue
    tiles.build_all(ART)
    forest_art.build_all(ART)
    overlays.build_all(ART)
    actors.build_all(ART)
    props.build_all(ART)
    hollin_art.build_all(ART)
    mountain_art.build_all(ART)
    camp_art.build_all(ART)
    arena_art.build_all(ART)
    catalogue.write_json(os.path.join(ART, "sheets.json"))
    print(f"pictures written to {ART} and resources/icon.png")
    if "--preview" in argv:
        import preview
        sys.argv = [sys.argv[0]]
        preview.main()
        import preview_level
        preview_level.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
