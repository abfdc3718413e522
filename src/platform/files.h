#pragma once
// The files the game reads and writes from outside: packs, scripts, saves, state and pictures.
// Every input must be a regular file within a size cap, read whole; an output reports every error
// up to its close; a save replaces the old one so that a crash, a power cut or a second copy of the
// game saving into the same folder leaves either the old save or the new one, whole. No output is
// ever written through a link at its name: every writer of the game and its tools comes here.

#include "base/png.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// Whether a link at an input's name is followed. The user's own inputs (a pack, a script, the
// settings) may well be links; a save, which the game also replaces, may not (Refuse: "is a link").
enum class Links : std::uint8_t { Follow, Refuse };

// Reads a whole regular file of at most maxBytes. A folder, a device or a pipe is refused without
// waiting on it; a file that grows past the cap while it is read is refused too.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                       std::string* error, Links links = Links::Follow);

enum class FileWrite : std::uint8_t {
    Written, // the bytes are in the file, whole
    Taken,   // something is at the name already (a file, a link, anything) and was left alone
    Failed,  // error says why
};

// Creates a new file at path holding bytes: never over anything already at the name, a link
// included, so that nothing can be slipped in between a look at the name and the write. For the
// names the game chooses itself (screenshots, a replay's save files, the default settings).
FileWrite createNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);

// Writes bytes to path, created or truncated, but never through a link at path, checking every
// write and the close: a full disk or a device that refuses is an error, and a regular file left
// half-written is removed. For outputs the user names and writes again and again (state, a
// script's screenshots, reports, the pack tool's files).
bool writeFileNoFollow(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);
// encodePng's bytes, written as writeFileNoFollow writes them.
bool writePng(const std::string& path, const RgbaPicture& picture, std::string* error);

// Opens path as a stream, as std::fopen does with a mode of the "w" or "a" family, but never
// through a link at path. For an output written bit by bit (a recording).
std::FILE* openFileNoFollow(const std::string& path, const char* mode, std::string* error);

// A folder a set of outputs is written into by name (an export). The names are opened relative to
// it, so that a link planted at one of them, or at a folder made inside it, cannot lead a write
// out of it.
struct OutputFolder {
    int fd = -1;
    std::string path;
    OutputFolder() = default;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();
};
// The folder the user named, made with the folders above it when missing; links on the way to it
// are the user's own.
bool openOutputFolder(OutputFolder& folder, const std::string& path, std::string* error);
// The folder name inside parent, made when missing; a link at that name is refused.
bool openOutputFolder(OutputFolder& folder, const OutputFolder& parent, const std::string& name,
                      std::string* error);
// Writes the file name (no folders in it) inside folder, as writeFileNoFollow does.
bool writeFileNoFollow(const OutputFolder& folder, const std::string& name,
                       std::span<const std::uint8_t> bytes, std::string* error);

// Replaces the file at path by bytes, safe against a crash, a power cut and a second writer: the
// bytes go to a temporary file of a unique name in the same folder, created exclusively and never
// through a link, which is written, flushed to the disk, and renamed over path; then the folder
// itself is flushed. The folder is created when missing. A link at path is refused, not replaced:
// it is the player's own, and the file it points to is not ours to write. On failure path is left
// as it was and the temporary file is removed. A caller whose folder other copies of the game save
// into holds the folder's lock (lockFolderOf).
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
