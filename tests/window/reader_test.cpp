// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on chapters made here (a folder of pictures, a CBZ with ComicInfo.xml): opening,
// turning, right to left, the place kept, a broken picture and a damaged archive; its ways in
// from the command line and from the main window after a download from the sample sites.
#include "launchoptions.h"
#include "pagedecoder.h"
#include "pagefit.h"
#include "readerwindow.h"
#include "windowtesting.h"

#include "platform/zipwriter.h"
#include "reading/chapterpages.h"
#include "text/codepage.h"
#include "text/trim.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <zlib.h>

using namespace windowtesting;
namespace fs = std::filesystem;

namespace {

// A page: a plain colour with its number on it, as PNG or JPEG bytes.
std::string Picture(int number, const char* format, QSize size = {60, 90})
{
    // The hue steps 40 degrees per page and wraps at 360. For example, page 9 gives 360 % 360 = 0,
    // the same hue as page 0.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((number * 40) % 360, 160, 220));
    // The temporary QPainter ends with the statement, so the painting is finished before the image
    // is saved.
    QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A PNG of a few bytes whose header claims 60000 × 60000 pixels (14 GB once decoded).
std::string PictureBomb()
{
    // PNG stores lengths and sizes with the most significant byte first.
    auto bigEndian = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    // A PNG chunk holds the length of its data, then the type and the data, then a CRC computed by
    // zlib's crc32 over the type and the data.
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        return bigEndian(std::uint32_t(data.size())) + body + bigEndian(std::uint32_t(crc));
    };
    // Width and height, then bit depth 8, colour type 6 (RGBA), and compression, filter and
    // interlace 0. So 60000 × 60000 × 4 bytes is about 14 GB. There is no image data chunk, so
    // only the header tells a decoder the size.
    const std::string header = bigEndian(60000) + bigEndian(60000) + std::string{8, 6, 0, 0, 0};
    // The length is given so the string takes exactly the eight signature bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", "");
}

// Builds chapters as files under home and opens reader windows on them, which the fixture owns.
class ReaderTest : public WindowTest {
protected:
    // The readers go before the base teardown. Clearing m_readers first destroys the readers the
    // fixture owns, which takes them off the top-level list, so the loop then deletes only readers
    // opened by other windows.
    void TearDown() override
    {
        m_readers.clear();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<ReaderWindow*>(top))
                delete top;
        WindowTest::TearDown();
    }

    std::string comic() const { return home() + "/comic"; }

    // A chapter folder of `pages` pictures named so that only a number-aware order is right;
    // the page numbers in `broken` get bytes that are no picture, those in `bombs` PictureBomb().
    std::string folderChapter(const std::string& name, int pages, std::set<int> broken = {}, std::set<int> bombs = {})
    {
        const std::string folder = comic() + "/" + name;
        fs::create_directories(folder);
        for (int page = 1; page <= pages; ++page) {
            // Odd pages are PNG and even pages JPEG, so both formats are read.
            const bool png = page % 2;
            // With names p1 to p12, plain text order gives p1, p10, p11, p12, p2, and so on. Only
            // a number-aware order puts the pages in sequence.
            std::ofstream(folder + "/p" + std::to_string(page) + (png ? ".png" : ".jpg"), std::ios::binary)
                << (broken.count(page)  ? std::string(3000, 'x')
                    : bombs.count(page) ? PictureBomb()
                                        : Picture(page, png ? "PNG" : "JPEG"));
        }
        return folder;
    }

    // Writes a CBZ whose ComicInfo.xml gives Series, Title and Number, followed by `pages` JPEG
    // pages named `name`_N.jpg.
    std::string cbzChapter(const std::string& name, int pages)
    {
        fs::create_directories(comic());
        const std::string path = comic() + "/" + name + ".cbz";
        ZipWriter zip(path);
        zip.addBytes("ComicInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ComicInfo><Title>第2话 海风</Title>"
                                      "<Series>海边的图书馆</Series><Number>2</Number></ComicInfo>");
        for (int page = 1; page <= pages; ++page)
            zip.addBytes(name + "_" + std::to_string(page) + ".jpg", Picture(page, "JPEG"));
        // The archive is closed before its path is returned, so a reader opening it sees the whole
        // file.
        zip.close();
        return path;
    }

