// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites file: records, visits, marks and the two normalisers.
#include "favorites/bookmarkstore.h"
#include "platform/inifile.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Tests BookmarkStore, which keeps favourites as one section per address in inkreel.bookmark under
// a data folder, together with the NormalizeDate and NormalizeState helpers whose results appear
// in its records. The fixture's m_data points inside a TempFolder, and fileText() returns the
// file's raw bytes. AddBookmark writes a record from an AnalysisView, RefreshBookmark updates it
// and hands back the previous lastname, FillFavorites lists records in file order, and
// RemoveBookmark erases a section. The tests cover duplicates, gallery sites, visits from the main
// tab, records without isupdate, UTF-8 or older GBK files with awkward bytes, and a missing file.
class BookmarkStoreTest : public ::testing::Test {
protected:
    std::string fileText() const { return ReadFileBytes(m_data + "/inkreel.bookmark"); }

    TempFolder m_root;
    // The data folder is not created here, and the missing-file test relies on that.
    const std::string m_data = m_root.path().string() + "/data";
};

AnalysisView View(const char* title, const char* info, const char* update, const char* first)
{
    // The 3 and true fill the remaining fields. Tests that need other values set siteCode and
    // mainTabShowing by name.
    return AnalysisView{Gbk(title), Gbk(info), Gbk(update), Gbk(first), 3, true};
}

} // namespace

