// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in downloader run from the window against the sample sites: the strip, the pictures on
// disk, a second run that fetches nothing, and closing in the middle of a picture.
#include "support/sampleweb.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace windowtesting;
namespace fs = std::filesystem;

namespace {

constexpr const char* PictureHost = "pic.manhua3.test";

class DownloadWindowTest : public WindowTest {
protected:
    // The window wired to the sample sites, with site 3's comic analysed and its two newest
    // chapters ticked.
    TMain& openAnalysed()
    {
        fs::create_directories(save());
        writeSampleWebConf(save(), "autorename=0\n");
        TMain& w = open();
        control<QLineEdit>("url")->setText(QStringLiteral("http://www.manhua3.test/comic/hero/"));
        QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return control<QListWidget>("lst")->count() > 2 && control<QWidget>("table")->isEnabled(); }));
        return w;
    }

    void tickTwoAndDownload(TMain& w)
    {
        auto* lst = control<QListWidget>("lst");
        for (int i = 0; i < lst->count(); ++i)
            lst->item(i)->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
        w.tmr1Timer();
        ASSERT_TRUE(control<QPushButton>("autodown")->isEnabled());
        QTest::mouseClick(control<QPushButton>("autodown"), Qt::LeftButton);
    }

    bool downloadEnded()
    {
        // The strip may stay beside the tabs to read what was stored, but offers no stop any more.
        return !control<QWidget>("downstop")->isVisible() &&
               control<QLabel>("status")->text() == QStringLiteral("下载完成");
    }

    std::string save() const { return home() + "/save/"; }

    // Every file under save/down, by its path relative to save/down.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> files;
        const fs::path down = save() + "down";
        if (fs::exists(down))
            for (const auto& entry : fs::recursive_directory_iterator(down))
                if (entry.is_regular_file())
                    files.push_back(fs::relative(entry.path(), down).string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

} // namespace

TEST_F(DownloadWindowTest, TwoChaptersLandInTheirFoldersAndASecondRunFetchesNothing)
{
    sampleWeb().reset();
    TMain& w = openAnalysed();
    const std::string title = control<QLabel>("title")->text().trimmed().toStdString();
    ASSERT_FALSE(title.empty());
    tickTwoAndDownload(w);
    // The window is folded to the banner and the progress strip while the worker runs.
    EXPECT_TRUE(control<QWidget>("downs")->isVisible());
    EXPECT_EQ(w.clientHeight(), 101);
    EXPECT_FALSE(control<QWidget>("hideorshow")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>("renameset")->isChecked()) << "the downloader needs every picture named";

    ASSERT_TRUE(waitFor([&] { return downloadEnded(); }));
    EXPECT_EQ(w.clientHeight(), TMain::ListHeight);
    EXPECT_TRUE(control<QWidget>("hideorshow")->isEnabled());
    EXPECT_TRUE(control<QWidget>("table")->isEnabled());
    EXPECT_TRUE(w.state().AllLinks.empty());
    EXPECT_TRUE(control<QLabel>("lbl1")->text().startsWith(QStringLiteral("下载总计: ")));

    const std::vector<std::string> files = stored();
    const int pictures = sampleWeb().requests(PictureHost);
    ASSERT_GT(pictures, 2);
    EXPECT_EQ(int(files.size()), pictures) << "every picture fetched once and stored";
    std::set<std::string> chapters;
    for (const std::string& file : files) {
        const fs::path path(file);
        EXPECT_EQ(path.begin()->string(), title) << file;
        EXPECT_EQ(path.extension(), ".jpg") << file;
        EXPECT_EQ(path.filename().string().rfind(path.parent_path().filename().string() + "_", 0), 0u)
            << "a picture sits in the folder of its chapter: " << file;
        chapters.insert(path.parent_path().string());
    }
    EXPECT_EQ(chapters.size(), 2u);

    // The same chapters again: the index and chapter pages are read, no picture is fetched.
    sampleWeb().reset();
    tickTwoAndDownload(w);
    ASSERT_TRUE(waitFor([&] { return downloadEnded(); }));
    EXPECT_EQ(sampleWeb().requests(PictureHost), 0);
    EXPECT_EQ(stored(), files);
}

TEST_F(DownloadWindowTest, ClosingDuringAPictureEndsTheWorkerWithoutAHalfPicture)
{
    sampleWeb().reset();
    TMain& w = openAnalysed();
    // Every picture now stops after half its bytes for a minute.
    sampleWeb().set("pictures.stall", "1");
    tickTwoAndDownload(w);
    ASSERT_TRUE(waitFor([] { return sampleWeb().requests(PictureHost) > 0; }));
    QTest::qWait(200);
    // Several pictures run at once, each stalled halfway.
    const int asked = sampleWeb().requests(PictureHost);

    // Returns only once the worker has ended; it must not wait for the stalled answers.
    ASSERT_TRUE(w.close());
    // The half pictures are dropped, neither renamed to their final names nor left behind.
    EXPECT_EQ(stored(), std::vector<std::string>{});
    EXPECT_EQ(sampleWeb().requests(PictureHost), asked) << "nothing more was asked after the close";
    QTest::qWait(100);
    EXPECT_NE(control<QLabel>("status")->text(), QStringLiteral("下载完成")) << "a closed window ends no download";
}

TEST_F(DownloadWindowTest, TheStripCountsThePicturesDoneAndTheBytesReceived)
{
    sampleWeb().reset();
    TMain& w = openAnalysed();
    // Every picture stops after half its bytes: several have started, none is done.
    sampleWeb().set("pictures.stall", "1");
    tickTwoAndDownload(w);
    auto* lbl1 = control<QLabel>("lbl1");
    // The halves' bytes show at the strip's next second.
    EXPECT_TRUE(waitFor([&] { return lbl1->text().contains(QStringLiteral(" KB")); })) << lbl1->text().toStdString();
    EXPECT_TRUE(lbl1->text().startsWith(QStringLiteral("下载总计: 0 / "))) << lbl1->text().toStdString();
    ASSERT_TRUE(w.close());
}

TEST_F(DownloadWindowTest, EachChapterIsFetchedWithTheCookieItsOwnPagesGave)
{
    sampleWeb().reset();
    // The picture server answers only with the chapter's own cookie (from its fifth page).
    sampleWeb().set("site17.cookies", "1");
    fs::create_directories(save());
    writeSampleWebConf(save(), "autorename=0\n");
    TMain& w = open();
    control<QLineEdit>("url")->setText(QStringLiteral("http://www.comic17a.test/type/1871.html"));
    QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
    auto* lst = control<QListWidget>("lst");
    ASSERT_TRUE(waitFor([&] { return lst->count() == 10 && control<QWidget>("table")->isEnabled(); }));
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setCheckState(i >= 8 ? Qt::Checked : Qt::Unchecked);
    w.tmr1Timer();
    QTest::mouseClick(control<QPushButton>("autodown"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return downloadEnded(); }));
    const std::string one = "远古传说/远古传说_第1回/远古传说_第1回_000", two = "远古传说/远古传说_第2回/远古传说_第2回_000";
    EXPECT_EQ(stored(), (std::vector<std::string>{one + "1.jpg", one + "2.jpg", two + "1.jpg", two + "2.jpg", two + "3.jpg"}));
}