    // The fixture keeps the reader, so the returned reference stays valid until TearDown or until
    // m_readers is cleared.
    ReaderWindow& read(const std::string& path)
    {
        m_readers.push_back(std::make_unique<ReaderWindow>(QString::fromStdString(path)));
        ReaderWindow& reader = *m_readers.back();
        reader.show();
        return reader;
    }

    static QString counter(ReaderWindow& reader)
    {
        return reader.findChild<QLabel*>(QStringLiteral("pageCounter"))->text();
    }

    // The page is on screen (or its placeholder), decoded for the view as it is.
    static bool shows(ReaderWindow& reader, int page)
    {
        // The counter can update before decoding ends. Both the page index and a decoded page for
        // the current view are required, with either the picture or the placeholder showing.
        return reader.page() == page && reader.pageReady(page) &&
               (reader.view()->showsPage() || reader.view()->showsPlaceholder());
    }

    std::vector<std::unique_ptr<ReaderWindow>> m_readers;
};

TEST_F(ReaderTest, AFolderAndAnArchiveOpenAtTheirFirstPage)
{
    struct Row {
        std::string path;
        int pages;
        QString title;
    };
    // A folder's window title is its own name, while an archive's joins the Series and Title from
    // ComicInfo.xml.
    const Row rows[] = {
        {folderChapter("海边的图书馆_第1话", 12), 12, QStringLiteral("海边的图书馆_第1话 - Inkreel")},
        {cbzChapter("海边的图书馆_第2话", 5), 5, QStringLiteral("海边的图书馆 · 第2话 海风 - Inkreel")},
    };
    for (const Row& row : rows) {
        ReaderWindow& reader = read(row.path);
        EXPECT_EQ(counter(reader), QStringLiteral("1 / %1").arg(row.pages)) << row.path;
        EXPECT_EQ(reader.windowTitle(), row.title);
        // QTRY polls, because the first page is decoded after the window appears.
        QTRY_VERIFY2(shows(reader, 0), row.path.c_str());
        EXPECT_TRUE(reader.view()->showsPage()) << row.path;
        EXPECT_TRUE(reader.findChild<QLabel*>(QStringLiteral("pageCounter"))->isVisible());
    }
}

