#include "platform/AtomicFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> AtomicFile::Read(const QString &path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // In pieces, so that a small file costs a small buffer and a growing one stays bounded.
    QByteArray bytes;
    bytes.reserve(int(info.size()));
    while (bytes.size() <= maxSize) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

bool AtomicFile::Write(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written beside the file and renamed over it: a crash or a full disk leaves the old file.
    // Unbuffered: a short write shows at once (a buffered flush loses it and commits a cut file).
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (!bytes.isEmpty() && out.write(bytes) != bytes.size())
        return false; // the unfinished new file is dropped, the old one stays
    return out.size() == bytes.size() && out.commit();
}
