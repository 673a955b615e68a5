// SPDX-License-Identifier: GPL-3.0-or-later
// Site 19: UTF-8 pages under "/go/"; chapters and pictures are linked absolutely or relative to
// "/go/", and a chapter's pages are its address + "_" + the page number + ".htm".
#include "sites/group5/group5.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "sites/group5/numbered.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kGo = std::string("http://") + hosts::Site19Main + "/go/";

// A relative link names a chapter's first page ("abc_1.html"); the chapter is "abc".
std::string ChapterAddress(const std::string& found)
{
    if (found.starts_with("http://"))
        return found;
    std::string address = kGo + found;
    ReplaceFirst(address, "_1.html", "");
    ReplaceFirst(address, "_1.htm", "");
    return address;
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    numbered::ReadIndex(ctx, page, "site19.header", "site19.chapter", ChapterAddress);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    WalkPlan plan;
    plan.preset = 5;
    plan.address = [&](int i) { return chapterAddress + "_" + std::to_string(i) + ".htm"; };
    plan.fetch.bodyStep = BodyStep::PlainUtf8;
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        return numbered::ReadPage(ctx, body, "site19.page", [&](const std::string& found) {
            std::string link = Trim(found);
            // The site slips advertisement pages in among the pictures; their page count holds.
            if (GbkContains(link, "advertisement"))
                return;
            if (!GbkContains(found, "ttp://")) {
                // Only a leading "go/" repeats the folder; one inside a name ("logo/") stays.
                if (link.starts_with("go/"))
                    link.erase(0, 3);
                link = kGo + link;
            }
            ctx.state().PageLinks.push_back(link);
        });
    });
}

} // namespace

SiteRow Site19Row()
{
    return {.code = 19, .example = "http://www.comic19.test/go/list_331.html", .list = ListScraper,
            .chapter = ChapterScraper};
}
