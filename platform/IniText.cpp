#include "platform/IniText.h"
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
