// INI-shaped text files read and written key by key, with the rules the settings and
// favorites files rely on.
#pragma once

#include <string>
#include <vector>

// Every call works on the file itself, as the classic INI routines do: a read parses the file
// as it stands, a write replaces it whole through a temporary file and a rename. Texts in and
// out are GBK; the file is written as UTF-8 and read as UTF-8 when valid, else as GBK.
// Section and key names compare without regard to ASCII case and without their surrounding blanks.
// A missing file reads as empty; no call creates the file's folder.
class IniFile {
public:
    // `path` is a file-system path (UTF-8), not a GBK text.
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }

    // The value trimmed of blanks, stripped of one pair of surrounding quotes and cut at 2047
    // bytes; `fallback` (as given) when the key is absent or the file cannot be read.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    // Writes one key; a new section goes at the end, a new key at the end of its section, an
    // existing key keeps its place. Line breaks in the texts are written as blanks.
    // Throws FileError naming the path (in GBK) when the file cannot be read or written.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    // Erases a section with all its lines (nothing happens when it is absent).
    // Throws FileError naming the path (in GBK) when the file cannot be read or written.
    void eraseSection(const std::string& section);

    // Section names in file order, cut where the classic routine's 16384-byte buffer ends
    // (a zero byte counted after each name and one after the last).
    std::vector<std::string> sectionNames() const;
    // Key names of a section in file order (empty when the section is absent).
    std::vector<std::string> keyNames(const std::string& section) const;

private:
    std::string m_path;
};
