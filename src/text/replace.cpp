// Plain text replacement.
#include "text/replace.h"

#include "text/asciicase.h"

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

void ReplaceAllIgnoringCase(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    const std::string wanted = AsciiLower(from);
    std::string result;
    size_t done = 0;
    const std::string lowered = AsciiLower(text);
    for (size_t pos = lowered.find(wanted); pos != std::string::npos; pos = lowered.find(wanted, done)) {
        result.append(text, done, pos - done);
        result += to;
        done = pos + from.size();
    }
    result.append(text, done, std::string::npos);
    text = std::move(result);
}
