// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the INI reader with whole files: every section and key it lists must read back.
#include "fuzzing.h"
#include "platform/inifile.h"

#include <cstddef>
#include <cstdint>

namespace {

// A fallback no real value can equal: a value is cut at 2047 bytes.
const std::string kAbsent(3000, '#');

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzing::ScratchFolder scratch("fuzz.ini");
    scratch.write(data, size);

    const IniFile file(scratch.file());
    const IniContents contents = file.read();
    for (const std::string& section : contents.sectionNames()) {
        const std::vector<std::string> keys = contents.keyNames(section);
        for (const std::string& key : keys) {
            const std::string value = contents.readString(section, key, kAbsent);
            if (value == kAbsent)
                fuzzing::Fail("key \"" + fuzzing::Escaped(key) + "\" of section \"" + fuzzing::Escaped(section) +
                              "\" is listed but does not read back");
            if (value.size() > 2047)
                fuzzing::Fail("a value longer than 2047 bytes was read");
        }
    }
    return 0;
}
