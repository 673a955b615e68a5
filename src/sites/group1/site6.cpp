// SPDX-License-Identifier: GPL-3.0-or-later
// Site 6: the twin of site 4 in the local code page; chapter page lines hold %u-escaped
// picture links.
#include "sites/group1/group1.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "sites/group1/twins.h"
#include "text/hextext.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kTelecom = std::string("http://") + hosts::Site6Telecom;
const std::string kNetcom = std::string("http://") + hosts::Site6Netcom;

} // namespace

void Site6ListScraper(ScraperContext& ctx, const std::string& address)
{
    // The page is matched as it arrives, in the local code page.
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;

    twins::ReadCells(ctx, page, kTelecom, kNetcom, [&](const std::string& cell) {
        if (!ctx.title().empty())
            return;
        ReadHeader(ctx, "site6.header", cell, {.state = 3, .date = 2});
    });
}

void Site6ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    std::string address = chapterAddress, page;
    if (!twins::FetchChapter(ctx, address, kTelecom, kNetcom, false, page))
        return;
    TextList& links = ctx.state().PageLinks;
    twins::ReadLines(ctx, page, [&](const std::string& link) {
        std::string escaped = link;
        ReplaceAll(escaped, "%u", "");
        links.push_back(Trim(Utf16HexToText(escaped)));
    });
}
