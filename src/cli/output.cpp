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
    const std::string text = what ? what : "";
    return codepage::IsValidUtf8(text) ? text : Utf8(text);
}

void PrintOut(const std::string& gbk)
{
    std::fputs((Utf8(gbk) + "\n").c_str(), stdout);
}

void PrintErr(const std::string& gbk)
{
    std::fflush(stdout);
    std::fputs((Utf8(gbk) + "\n").c_str(), stderr);
}

void PrintJson(const nlohmann::ordered_json& document)
{
    std::fputs((document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n").c_str(), stdout);
}
