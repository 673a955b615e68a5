// SPDX-License-Identifier: GPL-3.0-or-later
// Own reader and writer of INI-shaped files, keeping the rules of the classic private-profile routines.
#include "platform/inifile.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "platform/files.h"
#include "text/asciicase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// The classic routines read into buffers of 2048 bytes (a value) and 16384 bytes (the list of
// section names), each ending in a zero byte.
constexpr size_t kValueMax = 2047;
constexpr size_t kSectionListMax = 16384;

// In memory the file is a list of UTF-8 lines. Parsing works on UTF-8 bytes on purpose: there every
// byte of a multi-byte character is 0x80 or above, so "[", "]", "=" and ";" can be found byte by
// byte. In GBK a trail byte may be "]" or "=".
enum class Kind { Other, Section, Key };

} // namespace

struct IniLine {
    std::string text; // as in the file, without its line end
    Kind kind = Kind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed
    std::string match; // the name in the form every lookup compares (see nameMatch)
};

namespace {

using Line = IniLine;
using Lines = std::vector<Line>;

// White space only: Trim() would also drop the control bytes a stored value may end in.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name from the file as the program sees it: GBK, with line breaks as the blanks a write puts
// in their place. Listing and lookup both go through it, so every listed name finds its section
// even when GBK lacks one of its characters (they all read as "?").
std::string programName(std::string_view utf8)
{
    std::string name = isAscii(utf8) ? std::string(utf8) : codepage::Utf8ToGbk(std::string(utf8));
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(trimBlanks(name));
}

// The form names are compared in: the program's name with the ASCII letters that stand alone
// folded (a GBK trail byte that looks like a letter keeps its case).
std::string matchForm(std::string_view utf8)
{
    return GbkAsciiLower(programName(utf8));
}

// A line starting with "[" and holding a "]" is a section header (the name runs to the last "]");
// a line holding "=" is a key; comments (";"), blank lines and anything else are kept but ignored.
Line parseLine(std::string text)
{
    Line line;
    line.text = std::move(text);
    std::string_view t = trimBlanks(line.text);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        size_t close = t.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = Kind::Section;
            line.name = trimBlanks(t.substr(1, close - 1));
            line.match = matchForm(line.name);
        }
        return line;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Kind::Key;
    line.name = trimBlanks(t.substr(0, eq));
    line.value = trimBlanks(t.substr(eq + 1));
    line.match = matchForm(line.name);
    return line;
}

// The program's texts are GBK, so the path goes into the message in GBK too.
// Reads the whole file. A missing file (or folder) reads as empty. Another failure throws when
// `strict`, since a write must not replace a file it could not read; a plain read falls back to
// the defaults, as the classic routine does.
std::string readRaw(const std::string& path, bool strict)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || !strict)
            return {};
        throw FileError(files::ErrorMessage("Cannot read file", path, errno));
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        int err = errno;
        ::close(fd);
        if (n == 0)
            return data;
        if (!strict)
            return {};
        throw FileError(files::ErrorMessage("Cannot read file", path, err));
    }
}

Lines load(const std::string& path, bool strict)
{
    std::string text = readRaw(path, strict);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    // Files of the older form are GBK; a GBK file with Chinese in it is practically never valid UTF-8.
    if (!codepage::IsValidUtf8(text))
        text = codepage::GbkToUtf8(text);
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t stop = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        lines.push_back(parseLine(text.substr(start, stop - start)));
        start = end + 1;
    }
    return lines;
}

void save(const std::string& path, const Lines& lines)
{
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += '\n';
    }
    files::ReplaceFile(path, text);
}

// A GBK name or value as it goes into the file: UTF-8, and on one line, so that a text taken
// from a web page cannot break the file into extra keys or sections.
std::string toFileText(const std::string& gbk)
{
    std::string text = codepage::GbkToUtf8(gbk);
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string toFileName(const std::string& gbk)
{
    return std::string(trimBlanks(toFileText(gbk)));
}

// A caller's GBK name in the compared form: as it reads back once written, so a name with bytes
// that are not GBK still finds the section it was written under.
std::string nameMatch(const std::string& gbk)
{
    return matchForm(toFileName(gbk));
}

// The first section of that name; later sections of the same name are ignored (except by erase).
size_t findSection(const Lines& lines, std::string_view match)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::Section && lines[i].match == match)
            return i;
    return lines.size();
}

size_t sectionEnd(const Lines& lines, size_t header)
{
    size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Kind::Section)
        ++i;
    return i;
}

size_t findKey(const Lines& lines, size_t begin, size_t end, std::string_view match)
{
    for (size_t i = begin; i < end; ++i)
        if (lines[i].kind == Kind::Key && lines[i].match == match)
            return i;
    return end;
}

