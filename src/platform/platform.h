#pragma once
// The services the game asks of its system: window and messages, timer and clock, resources and
// strings, sounds, files, and the display and input of the handheld's game interface. Game code
// calls these free functions; a backend (SDL for play, headless for tests and scripts) provides them.
// Message numbers and key codes are the handheld's, so the game code reads as the game was written.

#include <cstdint>
#include <cstdio>
#include <span>

namespace platform {

// ---- handles and records ------------------------------------------------------------------------

using WindowHandle = std::uintptr_t; // 0: none
using ModuleInstance = std::uintptr_t;
constexpr WindowHandle kNoWindow = 0;

using WindowProc = std::intptr_t (*)(WindowHandle, std::uint32_t message, std::uintptr_t wparam,
                                     std::intptr_t lparam);

struct Message {
    WindowHandle window = kNoWindow;
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

struct WindowClass {
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
    ModuleInstance instance = 0;
    int iconResource = 0;
    int background = 0; // stock object number
    const char16_t* className = nullptr;
};

struct Point {
    std::int32_t x = 0, y = 0;
};
struct ClientRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Message numbers.
constexpr std::uint32_t WM_DESTROY = 2;
constexpr std::uint32_t WM_PAINT = 15;
constexpr std::uint32_t WM_CLOSE = 16;
constexpr std::uint32_t WM_QUIT = 18;
constexpr std::uint32_t WM_KEYDOWN = 256;
constexpr std::uint32_t WM_KEYUP = 257;
constexpr std::uint32_t WM_CHAR = 258;
constexpr std::uint32_t WM_TIMER = 275;
constexpr std::uint32_t WM_MOUSEMOVE = 512;
constexpr std::uint32_t WM_LBUTTONDOWN = 513;
constexpr std::uint32_t WM_LBUTTONUP = 514;

constexpr std::uint32_t MK_LBUTTON = 1;
constexpr int GWL_USERDATA = -21;

// Virtual-key codes.
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_0 = 48;
constexpr int VK_1 = 49;
constexpr int VK_2 = 50;
constexpr int VK_3 = 51;
constexpr int VK_4 = 52;
constexpr int VK_5 = 53;
constexpr int VK_6 = 54;
constexpr int VK_7 = 55;
constexpr int VK_8 = 56;
constexpr int VK_9 = 57;
constexpr int VK_I = 73;
constexpr int VK_M = 77;
constexpr int VK_Q = 81;
constexpr int VK_T = 84;
constexpr int VK_NUMPAD0 = 96;
constexpr int VK_NUMPAD1 = 97;
constexpr int VK_NUMPAD2 = 98;
constexpr int VK_NUMPAD3 = 99;
constexpr int VK_NUMPAD4 = 100;
constexpr int VK_NUMPAD5 = 101;
constexpr int VK_NUMPAD6 = 102;
constexpr int VK_NUMPAD7 = 103;
constexpr int VK_NUMPAD8 = 104;
constexpr int VK_NUMPAD9 = 105;
constexpr int VK_F11 = 122;
constexpr int VK_F12 = 123;

// Display.
constexpr std::uint32_t kfDirect555 = 0x40;
constexpr std::uint32_t kfDirect565 = 0x80;
constexpr int GX_FULLSCREEN = 1;
constexpr int GX_NORMALKEYS = 2; // the portrait key layout

struct GXDisplayProperties {
    std::uint32_t cxWidth = 0;
    std::uint32_t cyHeight = 0;
    std::int32_t cbxPitch = 0;
    std::int32_t cbyPitch = 0;
    std::int32_t cBPP = 0;
    std::uint32_t ffFormat = 0;
};

struct GXKey {
    std::int16_t code = 0;
    Point point;
};
// Up, down, left, right, A, B, C, start: the order of the platform's default key list.
struct GXKeyList {
    GXKey vkUp, vkDown, vkLeft, vkRight, vkA, vkB, vkC, vkStart;
};

// ---- window ---------------------------------------------------------------------------------------
bool registerWindowClass(const WindowClass& cls);
// The game's one window: visible, top-level, at the system's default place and size, with the
// procedure and module of its registered class. kNoWindow when no class has that name.
WindowHandle createWindow(const char16_t* className, const char16_t* title);
void setWindowUserData(WindowHandle window, void* data);
void* windowUserData(WindowHandle window);
void showWindow(WindowHandle window, int mode);
void updateWindow(WindowHandle window); // sends WM_PAINT at once
WindowHandle findWindow(const char16_t* className, const char16_t* title);
void setForegroundWindow(WindowHandle window);
std::intptr_t defaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                                std::intptr_t lparam);
ClientRect clientRect(WindowHandle window);
Point clientToScreen(WindowHandle window, Point p);
void beginPaint(WindowHandle window);
void endPaint(WindowHandle window);

// ---- messages -------------------------------------------------------------------------------------
bool getMessage(Message& out);  // waits; false on the quit message
bool peekMessage(Message& out); // the next queued message without waiting; false when none
bool translateAccelerator(WindowHandle window, int table, const Message& msg);
void translateMessage(const Message& msg);
std::intptr_t dispatchMessage(const Message& msg);
void postQuit(int code);
void postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam);
void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t style);

// ---- timer and clock ------------------------------------------------------------------------------
std::uint32_t setTimer(WindowHandle window, std::uint32_t id, std::uint32_t intervalMs);
void killTimer(WindowHandle window, std::uint32_t id);
std::uint32_t tickCount(); // milliseconds, wraps at 2^32

// ---- resources ------------------------------------------------------------------------------------
enum class ResourceType : std::uint8_t { Bin = 1, Wave = 2, String = 3, Icon = 4 };
// The bytes of a resource; they stay readable for the program's lifetime. Empty when not found.
std::span<const std::uint8_t> findResource(int number, ResourceType type);
// Copies string n into the buffer (at most capacity characters, terminator included) and returns
// the characters copied, 0 when there is no such string.
int loadString(int number, char16_t* buffer, int capacity);

// ---- sound ----------------------------------------------------------------------------------------
// Plays WAVE resource n asynchronously; a new sound stops the one playing. False when absent.
bool playSound(int number);

// ---- files ----------------------------------------------------------------------------------------
// The user's documents folder (where saves go) as a wide path, not created. Returns its length.
int documentsFolder(char16_t* buffer, int capacity);
// Binary files by 8-bit path; the folder of the path is created when writing.
std::FILE* openFile(const char* path, const char* mode);

// ---- display and input ----------------------------------------------------------------------------
int openDisplay(WindowHandle window, int flags); // non-zero on success
GXDisplayProperties displayProperties();
// Display memory for one frame, null on failure. It is the same memory every frame and holds the
// frame shown now, so a frame can be compared with the last one as it is written.
void* beginDraw();
void endDraw(); // the frame is written: show it
// The same, when the writer knows that only the display rows firstRow to endRow - 1 differ from
// the frame before (none when endRow <= firstRow): a backend may then send just those rows.
void endDrawRows(std::uint32_t firstRow, std::uint32_t endRow);
void closeDisplay();
int openInput();
GXKeyList defaultKeys(int option);
void closeInput();

} // namespace platform
