// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the command line parses itself: chapter choices and --proxy.
#include "cli/chapterchoice.h"
#include "cli/session.h"

#include <gtest/gtest.h>

namespace {

using Ranges = std::vector<std::pair<int, int>>;

} // namespace

// Valid texts must yield the kind and the ranges in the order written, so " 2 - 4 , 1 " keeps
// {2,4} before {1,1}, and spaces around numbers and commas are allowed. Refused texts are empty,
// zero, descending, open-ended, with an empty item, signed, in the wrong case or too large.
TEST(ChapterChoice, ParsesAllNewAndRangesAndRefusesTheRest)
{
    struct Row {
        const char* text;
        bool valid;
        ChapterChoice::Kind kind;
        Ranges ranges;
    } rows[] = {
        {"all", true, ChapterChoice::Kind::All, {}},
        {"new", true, ChapterChoice::Kind::New, {}},
        {"1", true, ChapterChoice::Kind::Numbers, {{1, 1}}},
        {"1-3,7", true, ChapterChoice::Kind::Numbers, {{1, 3}, {7, 7}}},
        {" 2 - 4 , 1 ", true, ChapterChoice::Kind::Numbers, {{2, 4}, {1, 1}}},
        {"5-5", true, ChapterChoice::Kind::Numbers, {{5, 5}}},
        {"", false, {}, {}},
        {"0", false, {}, {}},
        {"3-1", false, {}, {}},
        {"1-", false, {}, {}},
        {"-2", false, {}, {}},
        {"1,,2", false, {}, {}},
        {"1,", false, {}, {}},
        {"1-2-3", false, {}, {}},
        {"x", false, {}, {}},
        {"All", false, {}, {}},
        {"+1", false, {}, {}},
        {"99999999999", false, {}, {}},
    };
    for (const Row& row : rows) {
        std::string error;
        const auto choice = ParseChapterChoice(row.text, &error);
        ASSERT_EQ(choice.has_value(), row.valid) << row.text;
        // On refusal only the error text is checked, so the row's kind and ranges are not used.
        if (!choice) {
            EXPECT_FALSE(error.empty()) << row.text;
            continue;
        }
        EXPECT_EQ(choice->kind, row.kind) << row.text;
        EXPECT_EQ(choice->ranges, row.ranges) << row.text;
    }
}

// Positions are zero-based indexes counted from the newest chapter: "1-3,7" of 12 gives 0,1,2,6.
// As "7,1-3,2" shows, repeats are merged and the result is sorted. Any number above the count,
// such as 13 of 12, refuses the whole choice and fills the error.
TEST(ChapterChoice, PositionsCountFromTheNewestAndStayInsideTheList)
{
    struct Row {
        const char* text;
        int count;
        std::optional<std::vector<int>> positions;
    } rows[] = {
        {"1", 12, std::vector<int>{0}},
        {"1-3,7", 12, std::vector<int>{0, 1, 2, 6}},
        {"7,1-3,2", 12, std::vector<int>{0, 1, 2, 6}},
        {"12", 12, std::vector<int>{11}},
        {"13", 12, std::nullopt},
        {"1-13", 12, std::nullopt},
    };
    for (const Row& row : rows) {
        std::string error;
        // Dereferencing the parse result assumes every row's text parses.
        const auto positions = ChoicePositions(*ParseChapterChoice(row.text), row.count, &error);
        EXPECT_EQ(positions, row.positions) << row.text;
        EXPECT_EQ(error.empty(), row.positions.has_value()) << row.text;
    }
}

// A proxy text needs a host, a colon and a port in 1..65535. A missing host or port, port 0, 65536
// or trailing non-digits is refused.
TEST(ParseProxy, HostAndPort)
{
    struct Row {
        const char* text;
        bool valid;
        const char* host;
        int port;
    } rows[] = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"proxy.test:1", true, "proxy.test", 1},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"127.0.0.1", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {":8080", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
    };
    for (const Row& row : rows) {
        const auto proxy = ParseProxy(row.text);
        ASSERT_EQ(proxy.has_value(), row.valid) << row.text;
        if (!proxy)
            continue;
        // Any parsed proxy must report given as set.
        EXPECT_TRUE(proxy->given);
        EXPECT_EQ(proxy->host, row.host) << row.text;
        EXPECT_EQ(proxy->port, row.port) << row.text;
    }
}