TEST(NormalizeDate, Table)
{
    // Years, months and days are taken from separators or characters, a time after the date is
    // ignored, and a leading space is dropped. "5-3" shows that only the fields found are padded.
    // Text with no date gives "0000-00-00".
    const std::pair<const char*, const char*> rows[] = {
        {"2008年5月3日", "2008-05-03"}, {"2008/5/3 12:30", "2008-05-03"}, {"2008.10.1", "2008-10-01"},
        {"2008-1-1", "2008-01-01"},     {"5-3", "5-03"},                 {"未知", "0000-00-00"},
        {"2008-05-03", "2008-05-03"},   {"2006-6-6", "2006-06-06"},      {" 2008-1-1", "2008-01-01"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(NormalizeDate(Gbk(in)), Gbk(out)) << in;
}

TEST(NormalizeState, Table)
{
    // Several variants map to one of two fixed texts, and unmatched text maps to a third. A
    // leading space defeats matching, so " 完结" comes back unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"连载", "连载中"},   {"未完结", "连载中"}, {"未完", "连载中"},   {"未完待续", "连载中"},
        {"完结", "已完结"},   {"完结篇", "已完结"}, {"已完", "已完结"},   {"结漫画", "已完结"},
        {"未知", "未定义"},   {"连载中", "连载中"}, {"已完结", "已完结"}, {" 完结", " 完结"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(NormalizeState(Gbk(in)), Gbk(out)) << in;
}

TEST_F(BookmarkStoreTest, AddTwiceKeepsOneRecordWithTheNewerValues)
{
    BookmarkStore store(m_data);
    store.AddBookmark("http://www.manhua3.test/comic/a/", View("甲", "连载", "2008-1-1", "第1话"), "2026-01-01");
    // The same address again updates the record in place, with the state and date normalised
    // ("2008-1-2" becomes "2008-01-02").
    store.AddBookmark("http://www.manhua3.test/comic/a/", View("甲", "完结", "2008-1-2", "第2话"), "2026-01-02");
    const auto items = store.FillFavorites();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, Gbk("甲"));
    EXPECT_EQ(items[0].state, Gbk("已完结"));
    EXPECT_EQ(items[0].update, "2008-01-02");
    EXPECT_EQ(items[0].lasttime, "2026-01-02");
    EXPECT_EQ(items[0].lastname, Gbk("第2话"));
    EXPECT_EQ(items[0].isupdate, "0");
    // Stored in UTF-8 with the keys in their written order.
    const std::string text = fileText();
    EXPECT_NE(text.find("title=甲"), std::string::npos);
    // Keys are written in a fixed order, with title before isupdate.
    EXPECT_LT(text.find("title="), text.find("isupdate="));
}

TEST_F(BookmarkStoreTest, GalleryLikeSitesStoreTheFirstChapterAsTitle)
{
    BookmarkStore store(m_data);
    AnalysisView view = View("画集", "", "", "第一集");
    // Site 24 is gallery-like, so the first chapter name is stored as the title.
    view.siteCode = 24;
    store.AddBookmark("http://a/", view, "2026-01-01");
    EXPECT_EQ(store.FillFavorites().at(0).title, Gbk("第一集"));
}

TEST_F(BookmarkStoreTest, RefreshRecordsAVisitOnlyFromTheMainTab)
{
    BookmarkStore store(m_data);
    const std::string address = "http://www.manhua3.test/comic/a/";
    store.AddBookmark(address, View("甲", "连载", "2008-1-1", "第1话"), "2026-01-01");

    std::string previous = "untouched";
    // An unknown address returns false and leaves previous untouched.
    EXPECT_FALSE(store.RefreshBookmark("http://other/", false, previous, View("x", "", "", "y"), "2026-02-02"));
    EXPECT_EQ(previous, "untouched");

    AnalysisView fromFavorites = View("甲2", "完结", "2009-2-2", "第3话");
    fromFavorites.mainTabShowing = false;
    // Not on the main tab: title and update change, but lasttime and lastname keep the values from
    // the add, and previous receives the stored lastname.
    EXPECT_TRUE(store.RefreshBookmark(address, false, previous, fromFavorites, "2026-02-02"));
    EXPECT_EQ(previous, Gbk("第1话"));
    auto item = store.FillFavorites().at(0);
    EXPECT_EQ(item.title, Gbk("甲2"));
    EXPECT_EQ(item.update, "2009-02-02");
    EXPECT_EQ(item.lasttime, "2026-01-01");
    EXPECT_EQ(item.lastname, Gbk("第1话"));

    // The second argument set to true marks the record with isupdate "1".
    EXPECT_TRUE(store.RefreshBookmark(address, true, previous, fromFavorites, "2026-02-02"));
    EXPECT_EQ(store.FillFavorites().at(0).isupdate, "1");

    // A main-tab visit records the new lasttime and lastname and resets isupdate to "0".
    EXPECT_TRUE(store.RefreshBookmark(address, false, previous, View("甲2", "完结", "", "第3话"), "2026-03-03"));
    item = store.FillFavorites().at(0);
    EXPECT_EQ(item.lasttime, "2026-03-03");
    EXPECT_EQ(item.lastname, Gbk("第3话"));
    EXPECT_EQ(item.isupdate, "0");
}

TEST_F(BookmarkStoreTest, RecordWithoutMarkListsZeroAndRemoveErases)
{
    std::filesystem::create_directories(m_data);
    // This record is written directly without an isupdate key, yet it is still listed with "0".
    IniFile(m_data + "/inkreel.bookmark").writeString("http://a/", "title", "A");
    BookmarkStore store(m_data);
    ASSERT_EQ(store.FillFavorites().size(), 1u);
    EXPECT_EQ(store.FillFavorites()[0].isupdate, "0");
    store.RemoveBookmark("http://a/");
    EXPECT_TRUE(store.FillFavorites().empty());
}

TEST_F(BookmarkStoreTest, EveryListedRecordCanBeRefreshedAndRemoved)
{
    struct Row {
        const char* what;
        std::string address; // bytes of the section name in the file
        std::string keepTitle; // "甲" in the file's encoding
        const char* lineEnd;
    };
    const std::string utf8Jia = "甲";
    const std::string gbkJia = "\xBC\xD7";
    // Each awkward section name sits between two plain sections. The last three rows are older GBK
    // files with CRLF line ends.
    const Row rows[] = {
        {"plain UTF-8", "http://m.test/中/", utf8Jia, "\n"},
        {"emoji in UTF-8", "http://m.test/\xF0\x9F\x98\x80/", utf8Jia, "\n"},
        {"Hangul, which GBK lacks", "http://m.test/\xED\x95\x9C/", utf8Jia, "\n"},
        {"replacement character in UTF-8", "http://m.test/\xEF\xBF\xBD/", utf8Jia, "\n"},
        {"lone CR", "http://m.test/a\rb/", utf8Jia, "\n"},
        {"older GBK file", "http://m.test/\xD6\xD0/", gbkJia, "\r\n"},
        {"byte GBK lacks in an older GBK file", "http://m.test/\xFF/", gbkJia, "\r\n"},
        {"lone CR in an older GBK file", "http://m.test/\xD6\xD0\r/x", gbkJia, "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string end = row.lineEnd;
        std::filesystem::create_directories(m_data);
        std::ofstream(m_data + "/inkreel.bookmark", std::ios::binary)
            << "[http://keep.test/]" << end << "title=" << row.keepTitle << end << "[" << row.address << "]" << end
            << "title=T" << end << "lastname=L" << end << "[http://after.test/]" << end << "title=after" << end;
        BookmarkStore store(m_data);
        auto items = store.FillFavorites();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].title, Gbk("甲"));
        EXPECT_EQ(items[1].title, "T");
        // Refresh and remove use the address as FillFavorites reports it, so that form must find
        // the record even when the file's bytes differ.
        const std::string listed = items[1].address;

        std::string previous;
        EXPECT_TRUE(store.RefreshBookmark(listed, true, previous, View("T2", "", "", "M"), "2026-01-01"));
        EXPECT_EQ(previous, "L");
        items = store.FillFavorites();
        ASSERT_EQ(items.size(), 3u) << "refreshed in place, not added again";
        EXPECT_EQ(items[1].title, "T2");
        EXPECT_EQ(items[1].isupdate, "1");

        store.RemoveBookmark(listed);
        // After the removal the file is rewritten in UTF-8 with LF line ends, whatever its input
        // encoding, and the neighbouring sections are kept intact.
        EXPECT_EQ(fileText(), "[http://keep.test/]\ntitle=甲\n[http://after.test/]\ntitle=after\n");
        EXPECT_EQ(store.FillFavorites().size(), 2u);
    }
}

TEST_F(BookmarkStoreTest, MissingFileListsNothingAndRemoveCreatesNoFolder)
{
    BookmarkStore store(m_data);
    EXPECT_TRUE(store.FillFavorites().empty());
    store.RemoveBookmark("http://a/");
    // Removing from a missing file creates neither the file nor its folder.
    EXPECT_FALSE(std::filesystem::exists(m_data + "/inkreel.bookmark"));
}
