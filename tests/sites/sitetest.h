// SPDX-License-Identifier: GPL-3.0-or-later
// What the scraper tests of every site share: a plain context wired to the sample-site server,
// texts in GBK, and the server's request log read per host and path.
#pragma once

#include "analysis/frame.h"
#include "delivery/autodownload.h"
#include "delivery/downloadtesting.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "support/plaincontext.h"
#include "support/sampleweb.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The GBK forms of UTF-8 literals, as the scrapers fill their lists.
inline TextList GbkList(std::initializer_list<const char*> utf8)
{
    TextList out;
    for (const char* text : utf8)
        out.push_back(Gbk(text));
    return out;
}

// `prefix` + 1.jpg, `prefix` + 2.jpg ... up to `count`: the pictures of a sample chapter.
inline TextList NumberedPictures(const std::string& prefix, int count)
{
    TextList links;
    for (int n = 1; n <= count; ++n)
        links.push_back(prefix + std::to_string(n) + ".jpg");
    return links;
}

// The links `name(i)` for i = first ... last.
inline TextList Links(int first, int last, const std::function<std::string(int)>& name)
{
    TextList links;
    for (int i = first; i <= last; ++i)
        links.push_back(name(i));
    return links;
}

// The downloader's settings of a site's download test: skip what is there, two retries, four at once.
struct SiteDownloadSettings : DownloadSettings {
    bool skipDownloaded() const override { return true; }
    int errorMax() const override { return 2; }
    int jobs() const override { return 4; }
    void setRenameOn() override {}
};

// Analyses `address`, downloads its newest chapter with the built-in downloader, and expects every
// stored file to be a picture as the site serves it, asked for with the Referer and cookie the
// chapter's pictures want; at least `fewest` of them.
inline void ExpectNewestChapterStoredAsServed(const std::string& address, size_t fewest = 1)
{
    SCOPED_TRACE(address);
    sampleWeb().reset();
    const TempFolder data;
    const std::string save = data.path().string() + "/";
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.saveDir = save;
    view.url = address;
    ASSERT_TRUE(RunAnalysis(view));
    view.tickChapter(0);

    SiteDownloadSettings settings;
    RecordingListener listener;
    auto worker = StartDownload(view, settings, listener);
    ASSERT_TRUE(worker);
    worker->wait();
    const TextList links = view.state().AllLinks;
    FinishDownload(view);

    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    client.setReferer(view.state().LastUrl);
    if (!view.state().PictureCookie.empty())
        client.setCustomHeaders({"Cookie: " + view.state().PictureCookie});
    std::vector<std::string> served;
    for (const std::string& line : links) {
        std::string body;
        // AllLinks holds each picture's address before "?/" and its file name.
        ASSERT_NO_THROW(client.get(line.substr(0, line.find("?/")), body)) << line;
        served.push_back(body);
    }
    std::vector<std::string> stored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save + "down")) {
        if (entry.is_regular_file())
            stored.push_back(ReadFileBytes(entry.path()));
    }
    std::sort(served.begin(), served.end());
    std::sort(stored.begin(), stored.end());
    ASSERT_GE(served.size(), fewest);
    EXPECT_EQ(stored, served);
}

