// The game's services, forwarded to the backend in use. Without a backend every call is a
// harmless no-op so that pure code can run in tests that do not set one.
#include "platform/backend.h"

namespace platform {

// Expands to a fresh backend() call at each use, so the functions below evaluate it once for the
// test and again for the call.
#define QM_B backend()

bool registerWindowClass(const WindowClass& cls) {
    // The && short-circuits to false without a backend, which a caller sees as a failed
    // registration.
    return QM_B && QM_B->registerWindowClass(cls);
}
WindowHandle createWindow(const char16_t* className, const char16_t* title) {
    return QM_B ? QM_B->createWindow(className, title) : kNoWindow;
}
void setWindowUserData(WindowHandle w, void* data) {
    if (QM_B) QM_B->setWindowUserData(w, data);
}
void* windowUserData(WindowHandle w) {
    return QM_B ? QM_B->windowUserData(w) : nullptr;
}
void showWindow(WindowHandle w, int mode) {
    if (QM_B) QM_B->showWindow(w, mode);
}
void updateWindow(WindowHandle w) {
    if (QM_B) QM_B->updateWindow(w);
}
WindowHandle findWindow(const char16_t* c, const char16_t* t) {
    return QM_B ? QM_B->findWindow(c, t) : kNoWindow;
}
void setForegroundWindow(WindowHandle w) {
    if (QM_B) QM_B->setForegroundWindow(w);
}
std::intptr_t defaultWindowProc(WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return QM_B ? QM_B->defaultWindowProc(w, m, wp, lp) : 0;
}
ClientRect clientRect(WindowHandle w) {
    // The fallback rectangle is all zeros, so a width or height computed from it is 0.
    return QM_B ? QM_B->clientRect(w) : ClientRect{};
}
Point clientToScreen(WindowHandle w, Point p) {
    // Without a backend the point comes back unchanged, as if the client area began at the
    // screen's origin.
    return QM_B ? QM_B->clientToScreen(w, p) : p;
}
void beginPaint(WindowHandle w) {
    if (QM_B) QM_B->beginPaint(w);
}
void endPaint(WindowHandle w) {
    if (QM_B) QM_B->endPaint(w);
}

bool getMessage(Message& out) {
    // False is also the answer for the quit message, so a message loop run without a backend ends
    // at once instead of spinning. The out message is then left as the caller had it.
    return QM_B && QM_B->getMessage(out);
}
bool peekMessage(Message& out) {
    return QM_B && QM_B->peekMessage(out);
}
bool translateAccelerator(WindowHandle, int, const Message&) {
    // Answers without asking the backend: false means the message was not consumed, so the caller
    // goes on to dispatch it.
    return false;
} // the game has no table
void translateMessage(const Message&) {} // the game reads no character messages
std::intptr_t dispatchMessage(const Message& msg) {
    return QM_B ? QM_B->dispatchMessage(msg) : 0;
}
void postQuit(int code) {
    if (QM_B) QM_B->postQuit(code);
}
void postMessage(WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    if (QM_B) QM_B->postMessage(w, m, wp, lp);
}
std::intptr_t sendMessage(WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return QM_B ? QM_B->sendMessage(w, m, wp, lp) : 0;
}
void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t style) {
    if (QM_B) QM_B->messageBox(owner, text, caption, style);
}

std::uint32_t setTimer(WindowHandle w, std::uint32_t id, std::uint32_t ms) {
    return QM_B ? QM_B->setTimer(w, id, ms) : 0;
}
void killTimer(WindowHandle w, std::uint32_t id) {
    if (QM_B) QM_B->killTimer(w, id);
}
std::uint32_t tickCount() {
    // Without a backend time stands still at 0: differences between two readings are 0, and a loop
    // that waits for the clock to advance would not finish.
    return QM_B ? QM_B->tickCount() : 0;
}

std::span<const std::uint8_t> findResource(int number, ResourceType type) {
    // The empty span is the same answer as for a resource that is not found, so callers need no
    // separate case.
    return QM_B ? QM_B->findResource(number, type) : std::span<const std::uint8_t>{};
}
int loadString(int number, char16_t* buffer, int capacity) {
    if (QM_B) return QM_B->loadString(number, buffer, capacity);
    // Ends the buffer at its first character, so a caller that ignores the returned 0 reads an
    // empty string and not leftover contents. A null buffer or a capacity of 0 has no room even
    // for the terminator.
    if (buffer && capacity > 0) buffer[0] = 0;
    return 0;
}

bool playSound(int number) {
    return QM_B && QM_B->playSound(number);
}

int documentsFolder(char16_t* buffer, int capacity) {
    if (QM_B) return QM_B->documentsFolder(buffer, capacity);
    // Keeps the same rule as loadString: length 0 and a terminated buffer whenever there is room
    // for one.
    if (buffer && capacity > 0) buffer[0] = 0;
    return 0;
}
std::FILE* openFile(const char* path, const char* mode) {
    return QM_B ? QM_B->openFile(path, mode) : nullptr;
}

int openDisplay(WindowHandle w, int flags) {
    // 0 is the failure value here, so without a backend the display counts as not opened, and
    // beginDraw below agrees by returning null.
    return QM_B ? QM_B->openDisplay(w, flags) : 0;
}
GXDisplayProperties displayProperties() {
    return QM_B ? QM_B->displayProperties() : GXDisplayProperties{};
}
void* beginDraw() {
    return QM_B ? QM_B->beginDraw() : nullptr;
}
void endDraw() {
    if (QM_B) QM_B->endDraw();
}
void endDrawRows(std::uint32_t firstRow, std::uint32_t endRow) {
    // The range is passed on unchecked, even when endRow <= firstRow; what to do with an empty
    // range is left to the backend.
    if (QM_B) QM_B->endDrawRows(firstRow, endRow);
}
void closeDisplay() {
    if (QM_B) QM_B->closeDisplay();
}
int openInput() {
    return QM_B ? QM_B->openInput() : 0;
}
GXKeyList defaultKeys(int option) {
    return QM_B ? QM_B->defaultKeys(option) : GXKeyList{};
}
void closeInput() {
    if (QM_B) QM_B->closeInput();
}

#undef QM_B

} // namespace platform
