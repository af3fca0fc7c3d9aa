#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Whole-file reading and writing for small files that must never be left half written.
// Paths are the file system's bytes (UTF-8).
namespace AtomicFile {

// The whole file, or nothing when it is missing, not a regular file, unreadable or larger
// than `maxSize`. Only regular files are opened: a named pipe would block the game.
std::optional<std::string> Read(const std::string &path, int64_t maxSize);

// Replaces the file (a link's target) with `edit` of its current bytes (empty when it is
// missing), creating the missing directories (0700). The bytes are written beside the file,
// synced and renamed over it, while a lock on the directory keeps another process's edit of the
// same directory from coming between the read and the rename. False on any failure: a file that
// exists but cannot be read is not replaced, and before the rename the old file stays as it was
// and nothing is left beside it; a failed sync of the directory after it is a failure as well.
bool Edit(const std::string &path, int64_t maxSize, const std::function<std::string(const std::string &old)> &edit);

} // namespace AtomicFile
