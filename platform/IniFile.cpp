#include "platform/IniFile.h"
#include "game/rules/IniInteger.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/IniText.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

[[noreturn]] void writeFailed(const QString &name)
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(name));
}

QByteArray oneLine(const QString &s)
{
    QByteArray b = s.toUtf8();
    b.replace('\r', ' ');
    b.replace('\n', ' ');
    return b;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_name(fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        m_path = fileName;
    else
        m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(fileName);
}

std::optional<QByteArray> TIniFile::readValue(const QString &section, const QString &ident) const
{
    const auto bytes = AtomicFile::Read(m_path, MaxFileSize);
    if (!bytes)
        return std::nullopt;
    return IniText::ReadValue(*bytes, oneLine(section), oneLine(ident));
}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &def) const
{
    const auto v = readValue(section, ident);
    return v ? QString::fromUtf8(*v) : def;
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &ident, int32_t def) const
{
    const QByteArray v = readValue(section, ident).value_or(QByteArray());
    return ParseIniInteger(std::string_view(v.constData(), size_t(v.size())), def);
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int32_t value)
{
    writeValue(section, ident, QByteArray::number(value));
}

void TIniFile::writeValue(const QString &section, const QString &ident, const QByteArray &value)
{
    QByteArray old;
    if (QFileInfo::exists(m_path)) {
        // Never replace what could not be read: its content would be lost.
        const auto bytes = AtomicFile::Read(m_path, MaxFileSize);
        if (!bytes)
            writeFailed(m_name);
        old = *bytes;
    }
    // Written even when the file already holds the value: a save that cannot write must say so.
    if (!AtomicFile::Write(m_path, IniText::WriteValue(old, oneLine(section), oneLine(ident), value)))
        writeFailed(m_name);
}
