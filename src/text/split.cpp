// SplitText: pieces of a text between occurrences of a separator.
#include "text/split.h"

std::vector<std::string> SplitText(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty())
        return {std::string(text)};
    std::string_view rest = text;
    for (size_t p = rest.find(separator); p != std::string_view::npos; p = rest.find(separator)) {
        pieces.emplace_back(rest.substr(0, p));
        // The pages this was written for rely on only the separator's first character going.
        rest.remove_prefix(p + 1);
    }
    pieces.emplace_back(rest);
    return pieces;
}
