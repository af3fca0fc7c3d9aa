#include "platform/IniFile.h"
#include "platform/Exception.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A half-open byte range of the file.
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool empty() const { return begin == end; }
};

Span trimmed(const QByteArray &s, Span r)
{
    while (r.begin < r.end && isBlank(s[r.begin]))
        ++r.begin;
    while (r.end > r.begin && isBlank(s[r.end - 1]))
        --r.end;
    return r;
}

// First `ch` in [begin, end), or -1: never looks past the line.
qsizetype findIn(const QByteArray &s, char ch, qsizetype begin, qsizetype end)
{
    if (begin >= end)
        return -1;
    const void *hit = memchr(s.constData() + begin, ch, size_t(end - begin));
    return hit ? static_cast<const char *>(hit) - s.constData() : -1;
}

bool sameName(const QByteArray &s, Span r, const QByteArray &name)
{
    if (r.end - r.begin != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (asciiLower(s[r.begin + i]) != asciiLower(name[i]))
            return false;
    return true;
}

QByteArray trimmedName(const QByteArray &name)
{
    const Span r = trimmed(name, {0, name.size()});
    return name.mid(r.begin, r.end - r.begin);
}

// One line of the file, as the private-profile reader sees it.
struct Line {
    enum Kind { Blank, Section, Entry } kind = Blank;
    qsizetype end = 0;  // end of the line's text, before its '\n'
    qsizetype next = 0; // start of the next line (== end at the end of a file without final newline)
    Span content;       // the line's text without surrounding whitespace
    Span name;          // section name (inside the brackets) or key, trimmed
    Span value;         // the entry's value, trimmed, quotes kept
    bool hasEquals = false;
};

// Walks the file line by line; the first line skips a UTF-8 byte order mark.
class LineReader {
public:
    explicit LineReader(const QByteArray &s) : m_s(s) {}

    bool next(Line &line)
    {
        const qsizetype n = m_s.size();
        if (m_pos >= n)
            return false;
        qsizetype begin = m_pos;
        if (begin == 0 && m_s.startsWith("\xEF\xBB\xBF"))
            begin = 3;
        const qsizetype nl = m_s.indexOf('\n', m_pos);
        line = Line{};
        line.end = nl < 0 ? n : nl;
        line.next = nl < 0 ? n : nl + 1;
        m_pos = line.next;
        line.content = trimmed(m_s, {std::min(begin, line.end), line.end});
        const Span c = line.content;
        if (c.empty())
            return true;
        if (m_s[c.begin] == '[') {
            const qsizetype close = findIn(m_s, ']', c.begin + 1, c.end);
            if (close >= 0) {
                // Text after the closing bracket is ignored.
                line.kind = Line::Section;
                line.name = trimmed(m_s, {c.begin + 1, close});
                return true;
            }
        }
        line.kind = Line::Entry;
        const qsizetype eq = findIn(m_s, '=', c.begin, c.end);
        if (eq < 0) {
            line.name = c;
            line.value = {c.end, c.end};
        } else {
            line.hasEquals = true;
            line.name = trimmed(m_s, {c.begin, eq});
            line.value = trimmed(m_s, {eq + 1, c.end});
        }
        return true;
    }

private:
    const QByteArray &m_s;
    qsizetype m_pos = 0;
};

// Where a value lives in the file, or where it would go.
struct Found {
    bool section = false;
    bool key = false;
    Line keyLine;       // when key
    Line lastInSection; // last non-blank line of the section (its header at least), when section
    Line lastLine;      // the file's last line, when the file is not empty
    bool anyLine = false;
};

Found locate(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    Found f;
    LineReader reader(file);
    Line line;
    bool inside = false;
    bool done = false;
    while (reader.next(line)) {
        f.lastLine = line;
        f.anyLine = true;
        if (done)
            continue;
        if (line.kind == Line::Section) {
            if (inside) {
                done = true; // only the first section of that name counts
                continue;
            }
            if (!f.section && sameName(file, line.name, section)) {
                f.section = true;
                inside = true;
                f.lastInSection = line;
            }
            continue;
        }
        if (!inside || line.kind == Line::Blank)
            continue;
        f.lastInSection = line;
        if (sameName(file, line.name, key)) {
            f.key = true;
            f.keyLine = line;
            done = true;
        }
    }
    return f;
}

QByteArray unquoted(const QByteArray &file, Span v)
{
    if (v.end - v.begin >= 2) {
        const char q = file[v.begin];
        if ((q == '"' || q == '\'') && file[v.end - 1] == q)
            return file.mid(v.begin + 1, v.end - v.begin - 2);
    }
    return file.mid(v.begin, v.end - v.begin);
}

QByteArray lineEnding(const QByteArray &file)
{
    const qsizetype nl = file.indexOf('\n');
    return nl > 0 && file[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// A write as one replacement: `remove` bytes at `at` give way to `insert`.
struct Edit {
    qsizetype at = 0;
    qsizetype remove = 0;
    QByteArray insert;
};

Edit planWrite(const QByteArray &file, const QByteArray &sectionIn, const QByteArray &keyIn, const QByteArray &value)
{
    const QByteArray section = trimmedName(sectionIn);
    const QByteArray key = trimmedName(keyIn);
    const Found f = locate(file, section, key);
    const QByteArray eol = lineEnding(file);
    Edit e;
    if (f.key) {
        const Line &l = f.keyLine;
        if (l.hasEquals) {
            e.at = l.value.begin;
            e.remove = l.value.end - l.value.begin;
            e.insert = value;
        } else {
            e.at = l.content.end;
            e.insert = '=' + value;
        }
        return e;
    }
    const QByteArray entry = key + '=' + value;
    if (f.section) {
        const Line &l = f.lastInSection;
        if (l.next > l.end) {
            e.at = l.next;
            e.insert = entry + eol;
        } else { // the file's last line, without a final newline
            e.at = l.end;
            e.insert = eol + entry + eol;
        }
        return e;
    }
    e.at = file.size();
    if (f.anyLine) {
        if (f.lastLine.next == f.lastLine.end)
            e.insert += eol; // finish the last line
        if (f.lastLine.kind != Line::Blank)
            e.insert += eol; // a blank line between sections
    }
    e.insert += '[' + section + ']' + eol + entry + eol;
    return e;
}

[[noreturn]] void writeFailed(const QString &name)
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(name));
}

// The whole file, or nothing when it is missing, not a regular file, unreadable or too big.
// Only regular files are opened: a named pipe would block the game.
std::optional<QByteArray> readWhole(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > TIniFile::MaxFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // In pieces, so that a small file costs a small buffer and a growing one stays bounded.
    QByteArray bytes;
    bytes.reserve(int(info.size()));
    while (bytes.size() <= TIniFile::MaxFileSize) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > TIniFile::MaxFileSize)
        return std::nullopt;
    return bytes;
}

