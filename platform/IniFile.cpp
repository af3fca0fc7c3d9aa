#include "platform/IniFile.h"
#include "game/rules/IniInteger.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/IniText.h"
#include <QFile>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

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

QString TIniFile::ConfigHome()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (xdg.startsWith('/'))
        return QFile::decodeName(xdg);
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        // Without it, the home that a login would have given.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size_t(size > 0 ? size : 16384));
        passwd entry{};
        passwd *found = nullptr;
        while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        if (found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.endsWith('/'))
        home.chop(1);
    return QFile::decodeName(home) + QStringLiteral("/.config");
}

TIniFile::TIniFile(const QString &fileName) : m_name(fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        m_path = fileName;
    else
        m_path = ConfigHome() + QLatin1Char('/') + fileName;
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
    edit([&](const QByteArray &old) {
        return IniText::WriteValue(old, oneLine(section), oneLine(ident), QByteArray::number(value));
    });
}

void TIniFile::UpdateInteger(const QString &section, const QString &ident, int32_t def,
                             const std::function<int32_t(int32_t)> &update)
{
    const QByteArray s = oneLine(section), k = oneLine(ident);
    edit([&](const QByteArray &old) {
        const QByteArray v = IniText::ReadValue(old, s, k).value_or(QByteArray());
        const int32_t stored = ParseIniInteger(std::string_view(v.constData(), size_t(v.size())), def);
        return IniText::WriteValue(old, s, k, QByteArray::number(update(stored)));
    });
}

void TIniFile::edit(const std::function<QByteArray(const QByteArray &)> &change)
{
    // Written even when the file already holds the value: a save that cannot write must say so.
    if (!AtomicFile::Edit(m_path, MaxFileSize, change))
        writeFailed(m_name);
}
