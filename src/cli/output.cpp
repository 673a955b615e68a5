// SPDX-License-Identifier: GPL-3.0-or-later
// Printing program texts and JSON in UTF-8.
#include "cli/output.h"

#include "text/codepage.h"

#include <cstdio>

std::string Utf8(const std::string& gbk)
{
    return codepage::GbkToUtf8(gbk);
}

std::string ErrorText(const char* what)
{
    // A null message becomes "". Text that is already valid UTF-8 passes unchanged; anything else
    // is converted as GBK.
    const std::string text = what ? what : "";
    return codepage::IsValidUtf8(text) ? text : Utf8(text);
}

std::string TerminalText(const std::string& utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    char escape[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        // C0 controls other than tab, and DEL, become "\xNN"; for example ESC (0x1B) becomes
        // "\x1b".
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", next);
            shown += escape;
            ++i;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

void PrintOut(const std::string& gbk)
{
    std::fputs((TerminalText(Utf8(gbk)) + "\n").c_str(), stdout);
}

void PrintErr(const std::string& gbk)
{
    // Flushing stdout first keeps lines on both streams in the order they were printed when they
    // share a terminal.
    std::fflush(stdout);
    std::fputs((TerminalText(Utf8(gbk)) + "\n").c_str(), stderr);
}

void PrintJson(const nlohmann::ordered_json& document)
{
    // The replace handler makes dump substitute U+FFFD for invalid UTF-8 instead of throwing.
    std::fputs((document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n").c_str(), stdout);
}