TEST_F(ReaderTest, KeysTurnPagesBothWaysAndRightToLeftSwapsTheArrows)
{
    // Two sibling folders under the comic folder, so "]" and "[" can move between them.
    const std::string first = folderChapter("c1", 12);
    const std::string second = folderChapter("c2", 3);
    ReaderWindow& reader = read(first);
    QTRY_VERIFY(shows(reader, 0));
    struct Step {
        Qt::Key key;
        int page;           // from 0, after the key
        bool rightToLeft;
        const char* why;
    };
    const Step steps[] = {
        {Qt::Key_Right, 1, false, "right: next"},
        {Qt::Key_Space, 2, false, "space: a whole page fits, so it turns"},
        {Qt::Key_PageDown, 3, false, "page down"},
        {Qt::Key_Left, 2, false, "left: back"},
        {Qt::Key_PageUp, 1, false, "page up"},
        {Qt::Key_End, 11, false, "end: the last page, number 12 in number order"},
        {Qt::Key_Right, 11, false, "nothing after the last page"},
        {Qt::Key_Home, 0, false, "home"},
        {Qt::Key_Left, 0, false, "nothing before the first page"},
        {Qt::Key_R, 0, true, "R: right to left"},
        {Qt::Key_Left, 1, true, "left now goes forward"},
        {Qt::Key_Left, 2, true, "and again"},
        {Qt::Key_Right, 1, true, "right goes back"},
        {Qt::Key_Space, 2, true, "space still goes forward"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&reader, step.key);
        EXPECT_EQ(reader.page(), step.page) << step.why;
        EXPECT_EQ(reader.rightToLeft(), step.rightToLeft) << step.why;
        // The counter is 1-based against the 0-based page.
        EXPECT_EQ(counter(reader), QStringLiteral("%1 / 12").arg(step.page + 1)) << step.why;
        QTRY_VERIFY2(shows(reader, step.page), step.why);
    }

    // "]" opens the next chapter of the comic folder, which reads right to left as well.
    QTest::keyClick(&reader, Qt::Key_BracketRight);
    // The reader reports the resolved path, so the folder is compared in canonical form.
    EXPECT_EQ(reader.chapterPath().toStdString(), fs::canonical(second).string());
    EXPECT_EQ(counter(reader), QStringLiteral("1 / 3"));
    EXPECT_TRUE(reader.rightToLeft());
    QTest::keyClick(&reader, Qt::Key_Left);
    EXPECT_EQ(reader.page(), 1);
    QTest::keyClick(&reader, Qt::Key_BracketLeft);
    EXPECT_EQ(reader.chapterPath().toStdString(), fs::canonical(first).string());
    // The last step left the first chapter on page index 2.
    EXPECT_EQ(reader.page(), 2) << "the first chapter opens where it was left";

    // Fitted to the width a page is taller than the view: Space scrolls before it turns.
    reader.resize(600, 300);
    QTest::keyClick(&reader, Qt::Key_W);
    QTRY_VERIFY(shows(reader, 2));
    ASSERT_GT(reader.view()->pageRect().height(), reader.view()->height());
    QTest::keyClick(&reader, Qt::Key_Space);
    EXPECT_EQ(reader.page(), 2);
    EXPECT_LT(reader.view()->pageRect().top(), 0) << "scrolled down";
    // Space is pressed at most ten times, so a Space that never turns the page fails the check
    // below instead of hanging.
    for (int i = 0; i < 10 && reader.page() == 2; ++i)
        QTest::keyClick(&reader, Qt::Key_Space);
    EXPECT_EQ(reader.page(), 3);
    QTRY_VERIFY(shows(reader, 3));
    EXPECT_EQ(reader.view()->pageRect().top(), 0) << "the next page starts at its top";
}

TEST_F(ReaderTest, ASecondReaderOpensWhereTheFirstWasLeft)
{
    const std::string chapter = cbzChapter("c1", 9);
    {
        ReaderWindow& first = read(chapter);
        // Six steps forward and one back leave page index 5, shown as "6 / 9".
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&first, Qt::Key_Right);
        QTest::keyClick(&first, Qt::Key_Left);
        EXPECT_EQ(first.page(), 5);
        first.close();
    }
    // Destroying the first reader means the second can only get its place from what the first
    // stored.
    m_readers.clear();
    ReaderWindow& second = read(chapter);
    EXPECT_EQ(second.page(), 5);
    EXPECT_EQ(counter(second), QStringLiteral("6 / 9"));
    QTRY_VERIFY(shows(second, 5));
    EXPECT_EQ(read(folderChapter("c2", 4)).page(), 0) << "another chapter has a place of its own";
}

TEST_F(ReaderTest, ABrokenPictureShowsItsNameAndTheNextPageStillOpens)
{
    // Page 2 is no picture at all, page 3 a picture bomb.
    ReaderWindow& reader = read(folderChapter("c1", 5, {2}, {3}));
    QTRY_VERIFY(shows(reader, 0));
    // Index 1 (p2, not a picture) and index 2 (p3, the bomb) show the placeholder, and index 3
    // (p4) shows a picture again.
    for (const auto& [page, placeholder] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
        QTest::keyClick(&reader, Qt::Key_Right);
        QTRY_VERIFY(shows(reader, page));
        EXPECT_EQ(reader.view()->showsPlaceholder(), placeholder) << "page " << page + 1;
        EXPECT_EQ(counter(reader), QStringLiteral("%1 / 5").arg(page + 1));
    }
}

