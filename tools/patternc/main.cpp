// SPDX-License-Identifier: GPL-3.0-or-later
// patternc: enciphers plain patterns into their stored form, and builds the generated pattern table.
//
//   patternc [--key KEYTEXT] < plain > stored       stdin bytes as they stand -> upper-case hex line
//   patternc [--key KEYTEXT] --decipher < stored    hex text (whitespace at the ends ignored) -> bytes
//   patternc [--key KEYTEXT] --table OUT.cpp FILE... plain pattern files -> C++ table of stored patterns
//
// Plain pattern files are UTF-8 text, one entry a line:
//   name = pattern
// The name is made of letters, digits, '.', '_' and '-', unique across all files. One space after the
// first '=' is dropped if present; the rest of the line, to its end, is the pattern exactly (inner and
// trailing spaces, quotes, backslashes and further '=' included). Lines that are blank or whose first
// non-blank character is '#' are ignored. Pattern texts are converted to GBK, the program's internal
// code page, before they are enciphered.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "crypto/DES.h"
#include "text/errors.h"
#include "text/asciicase.h"

namespace {

#ifdef INKREEL_KEY_TEXT
constexpr const char* kDefaultKey = INKREEL_KEY_TEXT;
#else
constexpr const char* kDefaultKey = "";
#endif

// A fault in the input files; the message says where.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command line patternc does not understand.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string key = kDefaultKey;
    bool decipher = false;
    std::string tableOut;
    std::string function = "StoredPatternTable";
    std::vector<std::string> files;
};

struct PlainPattern {
    std::string name;
    std::string gbkText;
    std::string where; // file:line
};

constexpr const char* kUsage =
    "usage: patternc [--key KEYTEXT] [--decipher] < input > output\n"
    "       patternc [--key KEYTEXT] [--function NAME] --table OUT.cpp FILE...\n";

Options ParseArguments(int argc, char** argv)
{
    Options options;
    bool table = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key" && i + 1 < argc)
            options.key = argv[++i];
        else if (arg == "--function" && i + 1 < argc)
            options.function = argv[++i];
        else if (arg == "--decipher")
            options.decipher = true;
        else if (arg == "--table" && i + 1 < argc) {
            options.tableOut = argv[++i];
            table = true;
        } else if (table && arg.rfind("--", 0) != 0)
            options.files.push_back(arg);
        else
            throw UsageError("unexpected argument \"" + arg + "\"");
    }
    if (table && options.decipher)
        throw UsageError("--decipher and --table do not go together");
    return options;
}

std::string ToGbk(const std::string& utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw ToolError("iconv cannot convert UTF-8 to GBK");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        throw ToolError("pattern is not valid UTF-8 or holds a character GBK lacks");
    out.resize(out.size() - outLeft);
    return out;
}

bool IsNameCharacter(char c)
{
    return IsAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '-';
}

std::string TrimBlanks(const std::string& text, const char* blanks = " \t")
{
    const size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

// Parses one entry line; throws ToolError with the reason, without the location.
PlainPattern ParseEntry(const std::string& line)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        throw ToolError("expected \"name = pattern\"");
    PlainPattern entry;
    entry.name = TrimBlanks(line.substr(0, equals));
    if (entry.name.empty())
        throw ToolError("missing pattern name before '='");
    for (char c : entry.name)
        if (!IsNameCharacter(c))
            throw ToolError("pattern name \"" + entry.name + "\" may hold only letters, digits, '.', '_' and '-'");
    std::string text = line.substr(equals + 1);
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    if (text.empty())
        throw ToolError("empty pattern \"" + entry.name + "\"");
    entry.gbkText = ToGbk(text);
    return entry;
}

void ReadPatternFile(const std::string& path, std::vector<PlainPattern>& entries,
                     std::map<std::string, std::string>& seen)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ToolError(path + ": cannot read the file");
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        const std::string trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        const std::string where = path + ":" + std::to_string(number);
        PlainPattern entry;
        try {
            entry = ParseEntry(line);
        } catch (const ToolError& error) {
            throw ToolError(where + ": " + error.what());
        }
        const auto [previous, added] = seen.emplace(entry.name, where);
        if (!added)
            throw ToolError(where + ": duplicate pattern name \"" + entry.name + "\" (first at " +
                            previous->second + ")");
        entry.where = where;
        entries.push_back(std::move(entry));
    }
}

std::string GenerateTable(const std::vector<PlainPattern>& entries, const std::string& key,
                          const std::string& function)
{
    std::ostringstream out;
    out << "// Generated by patternc from the plain pattern files; edit those, not this file.\n"
        << "#include \"analysis/patterntable.h\"\n\n"
        << "namespace {\n\n"
        << "const StoredPatternEntry kEntries[] = {\n";
    for (const PlainPattern& entry : entries)
        out << "    {\"" << entry.name << "\", \"" << EncipherHexText(entry.gbkText, key) << "\"}, // "
            << entry.where << "\n";
    // The closing entry keeps the array non-empty when there are no pattern files.
    out << "    {nullptr, nullptr}};\n\n"
        << "} // namespace\n\n"
        << "std::span<const StoredPatternEntry> " << function << "()\n"
        << "{\n"
        << "    return {kEntries, " << entries.size() << "};\n"
        << "}\n";
    return out.str();
}

// Written beside the target and renamed over it, so a failed run never leaves half a table.
void WriteWholeFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file)
            throw ToolError(temporary + ": cannot write the file");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw ToolError(path + ": cannot replace the file");
}

int BuildTable(const Options& options)
{
    std::vector<PlainPattern> entries;
    std::map<std::string, std::string> seen;
    for (const std::string& path : options.files)
        ReadPatternFile(path, entries, seen);
    WriteWholeFile(options.tableOut, GenerateTable(entries, options.key, options.function));
    return 0;
}

int Filter(const Options& options)
{
    std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (!options.decipher) {
        std::cout << EncipherHexText(input, options.key) << '\n';
        return 0;
    }
    const std::string plain = DecipherHexText(TrimBlanks(input, " \t\r\n"), options.key);
    std::cout.write(plain.data(), static_cast<std::streamsize>(plain.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    std::cin >> std::noskipws;
    try {
        const Options options = ParseArguments(argc, argv);
        const int status = options.tableOut.empty() ? Filter(options) : BuildTable(options);
        std::cout.flush();
        return std::cout ? status : 1;
    } catch (const UsageError& error) {
        std::cerr << "patternc: " << error.what() << '\n' << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "patternc: " << error.what() << '\n';
        return 1;
    }
}
