// INI-shaped text files read and written key by key, with the rules the settings and
// favorites files rely on.
#pragma once

#include <string>
#include <vector>

// Every call works on the file itself, as the classic INI routines do: a read parses the file
// as it stands, a write replaces it whole through a temporary file and a rename. Texts in and
// out are GBK; the file is written as UTF-8 and read as UTF-8 when valid, else as GBK.
// Section and key names compare without regard to ASCII case.
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }

    // The value trimmed of blanks and cut at 2047 characters; `fallback` when the key is absent.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    // Writes one key; a new section goes at the end, a new key at the end of its section.
    // Throws FileError naming the path when the file cannot be written.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    // Erases a section with all its keys (nothing happens when it is absent).
    // Throws FileError naming the path when the file cannot be written.
    void eraseSection(const std::string& section);

    // Section names in file order, cut where the classic routine's 16384-byte buffer ends
    // (a zero byte counted after each name and one after the last).
    std::vector<std::string> sectionNames() const;
    // Key names of a section in file order (empty when the section is absent).
    std::vector<std::string> keyNames(const std::string& section) const;

private:
    std::string m_path;
};