TEST_F(ReaderTest, ADamagedArchiveSaysSoInTheWindow)
{
    const std::string whole = cbzChapter("c1", 4);
    const std::string bytes = ReadFileBytes(whole);
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Half of a good archive, an empty file, and plain text.
    const Row rows[] = {
        {"cut.cbz", bytes.substr(0, bytes.size() / 2)},
        {"empty.cbz", ""},
        {"text.cbz", "this is no archive"},
    };
    for (const Row& row : rows) {
        const std::string path = comic() + "/" + row.name;
        std::ofstream(path, std::ios::binary) << row.bytes;
        ReaderWindow& reader = read(path);
        auto* message = reader.findChild<QLabel*>(QStringLiteral("readerMessage"));
        EXPECT_TRUE(message->isVisible()) << row.name;
        EXPECT_TRUE(message->text().contains(QString::fromStdString(row.name))) << message->text().toStdString();
        EXPECT_EQ(counter(reader), QStringLiteral("0 / 0"));
        // Without pages, none of these keys may move the page or fail.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_W, Qt::Key_Space})
            QTest::keyClick(&reader, key);
        EXPECT_EQ(reader.page(), 0);
    }
    // The same window goes on to a readable chapter.
    ReaderWindow& reader = *m_readers.back();
    // The same window opens a good chapter and hides its message again.
    reader.open(QString::fromStdString(whole));
    EXPECT_FALSE(reader.findChild<QLabel*>(QStringLiteral("readerMessage"))->isVisible());
    QTRY_VERIFY(shows(reader, 0));
}

// Covers no arguments, an option with a separate or an attached value, a bare path, a file URL
// decoded into a path, and "--" ending the options so that a leading dash is read as a path. A
// missing or empty value, an unknown option or two paths must be errors.
TEST(ReaderLaunch, TheCommandLineOpensTheReaderOnOneChapter)
{
    struct Row {
        QStringList arguments;
        QString readPath;
        bool error;
    };
    const Row rows[] = {
        {{}, {}, false},
        {{"--read", "/c/第1话.cbz"}, "/c/第1话.cbz", false},
        {{"--read=/c/a b"}, "/c/a b", false},
        {{"/c/第1话.cbz"}, "/c/第1话.cbz", false},
        {{"file:///c/a%20b.cbz"}, "/c/a b.cbz", false},
        {{"--", "-dash.cbz"}, "-dash.cbz", false},
        {{"--read"}, {}, true},
        {{"--read="}, {}, true},
        {{"--bogus"}, {}, true},
        {{"a.cbz", "b.cbz"}, {}, true},
    };
    for (const Row& row : rows) {
        // The program name comes first, as argv[0] does.
        const LaunchOptions options = ParseLaunchOptions(QStringList{"inkreel"} + row.arguments);
        EXPECT_EQ(options.readPath, row.readPath) << row.arguments.join(' ').toStdString();
        // An error is reported as a non-empty message.
        EXPECT_EQ(!options.error.isEmpty(), row.error) << row.arguments.join(' ').toStdString();
    }
}

