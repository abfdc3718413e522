#include "platform/sdl/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::sdl {

namespace {

bool privateFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(path.c_str(), 0700) != 0) return false;
        if (::lstat(path.c_str(), &st) != 0) return false;
    }
    // Someone else's folder or a link planted in /tmp must not receive our lock.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string lockIdentity(const std::string& className, const std::string& title) {
    return std::to_string(::getpid()) + "\n" + className + "\n" + title + "\n";
}

// What the holder wrote: its class and title after the first line. A file not written yet
// matches anything, as its holder is surely the game starting up.
bool identityMatches(int fd, const std::string& className, const std::string& title) {
    char buffer[1024];
    ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return true;
    std::string text(buffer, static_cast<std::size_t>(n));
    auto first = text.find('\n');
    if (first == std::string::npos) return true;
    return text.compare(first + 1, std::string::npos, className + "\n" + title + "\n") == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

InstanceLock::InstanceLock(std::string folder) {
    if (folder.empty()) folder = defaultFolder();
    if (folder.empty()) return;
    lockPath_ = folder + "/quillmoor.lock";
    socketPath_ = folder + "/quillmoor.sock";
}

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (listenFd_ >= 0) {
        ::unlink(socketPath_.c_str()); // still under the lock: nobody else can have bound it
        ::close(listenFd_);
        listenFd_ = -1;
    }
    // The lock file stays: removing it would let two starts lock two different files.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

std::string InstanceLock::defaultFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    }
    std::string fallback = "/tmp/quillmoor-" + std::to_string(::getuid());
    return privateFolder(fallback) ? fallback : std::string();
}

bool InstanceLock::acquire(const std::string& className, const std::string& title) {
    if (lockFd_ >= 0) return true;
    if (lockPath_.empty()) return false;
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    std::string id = lockIdentity(className, title);
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size())) {
        // The lock counts all the same; others then match any class and title.
    }
    lockFd_ = fd;
    return true;
}

bool InstanceLock::otherRunning(const std::string& className, const std::string& title) {
    if (lockFd_ >= 0 || lockPath_.empty()) return false;
    if (acquire(className, title)) return false;
    int fd = ::open(lockPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false; // no lock file at all: nobody runs
    // Taken by someone: make sure it was not just freed in between.
    bool taken = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    bool same = taken && identityMatches(fd, className, title);
    ::close(fd);
    return same;
}

bool InstanceLock::listen() {
    if (listenFd_ >= 0) return true;
    sockaddr_un addr;
    if (lockFd_ < 0 || !fillAddress(socketPath_, addr)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(socketPath_.c_str()); // what a crashed holder left behind
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

int InstanceLock::pollRaiseRequests() {
    if (listenFd_ < 0) return 0;
    int requests = 0;
    for (;;) {
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) break;
        // Every connection is a raise request; what it says is read only to be polite.
        char buffer[16];
        [[maybe_unused]] ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        ::close(client);
        ++requests;
    }
    return requests;
}

bool InstanceLock::sendRaise() const {
    sockaddr_un addr;
    if (!fillAddress(socketPath_, addr)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (ok) ok = ::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6;
    ::close(fd);
    return ok;
}

} // namespace platform::sdl
