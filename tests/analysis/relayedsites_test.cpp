// SPDX-License-Identifier: GPL-3.0-or-later
// The steps sites 14 and 22 share, and the walk that ends at a page given up.
#include "analysis/frame.h"
#include "analysis/relayedsites.h"
#include "support/plaincontext.h"
#include "support/sampleweb.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

TEST(RelayedSites, TitleLosesOneKnownSuffixOrKeepsTheBar)
{
    const struct {
        const char* title;
        const char* shown;
    } rows[] = {
        {" 铁甲战记漫画 ", "铁甲战记"},
        {"淺草在线漫画书", "淺草"},
        {"東京在线漫画", "東京"},
        // Only a suffix goes, and only once.
        {"漫画东京漫画漫画", "漫画东京漫画"},
        {"漫画之王", "漫画之王|"},
        // A last character whose second byte is "|" (瑋, 億) stays whole beside the bar.
        {"東京億瑋", "東京億瑋|"},
        {"", "|"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(frame::TitleWithoutSuffix(Gbk(row.title)), Gbk(row.shown)) << row.title;
}

TEST(RelayedSites, RowsMarkedNotToReadAndTheServerOfANumber)
{
    EXPECT_TRUE(frame::MarkedNotToRead(Gbk("<a href=\"/91/\">秃头侦探</a>")));
    EXPECT_TRUE(frame::MarkedNotToRead(Gbk("<a title=\"盗下版\">第4回</a>")));
    EXPECT_FALSE(frame::MarkedNotToRead(Gbk("<a>第4回 盗 下</a>")));

    EXPECT_EQ(frame::PictureServer({}, 1), nullptr) << "no analysis left servers behind";
    const TextList servers = {"http://img1", "http://img2", "http://img3"};
    const struct {
        int number;
        const char* server;
    } rows[] = {{1, "http://img1"}, {2, "http://img2"}, {3, "http://img3"}, {9, "http://img3"}, {0, "http://img1"}, {-4, "http://img1"}};
    for (const auto& row : rows) {
        const std::string* server = frame::PictureServer(servers, row.number);
        ASSERT_NE(server, nullptr) << row.number;
        EXPECT_EQ(*server, row.server) << row.number;
    }
}

// A page answered with the give-up status ends the walk, though no page reported a count.
TEST(PageWalkEnd, GivenUpPageEndsTheWalk)
{
    sampleWeb().reset();
    PlainContext ctx;
    ctx.useSampleWeb();
    frame::WalkPlan plan;
    plan.preset = 99;
    plan.address = [](int i) { return "http://faults.inkreel.test/walk/" + std::to_string(i) + "?of=3"; };
    plan.fetch.giveUpStatus = 404;
    plan.givenUpPageEnds = true;
    std::vector<int> read;
    EXPECT_TRUE(frame::PageWalk(ctx, plan, [&](const std::string&, int i) {
        read.push_back(i);
        return frame::PageRead{};  // never a count: only the 404 can end it
    }));
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 4) << "page 4 answered 404, page 5 never asked";
    EXPECT_FALSE(ctx.client.http11());
}
