// The services' entries for callers that still hold Qt's strings: each converts to UTF-8 and
// back and does nothing else.
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include <QByteArray>
#include <QString>

namespace {

// Forwards calls made with Qt strings to overloads of the same name that take standard strings.
// The converted argument types make overload resolution pick the other overload; passing a Qt
// string on unconverted would make the function call itself. Text goes through an owned UTF-8
// copy, while byte arrays are only viewed on the way in and copied on the way out.
std::string utf8(const QString &s) { return s.toStdString(); }
// Borrows the array's memory, so the view must not outlive the array or a change to it. The
// explicit size keeps embedded zero bytes.
std::string_view bytes(const QByteArray &b) { return std::string_view(b.constData(), size_t(b.size())); }
QByteArray qbytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

} // namespace

Exception::Exception(const QString &message) : Message(utf8(message)) {}

std::optional<QByteArray> IniText::ReadValue(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    const auto v = ReadValue(bytes(file), bytes(section), bytes(key));
    // A missing value stays nullopt, distinct from a value that is present but empty.
    return v ? std::optional<QByteArray>(qbytes(*v)) : std::nullopt;
}

QByteArray IniText::WriteValue(const QByteArray &file, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    return qbytes(WriteValue(bytes(file), bytes(section), bytes(key), bytes(value)));
}

TIniFile::TIniFile(const QString &fileName) : TIniFile(utf8(fileName)) {}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &def) const
{
    return QString::fromStdString(ReadString(utf8(section), utf8(ident), utf8(def)));
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &ident, int32_t def) const
{
    return ReadInteger(utf8(section), utf8(ident), def);
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int32_t value)
{
    WriteInteger(utf8(section), utf8(ident), value);
}

void TIniFile::UpdateInteger(const QString &section, const QString &ident, int32_t def,
                             const std::function<int32_t(int32_t)> &update)
{
    // Only the names are converted; the callback goes through as it is.
    UpdateInteger(utf8(section), utf8(ident), def, update);
}

void ShowMessage(const QString &text)
{
    ShowMessage(utf8(text));
}

int MessageBox(TForm *owner, const QString &text, const QString &caption, unsigned flags)
{
    return MessageBox(owner, utf8(text), utf8(caption), flags);
}

void ShowErrorBox(const QString &text)
{
    ShowErrorBox(utf8(text));
}