inline TextList Joined(TextList first, const TextList& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline TextList Joined(std::initializer_list<TextList> parts)
{
    TextList all;
    for (const TextList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `value` with at least `digits` digits.
inline std::string Padded(int value, int digits)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

// One run of a list scraper: the address on a line, and what it must fill (title and state as
// UTF-8 literals, the chapter names, the newest chapter's address).
struct ListRow {
    std::string address;
    bool telecom;
    const char* title;
    const char* info;
    std::string update;
    TextList names;
    std::string newestUrl;
};

// The part of the server's JSON log that belongs to one host ("" when it saw no request).
inline std::string HostLog(const std::string& host)
{
    const std::string log = sampleWeb().log();
    const size_t start = log.find("\n \"" + host + "\": {");
    if (start == std::string::npos)
        return "";
    const size_t end = log.find("\n \"", start + 1);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Requests for exactly this path (with its query) that `host` received since the last reset.
inline int PathRequests(const std::string& host, const std::string& path)
{
    const std::string section = HostLog(host);
    const std::string wanted = "\"path\": \"" + path + "\"";
    int count = 0;
    for (size_t at = section.find(wanted); at != std::string::npos; at = section.find(wanted, at + 1))
        ++count;
    return count;
}

// One whole run, address to links: the address analysed in a fresh view must list these info
// fields (UTF-8 literals) and chapter names; the entries in `tick` are then ticked and collected.
// The fields after `links` are checked only when a row gives them.
struct AnalysisRow {
    std::string address;
    const char* title;
    const char* info;
    const char* update;
    TextList names;        // as listed, newest first
    std::vector<int> tick; // list entries ticked
    TextList links;        // AllLinks, oldest ticked chapter first
    std::optional<std::string> cookie = std::nullopt;  // PictureCookie after the collection
    std::string newestUrl = "";                        // the newest chapter's address
    std::optional<std::string> lastUrl = std::nullopt; // LastUrl after the analysis
};

class SiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sampleWeb().reset();
        ctx.useSampleWeb();
        // As in the window: the page client lets pending messages run while it waits.
        ctx.client.setPump([this] { ctx.processMessages(); });
        // A scraper stuck retrying a page it will never get fails its test instead of hanging it.
        ctx.onProcessMessages = [this] {
            if (ctx.messagePumps > 2000)
                ctx.shared.CancelFlag = true;
        };
    }

    // Analyses the example address of every site from `first` to `last` against the sample sites,
    // expecting each to list chapters; how many examples there were.
    static int AnalyseExamples(int first, int last)
    {
        int examples = 0;
        for (const SiteExample& example : SiteExamples()) {
            if (example.code < first || example.code > last)
                continue;
            ++examples;
            const TempFolder data;
            PlainMainView view(data.path().string());
            view.ctx.useSampleWeb();
            view.url = example.address;
            EXPECT_TRUE(RunAnalysis(view)) << example.address;
        }
        return examples;
    }

    // Every link answers with a picture of more than 5000 bytes, asked with this cookie (none when
    // empty) and Referer.
    static void ExpectPicturesWith(const TextList& links, const std::string& cookie, const std::string& referer = "")
    {
        HttpClient client;
        client.setProxy("127.0.0.1", sampleWeb().port());
        if (!cookie.empty())
            client.setCustomHeaders({"Cookie: " + cookie});
        client.setReferer(referer);
        for (const std::string& link : links) {
            std::string body;
            ASSERT_NO_THROW(client.get(link, body)) << link;
            EXPECT_GT(body.size(), 5000u) << link;
        }
    }

    static void ExpectPictures(const TextList& links) { ExpectPicturesWith(links, ""); }

    // Sets the fault `kind` (see tests/sampleweb/sites/pagefaults.py) on `page` (host and path),
    // analyses `address` on a fresh view and checks that it fails with `status` (a UTF-8
    // literal) and lists nothing. The title the view shows afterwards.
    static std::string ExpectIndexFault(const std::string& address, const std::string& page, const std::string& kind,
                                        const char* status)
    {
        SCOPED_TRACE(page + " " + kind);
        sampleWeb().reset();
        sampleWeb().set("fault." + page, kind);
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.url = address;
        EXPECT_FALSE(RunAnalysis(view));
        EXPECT_EQ(view.statusText, Gbk(status));
        EXPECT_TRUE(view.lst.empty());
        EXPECT_TRUE(view.state().ChapterUrls.empty());
        return view.title();
    }

    // ExpectIndexFault with every fault an index can meet: an empty answer lists nothing, and a
    // 404, a redirect (not followed) or a request that fails is a network error. `times` ("*1")
    // limits each fault to the first requests.
    static void ExpectEveryIndexFault(const std::string& address, const std::string& page, const std::string& times = "")
    {
        const struct {
            const char* kind;
            const char* status;
        } faults[] = {{"empty", "错误的URL"}, {"404", "网络连接出错"}, {"redirect", "网络连接出错"}, {"drop", "网络连接出错"}};
        for (const auto& fault : faults)
            ExpectIndexFault(address, page, fault.kind + times, fault.status);
    }

    // Runs a list scraper on the row's line with emptied lists and panels and checks what it filled.
    void ExpectListed(void (*scraper)(ScraperContext&, const std::string&), const ListRow& row)
    {
        ctx.telecom = row.telecom;
        ctx.titleText = ctx.infoText = ctx.updateText = "";
        ctx.shared.ChapterNames.clear();
        ctx.shared.ChapterUrls.clear();
        frame::RunScraper(ctx, scraper, row.address);
        EXPECT_EQ(ctx.titleText, Gbk(row.title)) << row.address;
        EXPECT_EQ(ctx.infoText, Gbk(row.info)) << row.address;
        EXPECT_EQ(ctx.updateText, row.update) << row.address;
        EXPECT_EQ(ctx.shared.ChapterNames, row.names) << row.address;
        ASSERT_EQ(ctx.shared.ChapterUrls.size(), row.names.size()) << row.address;
        EXPECT_EQ(ctx.shared.ChapterUrls.front(), row.newestUrl) << row.address;
    }

    // Analyses the row's address on a fresh view with renaming off and checks what it shows,
    // then collects the ticked entries and checks the links, each answering with a picture when
    // asked with the cookie collected.
    static void ExpectAnalysedAndCollected(const AnalysisRow& row)
    {
        SCOPED_TRACE(row.address);
        sampleWeb().reset();
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.rename = false;
        view.url = row.address;
        RunAnalysis(view);
        EXPECT_EQ(view.statusColour, StatusColour::Success);
        if (row.lastUrl) {
            EXPECT_EQ(view.state().LastUrl, *row.lastUrl);
        }
        EXPECT_EQ(view.title(), Gbk(row.title));
        EXPECT_EQ(view.infoText(), Gbk(row.info));
        EXPECT_EQ(view.updateText(), Gbk(row.update));
        ASSERT_EQ(view.lst, row.names);
        if (!row.newestUrl.empty()) {
            ASSERT_FALSE(view.state().ChapterUrls.empty());
            EXPECT_EQ(view.state().ChapterUrls.front(), row.newestUrl);
        }
        for (const int entry : row.tick)
            view.tickChapter(entry);
        CollectLinks(view);
        EXPECT_EQ(view.state().AllLinks, row.links);
        if (row.cookie) {
            EXPECT_EQ(view.state().PictureCookie, *row.cookie);
        }
        ExpectPicturesWith(view.state().AllLinks, view.state().PictureCookie);
    }

    PlainContext ctx;
};
