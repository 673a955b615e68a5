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

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerText(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

} // namespace

void ReplaceAllIgnoringCase(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    const std::string wanted = AsciiLowerText(from);
    std::string result;
    size_t done = 0;
    const std::string lowered = AsciiLowerText(text);
    for (size_t pos = lowered.find(wanted); pos != std::string::npos; pos = lowered.find(wanted, done)) {
        result.append(text, done, pos - done);
        result += to;
        done = pos + from.size();
    }
    result.append(text, done, std::string::npos);
    text = std::move(result);
}
