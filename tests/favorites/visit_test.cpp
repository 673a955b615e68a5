// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites step after an analysis: the new chapters ticked, with or without a visit recorded.
#include "favorites/visit.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

// AddBookmark, the shown url and RememberedChapter all key on this address.
const std::string kAddress = "http://www.manhua3.test/comic/a/";

AnalysisView View(const char* first)
{
    // The argument becomes the chapter the record remembers, which RememberedChapter later reads
    // back through Gbk.
    return AnalysisView{Gbk("甲"), Gbk("连载"), "2008-1-1", Gbk(first), 3, true};
}

// A view that shows an analysis of kAddress with chapters 4 (newest) to 1.
void ShowChapters(PlainMainView& view)
{
    // The url is set before the chapters are shown, so TickNewChapters looks up the record for
    // kAddress.
    view.url = kAddress;
    view.state().ChapterNames = {Gbk("第4话"), Gbk("第3话"), Gbk("第2话"), Gbk("第1话")};
    view.showChapters(view.state().ChapterNames);
}

} // namespace

TEST(TickNewChapters, TicksWhatAVisitWouldWithoutWritingTheFile)
{
    struct Row {
        const char* remembered; // nullptr: no record
        // One flag per shown chapter, newest first.
        std::vector<bool> ticks;
        bool inFavorites;
    } rows[] = {
        {"第2话", {true, true, false, false}, true},
        {"第4话", {false, false, false, false}, true},
        {"第9话", {false, false, false, false}, true}, // no longer listed: nothing ticked
        {nullptr, {false, false, false, false}, false},
    };
    for (const Row& row : rows) {
        // A fresh folder for each row, so no record carries over between rows.
        TempFolder data;
        PlainMainView view(data.path().string());
        if (row.remembered)
            view.store.AddBookmark(kAddress, View(row.remembered), "2026-01-01");
        // Read before the step, so the step can be shown to leave the file byte for byte as it
        // was.
        const std::string before = data.read("inkreel.bookmark");
        ShowChapters(view);
        TickNewChapters(view, view.store);
        EXPECT_EQ(view.ticks, row.ticks) << (row.remembered ? row.remembered : "none");
        EXPECT_EQ(view.state().InFavorites, row.inFavorites);
        EXPECT_EQ(data.read("inkreel.bookmark"), before) << "nothing written";
        if (row.remembered)
            EXPECT_EQ(view.store.RememberedChapter(kAddress), Gbk(row.remembered));
        else
            EXPECT_FALSE(view.store.RememberedChapter(kAddress).has_value());
    }
}

TEST(TickNewChapters, TicksTheSameChaptersAsRecordVisit)
{
    TempFolder data;
    PlainMainView view(data.path().string());
    view.store.AddBookmark(kAddress, View("第3话"), "2026-01-01");
    ShowChapters(view);
    TickNewChapters(view, view.store);
    const std::vector<bool> read = view.ticks;

    // The same chapters are shown again, so RecordVisit starts from the list TickNewChapters saw.
    ShowChapters(view);
    RecordVisit(view, view.store);
    EXPECT_EQ(view.ticks, read);
    // With 第3话 remembered, only 第4话 above it is new.
    EXPECT_EQ(read, (std::vector<bool>{true, false, false, false}));
}
