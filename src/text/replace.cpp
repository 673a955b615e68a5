// Plain text replacement.
#include "text/replace.h"

bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t pos = from.empty() ? std::string::npos : text.find(from);
    if (pos == std::string::npos)
        return false;
    text.replace(pos, from.size(), to);
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}
