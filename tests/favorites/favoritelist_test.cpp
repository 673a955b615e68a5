// SPDX-License-Identifier: GPL-3.0-or-later
// Order, sorting, filtering and tool tips of the favorites list.
#include "favorites/favoritelist.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

// Builds one favorite. The title and state go through Gbk, while the update text and the mark are
// stored as given. The address is a fixed prefix followed by the title. Every item remembers the
// same last chapter, so two items differ only in title, state, update and mark.
FavoriteItem Item(const char* title, const char* state, const char* update, const char* mark)
{
    FavoriteItem item;
    item.title = Gbk(title);
    item.state = Gbk(state);
    item.update = update;
    item.isupdate = mark;
    item.address = std::string("http://x/") + title;
    item.lastname = Gbk("第9话");
    return item;
}

// Keeps the list order, so one EXPECT_EQ can check a whole expected order.
std::vector<std::string> Titles(const std::vector<FavoriteItem>& items)
{
    std::vector<std::string> titles;
    for (const FavoriteItem& item : items)
        titles.push_back(item.title);
    return titles;
}

} // namespace

TEST(FavoriteList, DefaultOrderPutsMarkedFirstAndTitlesAscendingInEachGroup)
{
    // The two items marked "1" ("Bravo" and "charlie") must come before the two marked "0", and
    // each pair must be in ascending title order.
    std::vector<FavoriteItem> items = {Item("delta", "", "", "0"), Item("Bravo", "", "", "1"),
                                       Item("alpha", "", "", "0"), Item("charlie", "", "", "1")};
    DefaultFavoriteOrder(items);
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"Bravo", "charlie", "alpha", "delta"}));
}

TEST(FavoriteList, ComparisonIsByteWiseWithAsciiCaseFolded)
{
    const FavoriteItem a = Item("abc", "", "2008-05-03", "0"), b = Item("ABD", "", "2008-10-01", "0");
    // Column 0 compares titles with ASCII case folded: "abc" and "ABD" become "abc" and "abd".
    // Ascending gives a negative result, and false flips the sign.
    EXPECT_LT(FavCompare(a, b, 0, true), 0);
    EXPECT_GT(FavCompare(a, b, 0, false), 0);
    EXPECT_EQ(FavCompare(a, Item("ABC", "", "", "0"), 0, true), 0);
    // Column 2 compares the update strings. "2008-05-03" and "2008-10-01" first differ at their
    // sixth character, where '0' < '1'.
    EXPECT_LT(FavCompare(a, b, 2, true), 0) << "dates sort as text";

    std::vector<FavoriteItem> items = {Item("a", "连载中", "", "0"), Item("b", "已完结", "", "0")};
    // Only the reversal is checked, not which state sorts first. So the test holds whatever order
    // column 1 gives the two states.
    SortFavorites(items, 1, true);
    const std::string first = items[0].title;
    SortFavorites(items, 1, false);
    EXPECT_NE(items[0].title, first) << "the other direction reverses the order";
}

TEST(FavoriteList, FilterIgnoresAsciiCaseOnlyAndNarrows)
{
    std::vector<FavoriteItem> items = {Item("One PIECE", "", "", "0"), Item("海贼王", "", "", "0"),
                                       Item("Naruto", "", "", "0"), Item("Piece of Cake", "", "", "0")};
    FilterFavorites(items, "piece");
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"One PIECE", "Piece of Cake"}));
    // The second filter runs on the list the first one already narrowed. It can only remove items,
    // never bring "Naruto" back.
    FilterFavorites(items, "one");
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"One PIECE"}));

    std::vector<FavoriteItem> chinese = {Item("海贼王", "", "", "0"), Item("火影", "", "", "0")};
    // The filter goes through Gbk because Item stores the titles in that form.
    FilterFavorites(chinese, Gbk("贼"));
    EXPECT_EQ(Titles(chinese), (std::vector<std::string>{Gbk("海贼王")}));

    // Chinese characters match whole: never across two characters, never by the case of a second byte.
    struct Row {
        const char* title;
        const char* filter;
        bool kept;
    };
    const Row rows[] = {
        {"中国人", "泄", false}, // 泄 is the last byte of 中 and the first of 国
        {"門外", "閠", false},   // 門 and 閠 differ only in the case of their second byte
        {"門外", "門", true},
        {"大門X", "門x", true},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh one-item list, so "kept" reduces to a size of 1 or 0.
        std::vector<FavoriteItem> items = {Item(row.title, "", "", "0")};
        FilterFavorites(items, Gbk(row.filter));
        EXPECT_EQ(items.size(), row.kept ? 1u : 0u) << row.title << " / " << row.filter;
    }
}

TEST(FavoriteList, TipNamesTheLastChapterOnlyWhenMarked)
{
    EXPECT_EQ(FavoriteTip(Item("t", "", "", "0")), "URL: http://x/t");
    // A marked item puts the remembered chapter line first, joined to the URL line by CRLF. An
    // unmarked one shows only the URL line.
    EXPECT_EQ(FavoriteTip(Item("t", "", "", "1")), Gbk("上次最新: 第9话") + "\r\nURL: http://x/t");
}
