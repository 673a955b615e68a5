// SPDX-License-Identifier: GPL-3.0-or-later
// INI-shaped text files read and written key by key, with the rules the settings and
// favorites files rely on.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct IniLine;

// The file as it stood when it was read once: every read of IniFile, without going back to the
// file for each key. Texts out are GBK.
class IniContents {
public:
    // The value trimmed of blanks, stripped of one pair of surrounding quotes and cut at 2047
    // bytes; `fallback` (as given) when the key is absent or the file could not be read.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;

private:
    friend class IniFile;
    explicit IniContents(std::shared_ptr<const std::vector<IniLine>> lines) : m_lines(std::move(lines)) {}
    std::shared_ptr<const std::vector<IniLine>> m_lines;
};

// One key to write: section, key and value, GBK.
struct IniEntry {
    std::string section, key, value;
};

// Every call works on the file itself, as the classic INI routines do: a read parses the file
// as it stands, a write replaces it whole through a temporary file and a rename. Texts in and
// out are GBK; the file is written as UTF-8 and read as UTF-8 when valid, else as GBK.
// Section and key names compare without regard to ASCII case and without their surrounding blanks,
// in the GBK form they are listed in (a character GBK lacks reads as "?", a line break as a blank),
// so every listed name finds its section and names that list alike are one name.
// A missing file reads as empty; no call creates the file's folder.
class IniFile {
public:
    // `path` is a file-system path (UTF-8), not a GBK text.
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }

    // Reads the file once; a file that cannot be read reads as empty.
    IniContents read() const;

    // IniContents' reads, each reading the file as it stands.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    // Writes one key; a new section goes at the end, a new key at the end of its section, an
    // existing key keeps its place. Line breaks in the texts are written as blanks.
    // Throws FileError naming the path (in GBK) when the file cannot be read or written.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    // Writes the entries in order by writeString's rules, with one read and at most one
    // replacement of the file (none when nothing changes). Throws as writeString.
    void writeStrings(const std::vector<IniEntry>& entries);
    // Erases a section with all its lines (nothing happens when it is absent).
    // Throws FileError naming the path (in GBK) when the file cannot be read or written.
    void eraseSection(const std::string& section);

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;

private:
    std::string m_path;
};
