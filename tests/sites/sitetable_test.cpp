// SPDX-License-Identifier: GPL-3.0-or-later
// Recognition of every site, the alias rewrites and the per-site set-up of an address.
#include "sites/group1/group1.h"
#include "sites/sites.h"
#include "sites/sitetable.h"
#include "crypto/md5.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

// The counts below fix the sizes of the recognition table and the alias list, so adding or
// removing a row or an alias fails this test until the numbers are changed with it.
TEST(SiteTable, EveryExampleIsRecognisedAsExactlyItsOwnCode)
{
    std::set<int> seen;
    for (const SiteExample& example : SiteExamples()) {
        // Examples take the same two steps as a typed address, normalising first and aliases
        // second, so an example may be written in a form that an alias rewrites.
        const std::string address = ApplyAliases(NormalizeAddress(example.address));
        EXPECT_EQ(RecognizeSite(address), example.code) << example.address;
        seen.insert(example.code);
    }
    // `seen` is a set, so a second example of a code does not raise its size; 36 agrees with the
    // 36 rows that AllSites must hold in the next test.
    EXPECT_EQ(seen.size(), 36u) << "one example per site code";
    EXPECT_EQ(SiteTable().size(), 48u);
    EXPECT_EQ(SiteAliases().size(), 10u);
}

// A row left among the unbuilt sites when its group is built would shadow the built one.
TEST(SiteTable, OneRowPerCodeInCodeOrder)
{
    // Each row's code must equal its index, so the codes run 0 to 35 with no gap or repeat.
    const std::vector<SiteRow>& rows = AllSites();
    ASSERT_EQ(rows.size(), 36u);
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].code, static_cast<int>(k));

    // Fields left out of the designated initialisers keep their defaults; code 22 sits in both
    // lists, and it comes before 3 in `built` to show that the input order does not matter.
    const std::vector<SiteRow> built{{.code = 22, .example = "built"}, {.code = 3}};
    const std::vector<SiteRow> unbuilt{{.code = 2}, {.code = 22, .example = "left behind"}};
    // ADD_FAILURE is reached only when GatherSites returns instead of throwing; the message must
    // match exactly.
    try {
        GatherSites({&built, &unbuilt});
        ADD_FAILURE() << "two rows of site 22 were taken";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "site 22 has more than one row");
    }
    const std::vector<SiteRow> others{{.code = 2}};
    // Without a duplicate the rows come back ordered by code: 2 from `others`, then 3 and 22 from
    // `built`, so index 2 is the built row 22 and keeps its example.
    const std::vector<SiteRow> gathered = GatherSites({&built, &others});
    ASSERT_EQ(gathered.size(), 3u);
    EXPECT_EQ(gathered[0].code, 2);
    EXPECT_EQ(gathered[2].example, "built");
}

TEST(SiteTable, TypedAddressToNormalisedAddressAndCode)
{
    struct Row {
        const char* typed;
        const char* address;
        int code;
    } rows[] = {
        // Capitals and no scheme.
        {"  WWW.Manhua3.TEST/comic/Hero/ ", "http://www.manhua3.test/comic/hero/", 3},
        // Row 1: site 14's main host becomes site 22.
        {"http://www.comic14.test/comic/9911/", "http://alt.comic22.test/comic/9911/", 22},
        // Row 7: site 14's bare domain moves to its main host and stays site 14.
        {"http://comic14.test/comic/9911/", "http://www.comic14.test/comic/9911/", 14},
        // Row 9: an old domain of site 14.
        {"http://www.comic14.example/comic/1/", "http://www.comic14.test/comic/1/", 14},
        // Rows 2 and 3: site 4's old host, then its first domain, end on the second domain.
        {"http://www.comic4-old.example/type.aspx?id=3", "http://www.comic4b.test/type.aspx?id=3", 4},
        {"http://www.comic4a.test/type.aspx?id=3", "http://www.comic4b.test/type.aspx?id=3", 4},
        // Row 4: site 8's bare domain.
        {"http://comic8.test/html/4501/", "http://www.comic8.test/html/4501/", 8},
        // Row 5: site 5's old suffix.
        {"http://www.manhua5.example/comic/1205/", "http://www.manhua5.test/comic/1205/", 5},
        // Row 6: site 25's bare domain.
        {"http://comic25.test/html/1044/", "http://www.comic25.test/html/1044/", 25},
        // Row 8: site 22's doubled host.
        {"http://www.www.comic22.test/manhua/5/", "http://www.comic22.test/manhua/5/", 22},
        // Row 10: site 31's old suffix.
        {"http://www.comic31.example/comic/3128/", "http://www.comic31.test/comic/3128/", 31},
        // Two sites' fragments: the later row wins.
        {"http://www.comic26.test/go?from=comic6.test/", "http://www.comic26.test/go?from=comic6.test/", 26},
        {"http://www.comic6.test/x?from=http://www.comic26.test/", "http://www.comic6.test/x?from=http://www.comic26.test/", 26},
        // Nothing known.
        {"http://www.unknown.test/comic/1/", "http://www.unknown.test/comic/1/", -1},
    };
    for (const Row& row : rows) {
        // Each typed text goes through the same pipeline as an example; the last row shows that an
        // address nothing matches passes through unchanged and is recognised as -1.
        const std::string address = ApplyAliases(NormalizeAddress(row.typed));
        EXPECT_EQ(address, row.address) << row.typed;
        EXPECT_EQ(RecognizeSite(address), row.code) << row.typed;
    }
}