// Paging through a chapter: the page shown, the two after it and the one before are made
// ready, and never more than eight pages stay decoded.
TEST_F(ReaderTest, TheDecoderKeepsThePagesAroundTheOneShownAndNoMore)
{
    PageDecoder decoder(ChapterPages::Open(folderChapter("c1", 14)));
    // Fits each page whole into 200 × 300 at a pixel ratio of 1.
    const PageTarget target{FitMode::Page, QSize(200, 300), 1.0};
    for (int page = 0; page < 14; ++page) {
        decoder.show(page, target);
        for (const int near : {page - 1, page, page + 1, page + 2}) {
            if (near >= 0 && near < 14)
                QTRY_VERIFY2(decoder.ready(near), qPrintable(QStringLiteral("page %1 near %2").arg(near).arg(page)));
        }
        EXPECT_LE(decoder.keptCount(), PageDecoder::kKept) << "at page " << page;
    }
    EXPECT_EQ(decoder.keptCount(), PageDecoder::kKept) << "paging through leaves the cache full, not fuller";
    // Page 0, the farthest from the last page shown, is among the ones evicted.
    EXPECT_EQ(decoder.ready(0), nullptr) << "the page farthest from the one shown went first";
}

TEST(ReaderFit, PagesAreScaledForTheModeTheViewAndItsPixelRatio)
{
    struct Row {
        QSize original;
        PageTarget target;
        QSize scaled;
    };
    // 1600 × 2400 fitted whole into 800 × 600 is scaled by 0.25 to 400 × 600. Fitted to the width
    // it is scaled by 0.5 to 800 × 1200. A ratio of 2 doubles the result. 400 × 300 is scaled up
    // to 800 × 600. The strip would be 1600 × 120000, so its height is capped at 32767 and its
    // width becomes 800 × 32767 / 60000 ≈ 437.
    const Row rows[] = {
        {{1600, 2400}, {FitMode::Page, {800, 600}, 1.0}, {400, 600}},
        {{1600, 2400}, {FitMode::Width, {800, 600}, 1.0}, {800, 1200}},
        {{1600, 2400}, {FitMode::Original, {800, 600}, 1.0}, {1600, 2400}},
        {{1600, 2400}, {FitMode::Page, {800, 600}, 2.0}, {800, 1200}},
        {{400, 300}, {FitMode::Page, {800, 600}, 1.0}, {800, 600}},
        // A long strip fitted to the width stays within what can be drawn.
        {{800, 60000}, {FitMode::Width, {1600, 900}, 1.0}, {437, 32767}},
        {{}, {FitMode::Page, {800, 600}, 1.0}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ScaledPageSize(row.original, row.target), row.scaled) << row.original.width() << "x" << row.original.height();
}

// The main window's ways in, after the sample site's download of two chapters.
class ReadFromWindowTest : public ReaderTest {
protected:
    std::string save() const { return home() + "/save/"; }

    // Writes a config that stores downloads under save(), as CBZ or as folders. It then analyses
    // Hero, ticks the first two rows, starts the automatic download, and waits for the status text
    // that ends it.
    TMain& download(bool cbz)
    {
        sampleWeb().reset();
        fs::create_directories(save());
        writeSampleWebConf(save(), cbz ? "autorename=0\n[down_set]\nformat=cbz\n" : "autorename=0\n");
        TMain& w = open();
        control<QLineEdit>("url")->setText(QStringLiteral("http://www.manhua3.test/comic/hero/"));
        QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
        auto* lst = control<QListWidget>("lst");
        // EXPECT, not ASSERT, because gtest's ASSERT can only return from a void function.
        EXPECT_TRUE(waitFor([&] { return lst->count() > 2 && control<QWidget>("table")->isEnabled(); }));
        for (int i = 0; i < lst->count(); ++i)
            lst->item(i)->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
        w.tmr1Timer();
        QTest::mouseClick(control<QPushButton>("autodown"), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return control<QLabel>("status")->text() == QStringLiteral("下载完成"); }));
        return w;
    }

    // Returns the first visible reader among the top-level windows, or nullptr when there is none.
    static ReaderWindow* openedReader()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* reader = qobject_cast<ReaderWindow*>(top); reader && reader->isVisible())
                return reader;
        return nullptr;
    }

    // The reader goes and the main window is active again: a menu opened while the activation
    // moves back would close at once.
    void closeReader(TMain& w, ReaderWindow* reader)
    {
        delete reader;
        // Lets the events caused by the deletion be delivered before the main window is activated
        // again.
        QCoreApplication::processEvents();
        w.activateWindow();
        ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }, 2000));
    }

    // The chapter of list row `row` as the download stored it (folder or archive), or "".
    std::string storedChapter(TMain& w, int row)
    {
        // The list text is GBK with padding, so it is trimmed and converted to UTF-8 to match the
        // file names.
        const std::string name = codepage::GbkToUtf8(Trim(w.chapterText(row)));
        const fs::path comicFolder = save() + "down/" + control<QLabel>("title")->text().trimmed().toStdString();
        for (const auto& entry : fs::directory_iterator(comicFolder))
            if (entry.path().stem().string().ends_with(name))
                return fs::canonical(entry.path()).string();
        return "";
    }
};

