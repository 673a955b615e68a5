// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 22 to 24 from the address to the links: whole analyses with ticked chapters collected,
// the example addresses, and the faults every sample site serves.
#include "delivery/autodownload.h"
#include "delivery/downloadtesting.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <filesystem>

namespace {

class Group6Test : public SiteTest {};

// `prefix` + 001.jpg ... `prefix` + <count>.jpg, numbered with `digits` digits.
TextList Pictures(const std::string& prefix, int count, int digits = 3)
{
    return Links(1, count, [&](int n) { return prefix + Padded(n, digits) + ".jpg"; });
}


} // namespace

TEST_F(Group6Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    const TextList names5124 = GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"});
    const TextList names5125 = GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"});
    const std::string origin23 = "http://pic.comic23.test/origin/", origin24 = "http://pic.comic23.test/collection/origin/";
    const std::string img1 = "http://img1.comic22.test/", img2 = "http://img2.comic22.test/", img3 = "http://img3.comic22.test/";
    const AnalysisRow rows[] = {
        // Newer layout, reversed; pages of two pictures, the blank second one of an odd count dropped.
        {"http://www.comic22.test/manhua/5124/", "铁甲战记", "连载", "未知", names5124,
         {8, 9},
         Joined(Pictures(img1 + "5124/01/", 5), Pictures(img2 + "5124/02/", 20)),
         std::nullopt, "http://www.comic22.test/manhua/5124/10/?s=2", "http://www.comic22.test/manhua/5124/"},
        // Older layout in page order; a title without a known suffix keeps its "|".
        {"http://www.comic22b.test/manhua/5125/", "東京億瑋|", "完结", "未知", names5125,
         {0, 1},
         Joined(Pictures(img3 + "5125/02/", 4), Pictures(img1 + "5125/03/", 5)),
         std::nullopt, "http://www.comic22.test/manhua/5125/03/?s=1", "http://www.comic22b.test/manhua/5125/"},
        // Chapter 4 names no server (no links); chapter 5's server 9 is the last one.
        {"http://comic22c.test/manhua/5124/", "铁甲战记", "连载", "未知", names5124,
         {5, 6}, Pictures(img3 + "5124/05/", 4),
         std::nullopt, "http://www.comic22.test/manhua/5124/10/?s=2", "http://comic22c.test/manhua/5124/"},
        {"http://www.comic22d.test/manhua/5125/", "東京億瑋|", "完结", "未知", names5125,
         {2}, Pictures(img2 + "5125/01/", 3),
         std::nullopt, "http://www.comic22.test/manhua/5125/03/?s=1", "http://www.comic22d.test/manhua/5125/"},
        // Site 14's main host is read as site 22's other host.
        {"http://www.comic14.test/manhua/5125/", "東京億瑋|", "完结", "未知", names5125,
         {2}, Pictures(img2 + "5125/01/", 3),
         std::nullopt, "http://www.comic22.test/manhua/5125/03/?s=1", "http://alt.comic22.test/manhua/5125/"},
        // Every "漫画" out of the title; chapters in page order; reduced folders, in either
        // case, read as full-size ones, and a page without a folder under "/origin/".
        {"http://www.comic23.test/book/4410", "星海物语", "连载中", "2024-06-01",
         GbkList({"第12话", "第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话",
                  "第1话"}),
         {9, 10},
         Joined(Pictures(origin23 + "4410/02/", 5), Pictures(origin23 + "4410/03/", 6)),
         std::nullopt, "http://www.comic23.test/book/4410/12.html", "http://www.comic23.test/book/4410"},
        {"http://comic23.test/book/4411", "東京淺草", "完結", "2023-07-15", GbkList({"第2話 瑋塡", "第1話 億萬"}),
         {0, 1},
         Joined(Pictures(origin23 + "4411/01/", 5), Pictures(origin23 + "4411/02/", 6)),
         std::nullopt, "http://www.comic23.test/book/4411/2.html", "http://comic23.test/book/4411"},
        // A collection: folder "/2/", then "/1/", then "/3/"; the one that answered is the
        // analysed address. Without a folder on the page, "/collection/origin/".
        {"http://www.comic23.test/collection/detail/5512", "迅雷图集", "未知", "未知", GbkList({"春日 樱花"}),
         {0}, Pictures(origin24 + "5512/", 10, 2),
         std::nullopt, "http://pic.comic23.test/collections/2/5512.html", "http://pic.comic23.test/collections/2/5512.html"},
        {"http://www.comic23.test/collection/detail/5513", "迅雷图集", "未知", "未知", GbkList({"東京淺草 億瑋塡"}),
         {0}, Pictures(origin24 + "5513/", 4, 2),
         std::nullopt, "http://pic.comic23.test/collections/1/5513.html", "http://pic.comic23.test/collections/1/5513.html"},
        {"http://www.comic23.test/collection/detail/5514", "迅雷图集", "未知", "未知", GbkList({"夏夜 烟火"}),
         {0}, Pictures(origin24 + "5514/", 3, 2),
         std::nullopt, "http://pic.comic23.test/collections/3/5514.html", "http://pic.comic23.test/collections/3/5514.html"},
    };
    for (const AnalysisRow& row : rows)
        ExpectAnalysedAndCollected(row);
}

TEST_F(Group6Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(22, 24), 3);
}

// The faults every sample site serves on its index: an empty answer lists nothing, and a 404,
// a redirect (not followed) or a request that fails is a network error.
TEST_F(Group6Test, IndexFaults)
{
    struct Row {
        std::string address;
        std::string page;  // host and path, as the fault key names it
    };
    const Row rows[] = {
        {"http://www.comic22.test/manhua/5124/", "www.comic22.test/manhua/5124/"},
        {"http://www.comic23.test/book/4410", "www.comic23.test/book/4410"},
        // The collection's own folder fails; the other two do not hold it.
        {"http://www.comic23.test/collection/detail/5512", "pic.comic23.test/collections/2/5512.html"},
    };
    for (const Row& row : rows)
        ExpectEveryIndexFault(row.address, row.page);
}

// The newest chapter of a comic and a collection, downloaded by the built-in downloader: every
// picture stored byte for byte as the site serves it. (Site 22 goes through the command line.)
TEST_F(Group6Test, NewestChapterDownloadsByteForByte)
{
    for (const std::string address : {"http://www.comic23.test/book/4410", "http://www.comic23.test/collection/detail/5512"})
        ExpectNewestChapterStoredAsServed(address, 3);
}
