#pragma once
// The files the game reads and writes from outside: packs, scripts, saves, state and pictures.
// Every input must be a regular file within a size cap, read whole; an output reports every error
// up to its close; a save replaces the old one so that a crash, a power cut or a second copy of the
// game saving into the same folder leaves either the old save or the new one, whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class FileRead : std::uint8_t {
    Read,    // the bytes are in out
    Missing, // nothing of that name (error says so)
    Refused, // something is there but it is not a regular file, is larger than the cap, or cannot
             // be read (error says which)
};

// Reads a whole regular file of at most maxBytes. A folder, a device or a pipe is refused without
// waiting on it; a file that grows past the cap while it is read is refused too.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                       std::string* error);

// Writes bytes to path, created or truncated, checking every write and the close: a full disk or a
// device that refuses is an error. For outputs that are not kept safe (state, screenshots).
bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);

// Replaces the file at path by bytes, safe against a crash, a power cut and a second writer: the
// bytes go to a temporary file of a unique name in the same folder, created exclusively and never
// through a link, which is written, flushed to the disk, and renamed over path; then the folder
// itself is flushed. The folder is created when missing. On failure path is left as it was and the
// temporary file is removed. The caller holds the folder's lock (lockFolderOf).
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);

// An exclusive lock on a folder, between processes: while one copy of the game writes a save,
// another waits for it. Released by unlockFolder or when the process ends, however it ends.
struct FolderLock {
    int fd = -1;
};
// Takes the lock of the folder that holds filePath, waiting up to waitMs for another holder; the
// folder is created when missing. False (error says why) when it cannot be had in that time.
bool lockFolderOf(FolderLock& lock, const std::string& filePath, std::uint32_t waitMs, std::string* error);
void unlockFolder(FolderLock& lock);

// Removes the temporary files that replaceFile left for path when its process was killed half-way.
// Only for a caller holding the folder's lock: then no other writer has one open.
void removeStaleTemporaries(const std::string& path);

} // namespace platform
