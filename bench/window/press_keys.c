/* press_keys: presses keys in the X display as a player would, through the XTEST extension, with the
 * pointer over the middle of the screen (where the game's window opens), so the keys reach it.
 *   press_keys KEY... where KEY is an X key name (Right, Return, Down) or wait:MS
 * For scripts/bench-window.sh, which runs the game under Xvfb. */
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*FakeKey)(Display*, unsigned int, int, unsigned long);

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "press_keys: no X display\n");
        return 1;
    }
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    FakeKey fake = xtst ? (FakeKey)dlsym(xtst, "XTestFakeKeyEvent") : NULL;
    if (!fake) {
        fprintf(stderr, "press_keys: no XTEST library (libXtst.so.6)\n");
        return 1;
    }
    Window root = DefaultRootWindow(d);
    XWarpPointer(d, None, root, 0, 0, 0, 0, DisplayWidth(d, DefaultScreen(d)) / 2, DisplayHeight(d, DefaultScreen(d)) / 2);
    XSync(d, False);
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "wait:", 5) == 0) {
            usleep((useconds_t)atoi(argv[i] + 5) * 1000);
            continue;
        }
        KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[i]));
        if (code == 0) {
            fprintf(stderr, "press_keys: no key '%s'\n", argv[i]);
            return 1;
        }
        /* Held over a few of the game's 66 ms ticks, then let go. */
        fake(d, code, True, 0);
        XSync(d, False);
        usleep(150000);
        fake(d, code, False, 0);
        XSync(d, False);
        usleep(250000);
    }
    XCloseDisplay(d);
    return 0;
}
