#pragma once
// One running game per user. The running game holds an exclusive lock on a file in the user's
// runtime folder and listens on a local socket beside it; a second start finds the lock taken,
// asks the first game through the socket to raise its window, and ends. The kernel drops the lock
// of a game that died, so a crashed game never blocks a new start; the new holder replaces the
// socket the dead one left behind.

#include <string>

namespace platform::sdl {

class InstanceLock {
  public:
    // folder: where the lock and socket live; empty for the default (see defaultFolder).
    explicit InstanceLock(std::string folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // $XDG_RUNTIME_DIR, or /tmp/quillmoor-<uid> (made private to the user) when that is unset.
    // Empty when neither can be used.
    static std::string defaultFolder();

    // Takes the lock if nobody holds it; true when this process holds it now. The identity
    // (window class and title) is written into the lock file so that others can match it.
    bool acquire(const std::string& className, const std::string& title);
    bool held() const { return lockFd_ >= 0; }
    // True when another live process holds the lock for the same class and title. A lock found
    // free is taken on the way, as this process is about to become the running game.
    bool otherRunning(const std::string& className, const std::string& title);

    // The holder's side: listen for raise requests (needs the lock), and count the requests that
    // arrived since the last poll without waiting.
    bool listen();
    int pollRaiseRequests();
    // The other side: ask the holder to raise its window. False when nobody answers.
    bool sendRaise() const;

    // Lets the lock go and removes the socket, as the destructor does; for a process that ends
    // without running its destructors.
    void release();

    const std::string& lockPath() const { return lockPath_; }
    const std::string& socketPath() const { return socketPath_; }

  private:
    std::string lockPath_, socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

} // namespace platform::sdl
