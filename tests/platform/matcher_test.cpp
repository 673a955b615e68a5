// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the matcher rules: modifiers, anchors, input cut, groups and the match loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/errors.h"
#include "platform/matcher.h"

namespace {

// All group-0 texts of a match loop, as the scrapers run it.
std::vector<std::string> AllMatches(Matcher& m, int group = 0)
{
    std::vector<std::string> found;
    if (!m.exec())
        return found;
    do {
        found.push_back(m.match(group));
        if (found.size() > 1000)
            break; // a loop that never ends is the fault being tested
    } while (m.execNext());
    return found;
}

struct Case {
    const char* pattern;
    std::string input;
    bool matches;
    std::string group0;
};

TEST(Matcher, ModifierAndAnchorRules)
{
    const std::vector<Case> cases = {
        {"a.b", "a\nb", true, "a\nb"},                 // "." crosses line breaks
        {"<b>(.*)</b>", "<b>1</b><b>2</b>", true, "<b>1</b><b>2</b>"}, // greedy
        {"^x", "a\nx", false, ""},                     // "^" only at the start of the input
        {"a$", "a\nb", false, ""},                     // "$" only at the end of the input
        {"b$", "a\nb\n", false, ""},                   // ... not before a final line break
        {"^a.*b$", "a\nb", true, "a\nb"},
        {"a b", "ab", false, ""},                      // blanks in a pattern are literal
        {"a b", "a b", true, "a b"},
        {"#x", "#x", true, "#x"},                      // no comments either
        {"Abc", "abc", false, ""},                     // case-sensitive by default
        {"c.*", std::string("abc\0def", 7), true, "c"}, // the input ends at its first NUL
    };
    for (const Case& c : cases) {
        Matcher m;
        m.setExpression(c.pattern);
        m.setInput(c.input);
        EXPECT_EQ(m.exec(), c.matches) << c.pattern;
        EXPECT_EQ(m.match(0), c.group0) << c.pattern;
    }
}

TEST(Matcher, CaseSwitchRecompilesTheCurrentExpression)
{
    Matcher m;
    m.setExpression("<TITLE>(.*?)</TITLE>");
    m.setInput("<title>x</title>");
    EXPECT_FALSE(m.exec());
    m.setCaseInsensitive(true);
    EXPECT_TRUE(m.exec());
    EXPECT_EQ(m.match(1), "x");
    m.setCaseInsensitive(false);
    EXPECT_FALSE(m.exec());
}

TEST(Matcher, SettingTheSameExpressionAgainStartsAfresh)
{
    // Scrapers set the expression again for every line; the kept pattern must behave as new.
    Matcher m;
    m.setExpression("<a>(.*?)</a>");
    m.setInput("<a>1</a>");
    ASSERT_TRUE(m.exec());
    m.setExpression("<a>(.*?)</a>");
    EXPECT_EQ(m.match(1), "") << "groups of the last match are gone";
    m.setInput("<A>2</A>");
    EXPECT_FALSE(m.exec());
    m.setCaseInsensitive(true);
    m.setExpression("<a>(.*?)</a>");
    ASSERT_TRUE(m.exec()) << "the case switch still holds";
    EXPECT_EQ(m.match(1), "2");
}

TEST(Matcher, GroupsOutsideTheMatchReadEmpty)
{
    Matcher m;
    EXPECT_EQ(m.subExprMatchCount(), -1); // no input yet
    m.setExpression("(a)(x)?(b)?");
    m.setInput("zz");
    EXPECT_EQ(m.subExprMatchCount(), 0);
    EXPECT_FALSE(m.exec());
    EXPECT_EQ(m.subExprMatchCount(), 0);

    m.setInput("a");
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.match(1), "a");
    EXPECT_EQ(m.match(2), "");  // did not take part
    EXPECT_EQ(m.match(4), "");  // no such group
    EXPECT_EQ(m.match(-1), "");
    EXPECT_EQ(m.subExprMatchCount(), 1);

