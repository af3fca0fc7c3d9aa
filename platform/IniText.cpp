#include "platform/IniText.h"
#include <algorithm>
#include <cstring>
#include <string>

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
    size_t begin = 0;
    size_t end = 0;
    bool empty() const { return begin == end; }
};

Span trimmed(std::string_view s, Span r)
{
    while (r.begin < r.end && isBlank(s[r.begin]))
        ++r.begin;
    while (r.end > r.begin && isBlank(s[r.end - 1]))
        --r.end;
    return r;
}

constexpr size_t npos = std::string_view::npos;

// First `ch` in [begin, end), or npos: never looks past the line.
size_t findIn(std::string_view s, char ch, size_t begin, size_t end)
{
    if (begin >= end)
        return npos;
    const void *hit = memchr(s.data() + begin, ch, end - begin);
    return hit ? size_t(static_cast<const char *>(hit) - s.data()) : npos;
}

bool sameName(std::string_view s, Span r, std::string_view name)
{
    if (r.end - r.begin != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (asciiLower(s[r.begin + i]) != asciiLower(name[i]))
            return false;
    return true;
}

std::string_view trimmedName(std::string_view name)
{
    const Span r = trimmed(name, {0, name.size()});
    return name.substr(r.begin, r.end - r.begin);
}

// One line of the file, as the private-profile reader sees it.
struct Line {
    enum Kind { Blank, Section, Entry } kind = Blank;
    size_t end = 0;     // end of the line's text, before its '\n'
    size_t next = 0;    // start of the next line (== end at the end of a file without final newline)
    Span content;       // the line's text without surrounding whitespace
    Span name;          // section name (inside the brackets) or key, trimmed
    Span value;         // the entry's value, trimmed, quotes kept
    bool hasEquals = false;
};

// Walks the file line by line; the first line skips a UTF-8 byte order mark.
class LineReader {
public:
    explicit LineReader(std::string_view s) : m_s(s) {}

    bool next(Line &line)
    {
        const size_t n = m_s.size();
        if (m_pos >= n)
            return false;
        size_t begin = m_pos;
        if (begin == 0 && m_s.starts_with("\xEF\xBB\xBF"))
            begin = 3;
        const size_t nl = m_s.find('\n', m_pos);
        line = Line{};
        line.end = nl == npos ? n : nl;
        line.next = nl == npos ? n : nl + 1;
        m_pos = line.next;
        line.content = trimmed(m_s, {std::min(begin, line.end), line.end});
        const Span c = line.content;
        if (c.empty())
            return true;
        if (m_s[c.begin] == '[') {
            const size_t close = findIn(m_s, ']', c.begin + 1, c.end);
            if (close != npos) {
                // Text after the closing bracket is ignored.
                line.kind = Line::Section;
                line.name = trimmed(m_s, {c.begin + 1, close});
                return true;
            }
        }
        line.kind = Line::Entry;
        const size_t eq = findIn(m_s, '=', c.begin, c.end);
        if (eq == npos) {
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
    std::string_view m_s;
    size_t m_pos = 0;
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

Found locate(std::string_view file, std::string_view section, std::string_view key)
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

std::string unquoted(std::string_view file, Span v)
{
    if (v.end - v.begin >= 2) {
        const char q = file[v.begin];
        if ((q == '"' || q == '\'') && file[v.end - 1] == q)
            return std::string(file.substr(v.begin + 1, v.end - v.begin - 2));
    }
    return std::string(file.substr(v.begin, v.end - v.begin));
}

std::string_view lineEnding(std::string_view file)
{
    const size_t nl = file.find('\n');
    return nl != npos && nl > 0 && file[nl - 1] == '\r' ? "\r\n" : "\n";
}

// A write as one replacement: `remove` bytes at `at` give way to `insert`.
struct Edit {
    size_t at = 0;
    size_t remove = 0;
    std::string insert;
};

Edit planWrite(std::string_view file, std::string_view sectionIn, std::string_view keyIn, std::string_view value)
{
    const std::string_view section = trimmedName(sectionIn);
    const std::string_view key = trimmedName(keyIn);
    const Found f = locate(file, section, key);
    const std::string_view eol = lineEnding(file);
    Edit e;
    if (f.key) {
        const Line &l = f.keyLine;
        if (l.hasEquals) {
            e.at = l.value.begin;
            e.remove = l.value.end - l.value.begin;
            e.insert = value;
        } else {
            e.at = l.content.end;
            e.insert = '=';
            e.insert += value;
        }
        return e;
    }
    std::string entry(key);
    entry += '=';
    entry += value;
    if (f.section) {
        const Line &l = f.lastInSection;
        if (l.next > l.end) {
            e.at = l.next;
            e.insert = entry;
            e.insert += eol;
        } else { // the file's last line, without a final newline
            e.at = l.end;
            e.insert = eol;
            e.insert += entry;
            e.insert += eol;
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
    e.insert += '[';
    e.insert += section;
    e.insert += ']';
    e.insert += eol;
    e.insert += entry;
    e.insert += eol;
    return e;
}

} // namespace

std::optional<std::string> IniText::ReadValue(std::string_view file, std::string_view section, std::string_view key)
{
    const Found f = locate(file, trimmedName(section), trimmedName(key));
    if (!f.key)
        return std::nullopt;
    return unquoted(file, f.keyLine.value);
}

std::string IniText::WriteValue(std::string_view file, std::string_view section, std::string_view key, std::string_view value)
{
    const Edit e = planWrite(file, section, key, value);
    std::string out;
    out.reserve(file.size() - e.remove + e.insert.size());
    out.append(file.substr(0, e.at));
    out.append(e.insert);
    out.append(file.substr(e.at + e.remove));
    return out;
}