// One pair of matching quotes around the whole value is dropped, as the classic routine does
// (it accepts double and single quotes).
std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts a GBK text at `max` bytes; a double-byte character that does not fit whole is dropped
// rather than split.
std::string cutGbk(std::string text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t i = 0;
    while (i < text.size() && i + GbkCharWidth(text, i) <= max)
        i += GbkCharWidth(text, i);
    text.resize(i);
    return text;
}

// Sets one key in the lines by writeString's rules; the names are GBK, `text` is as in the file.
void setKey(Lines& lines, const std::string& section, const std::string& key, const std::string& text)
{
    const std::string keyName = toFileName(key);
    size_t header = findSection(lines, nameMatch(section));
    if (header == lines.size()) {
        lines.push_back(parseLine("[" + toFileName(section) + "]"));
        lines.push_back(parseLine(keyName + "=" + text));
        return;
    }
    size_t end = sectionEnd(lines, header);
    size_t found = findKey(lines, header + 1, end, nameMatch(key));
    if (found != end) {
        // The key keeps its place and the spelling it was first written with.
        std::string line = lines[found].name + "=" + text;
        if (line != lines[found].text)
            lines[found] = parseLine(std::move(line));
        return;
    }
    // A new key goes after the last key of its section, so blank lines and comments that stand
    // before the next section stay there.
    size_t at = header + 1;
    for (size_t i = header + 1; i < end; ++i)
        if (lines[i].kind == Kind::Key)
            at = i + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), parseLine(keyName + "=" + text));
}

bool sameText(const Lines& a, const Lines& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Line& x, const Line& y) { return x.text == y.text; });
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

IniContents IniFile::read() const
{
    return IniContents(std::make_shared<const Lines>(load(m_path, false)));
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const
{
    return read().readString(section, key, fallback);
}

std::vector<std::string> IniFile::sectionNames() const
{
    return read().sectionNames();
}

std::vector<std::string> IniFile::keyNames(const std::string& section) const
{
    return read().keyNames(section);
}

std::string IniContents::readString(const std::string& section, const std::string& key,
                                    const std::string& fallback) const
{
    const Lines& lines = *m_lines;
    size_t header = findSection(lines, nameMatch(section));
    if (header == lines.size())
        return fallback;
    size_t end = sectionEnd(lines, header);
    size_t found = findKey(lines, header + 1, end, nameMatch(key));
    if (found == end)
        return fallback;
    return cutGbk(codepage::Utf8ToGbk(std::string(unquote(lines[found].value))), kValueMax);
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    writeStrings({{section, key, value}});
}

void IniFile::writeStrings(const std::vector<IniEntry>& entries)
{
    Lines lines = load(m_path, true);
    const Lines before = lines;
    for (const IniEntry& entry : entries)
        setKey(lines, entry.section, entry.key, toFileText(entry.value));
    // Compared as a whole: a batch may change a key and then change it back.
    if (!sameText(lines, before))
        save(m_path, lines);
}

void IniFile::eraseSection(const std::string& section)
{
    Lines lines = load(m_path, true);
    const std::string match = nameMatch(section);
    // Every section of that name goes, so a duplicate left by hand editing cannot resurface.
    Lines kept;
    bool erased = false;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].kind == Kind::Section && lines[i].match == match) {
            i = sectionEnd(lines, i);
            erased = true;
            continue;
        }
        kept.push_back(std::move(lines[i]));
        ++i;
    }
    if (erased)
        save(m_path, kept);
}

std::vector<std::string> IniContents::sectionNames() const
{
    // The classic routine fills a 16384-byte buffer with each GBK name and a zero byte, and one
    // more zero byte at the end. Names are taken whole while name + zero still leaves room for
    // the final zero; the first name that does not fit ends the list (a cut-off name would be an
    // address no record has). Empty names are skipped and a name that compares equal to an
    // earlier one is listed once, as lookups and erase treat them as one.
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    size_t used = 1;
    for (const Line& line : *m_lines) {
        if (line.kind != Kind::Section || line.match.empty() || !seen.insert(line.match).second)
            continue;
        std::string name = programName(line.name);
        if (used + name.size() + 1 > kSectionListMax)
            break;
        used += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> IniContents::keyNames(const std::string& section) const
{
    const Lines& lines = *m_lines;
    std::vector<std::string> names;
    size_t header = findSection(lines, nameMatch(section));
    if (header == lines.size())
        return names;
    std::unordered_set<std::string> seen;
    const size_t end = sectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i) {
        const Line& line = lines[i];
        if (line.kind == Kind::Key && !line.match.empty() && seen.insert(line.match).second)
            names.push_back(programName(line.name));
    }
    return names;
}
