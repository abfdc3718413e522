// quillmoor-pack: compiles resources/ into the game's resource pack and inspects resources.
#include "commands.h"

int main(int argc, char** argv) {
    return runPackTool(argc, argv);
}