QByteArray oneLine(const QString &s)
{
    QByteArray b = s.toUtf8();
    b.replace('\r', ' ');
    b.replace('\n', ' ');
    return b;
}

} // namespace

std::optional<QByteArray> IniText::ReadValue(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    const Found f = locate(file, trimmedName(section), trimmedName(key));
    if (!f.key)
        return std::nullopt;
    return unquoted(file, f.keyLine.value);
}

QByteArray IniText::WriteValue(const QByteArray &file, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const Edit e = planWrite(file, section, key, value);
    QByteArray out;
    out.reserve(file.size() - e.remove + e.insert.size());
    out.append(file.constData(), e.at);
    out.append(e.insert);
    out.append(file.constData() + e.at + e.remove, file.size() - e.at - e.remove);
    return out;
}

int32_t ParseIniInteger(const QByteArray &in, int32_t def)
{
    QByteArray t = in;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = '$' + t.mid(2);
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    if (i == n)
        return def;
    if (t[i] == '$') {
        ++i;
        if (n - i < 1 || n - i > 8)
            return def;
        uint32_t v = 0;
        for (; i < n; ++i) {
            const char c = t[i];
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = uint32_t(c - 'A' + 10);
            else
                return def;
            v = v << 4 | d;
        }
        return int32_t(v); // the 32-bit pattern: $FFFFFFFF is -1
    }
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }
    if (i == n)
        return def;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return def;
        v = v * 10 + (c - '0');
        if (v > int64_t(INT32_MAX) + 1)
            return def;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return def;
    return int32_t(v);
}

TIniFile::TIniFile(const QString &fileName) : m_name(fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        m_path = fileName;
    else
        m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(fileName);
}

std::optional<QByteArray> TIniFile::readValue(const QString &section, const QString &ident) const
{
    const auto bytes = readWhole(m_path);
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
    return ParseIniInteger(readValue(section, ident).value_or(QByteArray()), def);
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    writeValue(section, ident, oneLine(value));
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int32_t value)
{
    writeValue(section, ident, QByteArray::number(value));
}

void TIniFile::writeValue(const QString &section, const QString &ident, const QByteArray &value)
{
    const QFileInfo info(m_path);
    QByteArray old;
    if (info.exists()) {
        // Never replace what could not be read: its content would be lost.
        const auto bytes = readWhole(m_path);
        if (!bytes)
            writeFailed(m_name);
        old = *bytes;
    }
    // Written even when the file already holds the value: a save that cannot write must say so.
    const Edit e = planWrite(old, oneLine(section), oneLine(ident), value);
    if (!QDir().mkpath(info.absolutePath()))
        writeFailed(m_name);
    // Written beside the file and renamed over it: a crash or a full disk leaves the old file.
    // Unbuffered: a short write shows at once (a buffered flush loses it and commits a cut file).
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        writeFailed(m_name);
    const auto put = [&out](const char *data, qsizetype size) {
        return size == 0 || out.write(data, size) == size;
    };
    const qint64 total = old.size() - e.remove + e.insert.size();
    if (!put(old.constData(), e.at) || !put(e.insert.constData(), e.insert.size()) ||
        !put(old.constData() + e.at + e.remove, old.size() - e.at - e.remove) || out.size() != total ||
        !out.commit())
        writeFailed(m_name); // the unfinished new file is dropped, the old one stays
}