TEST(SiteSetup, AddressRewritesPerSite)
{
    struct Row {
        int code;
        bool telecom;
        const char* in;
        const char* out;
    } rows[] = {
        {5, true, "http://www.manhua5.test/comic/1205", "http://www.manhua5.test/comic/1205/"},
        {5, true, "http://www.manhua5.test/comic/1205/index.html", "http://www.manhua5.test/comic/1205/index.html"},
        {8, true, "http://www.comic8.test/html/4501", "http://www.comic8.test/html/4501/"},
        {34, true, "http://www.comic34.test/manhua/442/", "http://www.comic34.test/manhua/442/"},
        {15, true, "http://www.comic15a.test/book/2314/index.htm", "http://www.comic15a.test/book/2314/"},
        {17, true, "http://www.comic17a.test/type._1871.html", "http://www.comic17a.test/type_1871.html"},
        {24, true, "http://www.comic23.test/collection/detail/5512/page:2",
         "http://pic.comic23.test/collections/2/5512.html?2"},
        {24, true, "http://www.comic23.test/collection/detail/5512",
         "http://pic.comic23.test/collections/2/5512.html"},
        {28, true, "http://www.comic28.test/manhua/871.html#top", "http://www.comic28.test/manhua/871.html"},
        {28, true, "#http://www.comic28.test/", "#http://www.comic28.test/"},
        {4, true, "http://cnc.comic4b.test/type.aspx?id=3", "http://www.comic4b.test/type.aspx?id=3"},
        {4, false, "http://www.comic4b.test/type.aspx?id=3", "http://cnc.comic4b.test/type.aspx?id=3"},
        {3, true, "http://www.manhua3.test/comic/hero", "http://www.manhua3.test/comic/hero"},
    };
    for (const Row& row : rows) {
        std::string address = row.in;
        std::vector<std::string> headers;
        // Both login texts are empty, so none of these rows may add a header.
        PrepareSite(row.code, address, row.telecom, "", "", headers);
        EXPECT_EQ(address, row.out) << row.code << " " << row.in;
        EXPECT_TRUE(headers.empty());
    }
}

// Site4CookieLine gives "" when either text has four characters or fewer: "abcd" (4) yields
// nothing, while "abcde" (5) yields a line whose password is sent as its MD5 hex and whose name is
// sent as typed.
TEST(SiteSetup, Site4CookieOnlyWithLoginTextsLongerThanFour)
{
    std::vector<std::string> headers;
    std::string address = "http://www.comic4b.test/type.aspx?id=3";
    PrepareSite(4, address, true, "reader", "secret", headers);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0], "Cookie: bhfmju=Name=reader&Pw=" + Md5Hex("secret"));

    EXPECT_EQ(Site4CookieLine("abcd", "secret"), "");
    EXPECT_EQ(Site4CookieLine("reader", "abcd"), "");
    EXPECT_EQ(Site4CookieLine("abcde", "abcde"), "Cookie: bhfmju=Name=abcde&Pw=" + Md5Hex("abcde"));
}
