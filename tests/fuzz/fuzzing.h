// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a scratch folder for targets that read files, and a loud failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzzing {

// Stops the run with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void Fail(const std::string& message)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
    std::abort();
}

// The bytes as a C string literal body, so a failure message shows exactly what went in.
inline std::string Escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// A folder of this process under $TMPDIR (else /tmp), made once and removed at exit together
// with the one file the targets write into it.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string fileName) : m_fileName(std::move(fileName))
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/inkreel-fuzz.XXXXXX";
        if (!mkdtemp(pattern.data()))
            Fail("cannot make a scratch folder under " + pattern);
        m_folder = pattern;
    }
    ~ScratchFolder()
    {
        ::unlink(file().c_str());
        ::rmdir(m_folder.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& folder() const { return m_folder; }
    std::string file() const { return m_folder + "/" + m_fileName; }

    // Replaces the file with these bytes.
    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            Fail("cannot write " + file());
    }

private:
    std::string m_fileName;
    std::string m_folder;
};

} // namespace fuzzing