TEST_F(ReadFromWindowTest, TheStripAndTheChapterMenuOpenTheChaptersTheDownloadWrote)
{
    // One pass for folders and one for CBZ, each starting from an empty save folder.
    for (const bool cbz : {false, true}) {
        TMain& w = download(cbz);
        // The two newest chapters are stored, as archives or as folders.
        for (int row : {0, 1}) {
            const std::string stored = storedChapter(w, row);
            ASSERT_FALSE(stored.empty()) << "row " << row << " cbz " << cbz;
            EXPECT_EQ(fs::path(stored).extension() == ".cbz", cbz) << stored;
        }

        // The strip stays beside the tabs with "阅读" for the first chapter the run stored: the
        // older of the two, which the list shows second.
        auto* downread = control<QPushButton>("downread");
        ASSERT_TRUE(downread->isVisible()) << "cbz " << cbz;
        EXPECT_TRUE(control<QWidget>("table")->isEnabled());
        QTest::mouseClick(downread, Qt::LeftButton);
        ReaderWindow* reader = openedReader();
        ASSERT_NE(reader, nullptr);
        // Row 1 is the older of the two stored chapters, the first one the run wrote.
        EXPECT_EQ(reader->chapterPath().toStdString(), storedChapter(w, 1));
        EXPECT_TRUE(counter(*reader).startsWith(QStringLiteral("1 / "))) << counter(*reader).toStdString();
        closeReader(w, reader);

        // The chapter menu reads a stored chapter, and offers nothing for one never downloaded.
        auto* lst = control<QListWidget>("lst");
        auto* pm = control<QMenu>("pm");
        auto* readChapter = pm->findChild<QAction*>(QStringLiteral("readChapter"));
        ASSERT_NE(readChapter, nullptr);
        // Row 0 was downloaded and row 2 was not.
        for (const auto& [row, stored] : {std::pair{0, true}, std::pair{2, false}}) {
            const QPoint at = lst->visualItemRect(lst->item(row)).center();
            // The right click goes through the window handle, so the list also gets a context-menu
            // request.
            QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, lst->viewport()->mapTo(&w, at));
            ASSERT_TRUE(waitFor([&] { return pm->isVisible(); }, 2000));
            EXPECT_EQ(readChapter->isEnabled(), stored) << "row " << row << " cbz " << cbz;
            if (stored)
                QTest::mouseClick(pm, Qt::LeftButton, {}, pm->actionGeometry(readChapter).center());
            // The menu is hidden in both cases, so the next row opens it afresh.
            pm->hide();
            reader = openedReader();
            ASSERT_EQ(reader != nullptr, stored) << "row " << row;
            if (reader) {
                EXPECT_EQ(reader->chapterPath().toStdString(), storedChapter(w, row));
                closeReader(w, reader);
            }
        }
        QTest::mouseClick(control<QWidget>("downclose"), Qt::LeftButton);
        EXPECT_FALSE(control<QWidget>("downs")->isVisible());
        // Removes the downloads, so the CBZ pass cannot find the folder pass's chapters.
        fs::remove_all(save());
    }
}

} // namespace
