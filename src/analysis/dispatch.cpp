// The dispatch table from site codes to their scrapers.
#include "analysis/dispatch.h"

#include "sites/group1/group1.h"

#include <array>

namespace {

// One site's pair of scrapers; both stay null for codes the table does not fill.
struct SiteRoutines {
    ListScraperFn list = nullptr;
    ChapterScraperFn chapter = nullptr;
};

const std::array<SiteRoutines, 36>& Routines()
{
    // Built once, on the first call, as a function-local static. Only codes 3 to 6 get entries;
    // every other slot stays value-initialized to null.
    static const std::array<SiteRoutines, 36> table = [] {
        std::array<SiteRoutines, 36> t{};
        t[3] = {Site3ListScraper, Site3ChapterScraper};
        t[4] = {Site4ListScraper, Site4ChapterScraper};
        t[5] = {Site5ListScraper, Site5ChapterScraper};
        t[6] = {Site6ListScraper, Site6ChapterScraper};
        return t;
    }();
    return table;
}

} // namespace

ListScraperFn FindListScraper(int code)
{
    // Negative codes and codes of 36 or more give nullptr instead of indexing past the table.
    if (code < 0 || code >= static_cast<int>(Routines().size()))
        return nullptr;
    return Routines()[code].list;
}

ChapterScraperFn FindChapterScraper(int code)
{
    // Code 24 is mapped before the range check, so it gets whatever entry code 23 holds.
    if (code == 24)
        code = 23;
    if (code < 0 || code >= static_cast<int>(Routines().size()))
        return nullptr;
    return Routines()[code].chapter;
}
