#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Whole-file reading and writing for small files that must never be left half written.
namespace AtomicFile {

// The whole file, or nothing when it is missing, not a regular file, unreadable or larger
// than `maxSize`. Only regular files are opened: a named pipe would block the game.
std::optional<QByteArray> Read(const QString &path, qint64 maxSize);

// Writes `bytes` beside the file and renames it over the file, creating the directory when
// needed; false on any failure, and then the old file is left as it was.
bool Write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