    m.setInput("axb");
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.subExprMatchCount(), 3);
    m.setInput("ab");
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.match(2), "");
    EXPECT_EQ(m.subExprMatchCount(), 3);

    m.setExpression("(x)?y"); // loading drops the groups of the last match
    EXPECT_EQ(m.match(0), "");
}

TEST(Matcher, OnlyGroupsUpToFourteenAreReadable)
{
    Matcher m;
    m.setExpression("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(p)");
    m.setInput("abcdefghijklmnop");
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.match(14), "n");
    EXPECT_EQ(m.match(15), "");
    EXPECT_EQ(m.subExprMatchCount(), 14);
}

TEST(Matcher, MatchLoopVisitsEveryMatchAndEnds)
{
    Matcher m;
    m.setExpression("<a href=\"(.*?)\">");
    m.setInput("<a href=\"1.htm\">x\n<a href=\"2.htm\">y<a href=\"3.htm\">");
    EXPECT_EQ(AllMatches(m, 1), (std::vector<std::string>{"1.htm", "2.htm", "3.htm"}));
    EXPECT_FALSE(m.execNext()); // stays at the end

    m.setExpression("x*");
    m.setInput("axxb");
    EXPECT_EQ(AllMatches(m), (std::vector<std::string>{"", "xx", "", ""}));

    m.setInput("");
    EXPECT_EQ(AllMatches(m), (std::vector<std::string>{""}));
}

TEST(Matcher, BadPatternRaisesPatternErrorNamingTheRole)
{
    Matcher m;
    m.setInput("abc");
    m.setExpression("b");
    ASSERT_TRUE(m.exec());
    try {
        m.setExpression("(unclosed", "chapter list pattern");
        FAIL() << "no PatternError";
    } catch (const PatternError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("chapter list pattern"), std::string::npos) << message;
        EXPECT_NE(message.find("missing closing parenthesis"), std::string::npos) << message;
    }
    // The failed pattern leaves no expression behind: the old one does not match on.
    EXPECT_FALSE(m.exec());
    EXPECT_EQ(m.match(0), "");
}

TEST(Matcher, GbkBytesMatchAsBytes)
{
    const std::string page = "<h1>\xC2\xFE\xBB\xAD</h1>\n<li>\xB5\xDA\xD2\xBB\xBB\xB0</li><li>\xB5\xDA\xB6\xFE\xBB\xB0</li>";
    Matcher m;
    m.setExpression("<li>\xB5\xDA(..)\xBB\xB0</li>"); // "第(..)话": one GBK character is two bytes
    m.setInput(page);
    EXPECT_EQ(AllMatches(m, 1), (std::vector<std::string>{"\xD2\xBB", "\xB6\xFE"}));
}

TEST(Matcher, MovedMatcherKeepsItsState)
{
    Matcher a;
    a.setExpression("(b+)");
    a.setInput("abbc");
    ASSERT_TRUE(a.exec());
    Matcher b(std::move(a));
    EXPECT_EQ(b.match(1), "bb");
    Matcher c;
    c = std::move(b);
    EXPECT_EQ(c.input(), "abbc");
    EXPECT_FALSE(c.execNext());
}

TEST(Matcher, LazyScanOverALargePage)
{
    std::string page(10 * 1024 * 1024, 'x');
    for (size_t i = 0; i < page.size(); i += 4096)
        page[i] = '\n';
    page += "<end>";
    Matcher m;
    m.setExpression("^(.*?)<end>$");
    m.setInput(page);
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.match(1).size(), page.size() - 5);
    // A group repeated per byte keeps backtracking state for every byte of a 1 MB page.
    m.setExpression("((?:x|\n)+)<end>");
    m.setInput(page.substr(page.size() - (1 << 20)));
    ASSERT_TRUE(m.exec());
    EXPECT_EQ(m.match(1).size(), (1u << 20) - 5);
}

} // namespace
