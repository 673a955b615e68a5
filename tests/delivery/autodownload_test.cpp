// SPDX-License-Identifier: GPL-3.0-or-later
// The autodown command around the worker: skip pass, start, end steps.
#include "delivery/autodownload.h"
#include "downloadtesting.h"
#include "support/chapters.h"
#include "support/plainmainview.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

struct PlainSettings : DownloadSettings {
    explicit PlainSettings(PlainMainView& view) : view(view) {}
    bool skipDownloaded() const override { return skip; }
    int errorMax() const override { return 5; }
    int jobs() const override { return 1; }
    void setRenameOn() override { view.rename = true; }

    PlainMainView& view;
    bool skip = true;
};

class AutoDownloadTest : public DownloadFixture {
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        view.emplace(root);
        view->saveDir = root;
        view->ctx.titleText = "T";
        view->lst = {"C"};
        view->ticks = {true};
        view->rename = false;
        view->state().LastUrl = "http://comics.inkreel.test/comic/7/";
        view->ctx.useSampleWeb();
    }
    // One press of the button with AllLinks already collected, run to the worker's end.
    int press(const TextList& links, PlainSettings& settings)
    {
        view->state().CollectedChapters = {Chapter("T_C", links)};
        RecordingListener listener;
        auto worker = StartDownload(*view, settings, listener);
        EXPECT_TRUE(worker);
        if (!worker)
            return -1;
        const int count = worker->linkCount();
        worker->wait();
        EXPECT_EQ(listener.finishedCount, 1);
        FinishDownload(*view);
        return count;
    }

    std::optional<PlainMainView> view;
};

TextList Pictures(int count)
{
    TextList links;
    for (int i = 1; i <= count; ++i)
        links.push_back(std::string(kDownloads) + "/pic/600" + std::to_string(i) + "/p.jpg?/T_C_000" +
                        std::to_string(i) + ".jpg");
    return links;
}

} // namespace

TEST_F(AutoDownloadTest, SecondRunFetchesOnlyTheMissingPicturesAndAThirdNone)
{
    PlainSettings settings(*view);
    EXPECT_EQ(press(Pictures(3), settings), 3);
    EXPECT_TRUE(view->rename);
    std::filesystem::remove(root + "down/T/T_C/T_C_0002.jpg");

    sampleWeb().reset();
    EXPECT_EQ(press(Pictures(3), settings), 1);
    EXPECT_EQ(requestsFor("/pic/6002/p.jpg"), 1);
    EXPECT_EQ(sampleWeb().requests("downloads.inkreel.test"), 1);
    EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0002.jpg"), SamplePicture(6002));

    sampleWeb().reset();
    EXPECT_EQ(press(Pictures(3), settings), 0);
    EXPECT_EQ(sampleWeb().requests("downloads.inkreel.test"), 0);
    EXPECT_EQ(view->statusText, Gbk("下载完成"));
    EXPECT_EQ(view->statusColour, StatusColour::Success);
    EXPECT_FALSE(view->busy);
    EXPECT_TRUE(view->state().CollectedChapters.empty());

    // With Skipdown off everything is fetched again.
    settings.skip = false;
    sampleWeb().reset();
    EXPECT_EQ(press(Pictures(3), settings), 3);
    EXPECT_EQ(sampleWeb().requests("downloads.inkreel.test"), 3);
}

TEST_F(AutoDownloadTest, SkipPassLooksInTheComicFolderWhenTheChapterFolderIsMissing)
{
    // A picture stored without chapter folder, under the page's own name.
    std::filesystem::create_directories(root + "down/T");
    std::ofstream(root + "down/T/T_C_0001.jpg") << "stored";
    ChapterRecords chapters = {Chapter("T_C", Pictures(2))};
    DropDownloadedPictures(chapters, DownloadLayout(root, "T"), nullptr);
    EXPECT_EQ(LinkLines(chapters), TextList{Pictures(2)[1]});
    EXPECT_EQ(chapters[0].fileNames, TextList{"T_C_0002.jpg"});

    // Flat: the pictures of a list file are looked for in the folder itself.
    std::ofstream(root + "T_C_0002.jpg") << "stored";
    chapters = {LooseLinks(Pictures(2))};
    DropDownloadedPictures(chapters, DownloadLayout::Flat(root), nullptr);
    EXPECT_EQ(LinkLines(chapters), TextList{Pictures(2)[0]});
}

TEST_F(AutoDownloadTest, SkipPassKeepsTheNumberedNamesOfTheWholeList)
{
    // Two pages called 01.jpg: the first stored by an earlier run, the second still missing.
    const TextList both = {"http://h/11/01.jpg", "http://h/12/01.jpg"};
    std::ofstream(root + "01.jpg") << "stored";
    ChapterRecords chapters = {LooseLinks(both)};
    DropDownloadedPictures(chapters, DownloadLayout::Flat(root), nullptr);
    EXPECT_EQ(LinkLines(chapters), TextList{both[1]});
    EXPECT_EQ(chapters[0].fileNames, TextList{"01_2.jpg"}) << "the name it has in the whole list";

    std::ofstream(root + "01_2.jpg") << "stored";
    chapters = {LooseLinks(both)};
    DropDownloadedPictures(chapters, DownloadLayout::Flat(root), nullptr);
    EXPECT_EQ(PictureCount(chapters), 0u);
}

TEST_F(AutoDownloadTest, WorkerTakesTheSettingsOfTheWindow)
{
    PlainSettings settings(*view);
    view->state().CollectedChapters = {Chapter("T_C", Pictures(1))};
    view->state().SiteCode = 5;
    view->ctx.client.setUserAgent("UA");
    const DownloadJob job = MakeDownloadJob(*view, settings);
    ASSERT_EQ(job.chapters.size(), 1u);
    EXPECT_EQ(job.chapters[0].links, Pictures(1));
    EXPECT_EQ(job.saveFolder, root);
    EXPECT_EQ(job.title, "T");
    EXPECT_EQ(job.pictureRedirects, 2) << "site 5 follows two redirects";
    EXPECT_EQ(job.userAgent, "UA");
    EXPECT_EQ(job.proxyPort, sampleWeb().port());
}

TEST_F(AutoDownloadTest, NothingStartsWithoutATickOrWhileClosingAndAMissingSaveFolderIsReported)
{
    PlainSettings settings(*view);
    RecordingListener listener;
    view->ticks = {false};
    view->state().CollectedChapters = {Chapter("T_C", Pictures(1))};
    EXPECT_FALSE(StartDownload(*view, settings, listener));
    EXPECT_FALSE(view->rename);

    view->ticks = {true};
    view->state().CancelFlag = true;
    EXPECT_FALSE(StartDownload(*view, settings, listener));
    view->state().CancelFlag = false;

    view->saveDir = root + "missing/";
    view->busy = true;
    EXPECT_THROW(StartDownload(*view, settings, listener), FileError);
    EXPECT_FALSE(view->busy);
    EXPECT_TRUE(view->state().CollectedChapters.empty());
}
