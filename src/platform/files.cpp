#include "platform/files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string because(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

// The folder of a path, "." for a bare name.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The marker that names replaceFile's temporary files: "<name>.saving-<pid>-<n>".
constexpr const char* kTemporaryMark = ".saving-";

bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& code) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        if (n == 0) {
            code = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool makeFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(error, folder + ": the folder cannot be made: " + ec.message());
    return true;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Whether name (in folder dir, or a path with AT_FDCWD) is itself a link, not looking through it.
bool linkAt(int dir, const std::string& name) {
    struct stat info {};
    return ::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// A name inside a folder, that names no other folder.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Opens name in dir for writing with the extra flags how, never through a link at the name.
// Non-blocking to open, so that a pipe nobody reads is an error rather than a wait.
int openForWriting(int dir, const std::string& name, int how, int& code) {
    const int fd =
        ::openat(dir, name.c_str(), how | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        code = errno;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Why openForWriting failed, in one line naming the file as shown.
std::string whyNotOpened(int dir, const std::string& name, const std::string& shown, int code) {
    if (linkAt(dir, name)) return shown + ": is a link; no file is written through one";
    if (code == EEXIST) return shown + ": already there";
    return because(shown + ": cannot be written", code);
}

// Writes bytes to name in dir (how: O_EXCL for a new file, O_TRUNC to write over one), checking
// every write and the close. A regular file the write left half-done is removed, when the name
// still holds it; a device or whatever else stands there is not ours to remove.
FileWrite writeAt(int dir, const std::string& name, const std::string& shown,
                  std::span<const std::uint8_t> bytes, int how, std::string* error) {
    int code = 0;
    const int fd = openForWriting(dir, name, O_WRONLY | how, code);
    if (fd < 0) {
        fail(error, whyNotOpened(dir, name, shown, code));
        return code == EEXIST ? FileWrite::Taken : FileWrite::Failed;
    }
    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    bool written = writeAll(fd, bytes, code);
    if (::close(fd) != 0 && written) {
        code = errno;
        written = false;
    }
    if (written) return FileWrite::Written;
    struct stat there {};
    if (regular && ::fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        there.st_dev == opened.st_dev && there.st_ino == opened.st_ino)
        ::unlinkat(dir, name.c_str(), 0);
    fail(error, because(shown + ": cannot be written", code));
    return FileWrite::Failed;
}

} // namespace

FileRead readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                       std::string* error, Links links) {
    out.clear();
    // Non-blocking, so that a pipe or a device with nothing to say does not hold the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                            (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int code = errno;
        if (links == Links::Refuse && linkAt(AT_FDCWD, path)) {
            fail(error, path + ": is a link, not a file");
            return FileRead::Refused;
        }
        if (code == ENOENT || code == ENOTDIR) {
            fail(error, path + ": no such file");
            return FileRead::Missing;
        }
        fail(error, because(path + ": cannot be read", code));
        return FileRead::Refused;
    }
    struct stat info {};
    auto refuse = [&](std::string why) {
        ::close(fd);
        out.clear();
        fail(error, path + ": " + why);
        return FileRead::Refused;
    };
    if (::fstat(fd, &info) != 0) return refuse(because("cannot be read", errno));
    if (!S_ISREG(info.st_mode)) return refuse(std::string("is ") + kindOf(info.st_mode) + ", not a file");
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refuse("is " + std::to_string(info.st_size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " such a file may have");
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        // One byte more than the cap is asked for, so that a file growing meanwhile is noticed.
        if (done == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(because("cannot be read", errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes)
        return refuse("grew past the " + std::to_string(maxBytes) +
                      " bytes such a file may have while it was read");
    out.resize(done);
    ::close(fd);
    return FileRead::Read;
}

FileWrite createNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return writeAt(AT_FDCWD, path, path, bytes, O_EXCL, error);
}

bool writeFileNoFollow(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return writeAt(AT_FDCWD, path, path, bytes, O_TRUNC, error) == FileWrite::Written;
}

bool writePng(const std::string& path, const RgbaPicture& picture, std::string* error) {
    std::vector<std::uint8_t> bytes;
    return encodePng(picture, path, bytes, error) && writeFileNoFollow(path, bytes, error);
}

std::FILE* openFileNoFollow(const std::string& path, const char* mode, std::string* error) {
    if (!mode || (mode[0] != 'w' && mode[0] != 'a')) {
        fail(error, path + ": not opened for writing");
        return nullptr;
    }
    const int how = (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | (mode[0] == 'w' ? O_TRUNC : O_APPEND);
    int code = 0;
    const int fd = openForWriting(AT_FDCWD, path, how, code);
    if (fd < 0) {
        fail(error, whyNotOpened(AT_FDCWD, path, path, code));
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        fail(error, because(path + ": cannot be written", errno));
        ::close(fd);
    }
    return file;
}

OutputFolder::~OutputFolder() {
    if (fd >= 0) ::close(fd);
}

bool openOutputFolder(OutputFolder& folder, const std::string& path, std::string* error) {
    if (!makeFolder(path, error)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, because(path + ": the folder cannot be opened", errno));
    if (folder.fd >= 0) ::close(folder.fd);
    folder.fd = fd;
    folder.path = path;
    return true;
}

bool openOutputFolder(OutputFolder& folder, const OutputFolder& parent, const std::string& name,
                      std::string* error) {
    const std::string shown = parent.path + "/" + name;
    if (!plainName(name)) return fail(error, shown + ": is no name of a file in its folder");
    if (::mkdirat(parent.fd, name.c_str(), 0777) != 0 && errno != EEXIST)
        return fail(error, because(shown + ": the folder cannot be made", errno));
    const int fd = ::openat(parent.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (linkAt(parent.fd, name))
            return fail(error, shown + ": is a link; no file is written through one");
        return fail(error, because(shown + ": the folder cannot be made", code));
    }
    if (folder.fd >= 0) ::close(folder.fd);
    folder.fd = fd;
    folder.path = shown;
    return true;
}

bool writeFileNoFollow(const OutputFolder& folder, const std::string& name,
                       std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string shown = folder.path + "/" + name;
    if (!plainName(name)) return fail(error, shown + ": is no name of a file in its folder");
    return writeAt(folder.fd, name, shown, bytes, O_TRUNC, error) == FileWrite::Written;
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string folder = folderOf(path);
    if (!makeFolder(folder, error)) return false;
    // The rename would put a plain file in the link's place: the player's link is kept, and told of.
    if (linkAt(AT_FDCWD, path)) return fail(error, path + ": is a link; it is not replaced by a file");

    // A name no one else uses: created here or not at all, and never through a planted link.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return fail(error, because(temporary + ": cannot be written", errno));
    }
    if (fd < 0) return fail(error, temporary + ": no unused temporary name in the folder");

    int code = 0;
    bool ok = writeAll(fd, bytes, code);
    // On the disk before it takes the save's name: a power cut after the rename must not find it empty.
    if (ok && ::fsync(fd) != 0) {
        code = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(error, because(temporary + ": cannot be written", code));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return fail(error, because(path + ": cannot replace the old one", code));
    }
    // The new name on the disk too. The save is already in place, so a folder that cannot be
    // flushed (some file systems refuse it) is not a failed save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool lockFolderOf(FolderLock& lock, const std::string& filePath, std::uint32_t waitMs, std::string* error) {
    unlockFolder(lock);
    const std::string folder = folderOf(filePath);
    if (!makeFolder(folder, error)) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, because(folder + ": the folder cannot be opened", errno));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int code = errno;
        if (code == EINTR) continue;
        if (code != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            if (code == EWOULDBLOCK)
                return fail(error, folder + ": another copy of the game is saving into this folder");
            return fail(error, because(folder + ": the folder cannot be locked", code));
        }
        // Short naps: a copy saving over and over frees the lock only for a moment between saves,
        // and a waiter that looks seldom would miss every one of them.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    lock.fd = fd;
    return true;
}

void unlockFolder(FolderLock& lock) {
    if (lock.fd < 0) return;
    ::flock(lock.fd, LOCK_UN);
    ::close(lock.fd);
    lock.fd = -1;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + kTemporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const std::string stale = folder + "/" + entry->d_name;
        struct stat info {};
        // A link is removed as the link; a folder of that name is not ours.
        if (::lstat(stale.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(stale.c_str());
    }
    ::closedir(dir);
}

} // namespace platform
