// SPDX-License-Identifier: GPL-3.0-or-later
// The steps sites 14 and 22 share: title suffix, rows not to be read, the chapter's server.
#include "analysis/relayedsites.h"

#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

#include <algorithm>

namespace frame {

std::string TitleWithoutSuffix(const std::string& title)
{
    std::string text = Trim(title) + "|";
    for (const char* suffix : {"在线漫画书|", "在线漫画|", "漫画|"})
        ReplaceFirst(text, Gbk(suffix), "");
    return text;
}

bool MarkedNotToRead(const std::string& matchText)
{
    return GbkContains(matchText, Gbk("秃头")) || GbkContains(matchText, Gbk("盗下"));
}

const std::string* PictureServer(const TextList& servers, int number)
{
    if (servers.empty())
        return nullptr;
    const int last = static_cast<int>(servers.size());
    return &servers[static_cast<size_t>(std::clamp(number, 1, last) - 1)];
}

} // namespace frame
