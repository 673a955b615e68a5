// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 18 to 21 from the address to the links: whole analyses, two ticked chapters collected,
// and a gallery whose pictures want its cookies downloaded by the built-in downloader.
#include "delivery/autodownload.h"
#include "delivery/downloadtesting.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <filesystem>

namespace {

class Group5Test : public SiteTest {};

// `prefix` + 01.jpg ... (pages numbered with `digits` digits) from `first` to `last`.
TextList Pages(const std::string& prefix, int first, int last, int digits = 2)
{
    TextList links;
    for (int n = first; n <= last; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, static_cast<size_t>(std::max(0, digits - static_cast<int>(number.size()))), '0');
        links.push_back(prefix + number + ".jpg");
    }
    return links;
}

} // namespace

TEST_F(Group5Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    const std::string pic18 = "http://pic.comic18.test/", go19 = "http://www.comic19.test/go/pics/logo/331/";
    const AnalysisRow rows[] = {
        // Chapter addresses ending in "-".
        {"http://www.comic18.test/comiclist/612/", "远山剑客", "连载中", "2024-04-12",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         {7, 9}, Joined(Pages(pic18 + "612/1/", 1, 4), Pages(pic18 + "612/3/", 1, 3)), ""},
        // Chapter addresses ending in "/".
        {"http://comic18.test/comiclist/613/", "東京億瑋", "完結", "2023-09-30", GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}),
         {0, 1}, Joined(Pages(pic18 + "613/2/", 1, 4), Pages(pic18 + "613/3/", 1, 5)), ""},
        // Relative chapters (第4话 by "_1.htm") and pictures; 第5话 ends on an advertisement page.
        {"http://www.comic19.test/go/list_331.html", "星海漫游", "连载中", "2024-05-20",
         GbkList({"第12话", "第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话",
                  "第1话"}),
         {7, 8}, Joined(Pages(go19 + "04/", 1, 4), Pages(go19 + "05/", 1, 6)), ""},
        // Absolute chapters and pictures.
        {"http://www.comic19.test/go/list_332.html", "淺草東京", "連載中", "2024-06-08", GbkList({"第2話 瑋塡", "第1話 億萬"}),
         {0, 1}, Joined(Pages("http://pic.comic19.test/332/1/", 1, 3), Pages("http://pic.comic19.test/332/2/", 1, 3)), ""},
        // Volumes of 5 and 10 pictures, two a page.
        {"http://www.comic20.test/comics/showcomic.asp?id=91", "星海远航", "未知", "未知",
         GbkList({"第10卷", "第9卷", "第8卷", "第7卷", "第6卷", "第5卷", "第4卷", "第3卷", "第2卷", "第1卷"}),
         {8, 9}, Joined(Pages("http://pic.comic20.test/91/9101/", 1, 5, 3), Pages("http://pic.comic20.test/91/9102/", 1, 10, 3)),
         ""},
        {"http://comic20.test/comics/showcomic.asp?id=92", "東京淺草", "未知", "未知", GbkList({"第2卷 瑋塡", "第1卷 億萬"}),
         {0, 1}, Joined(Pages("http://pic.comic20.test/92/9201/", 1, 4, 3), Pages("http://pic.comic20.test/92/9202/", 1, 5, 3)),
         ""},
        // Galleries: one chapter each; thumbnails read as pictures; the last page's first cookie.
        {"http://www.comic21.test/ecms/pic/1191.html", "动漫FANS", "未知", "2024-05-06 10:30", GbkList({"春日 樱花"}), {0},
         Pages("http://www.comic21.test/uploads/images/1191/", 1, 7), "ecmspic=1191p7;"},
        {"http://www.comic21.test/ecms/dmzb/2207_2.html", "动漫FANS", "未知", "2023-12-24", GbkList({"東京淺草 億瑋塡"}), {0},
         Pages("http://pic.comic21.test/dmzb/2207/", 1, 3), "ecmspic=2207p3;"},
    };
    for (const AnalysisRow& row : rows)
        ExpectAnalysedAndCollected(row);
}

TEST_F(Group5Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(18, 21), 4);
}

TEST_F(Group5Test, GalleryWithoutItsNameIsAWrongAddress)
{
    const TempFolder data;
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.url = "http://www.comic21.test/ecms/pic/1192.html";
    EXPECT_FALSE(RunAnalysis(view));
    EXPECT_EQ(view.statusText, Gbk("错误的URL"));
    EXPECT_TRUE(view.lst.empty());
}

// The gallery's pictures answer only with its cookie, which the downloader sends.
TEST_F(Group5Test, GalleryDownloadsWithItsCookie)
{
    const TempFolder data;
    const std::string save = data.path().string() + "/";
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.saveDir = save;
    view.url = "http://www.comic21.test/ecms/pic/1191.html";
    ASSERT_TRUE(RunAnalysis(view));
    view.tickChapter(0);

    SiteDownloadSettings settings;
    RecordingListener listener;
    auto worker = StartDownload(view, settings, listener);
    ASSERT_TRUE(worker);
    worker->wait();
    FinishDownload(view);

    int stored = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save + "down")) {
        if (!entry.is_regular_file())
            continue;
        EXPECT_GT(entry.file_size(), 5000u) << entry.path();
        ++stored;
    }
    EXPECT_EQ(stored, 7);
}
