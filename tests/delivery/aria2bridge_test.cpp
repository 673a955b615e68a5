// SPDX-License-Identifier: GPL-3.0-or-later
// The download-manager buttons handing their links to aria2: the one batch each sends, and a real
// aria2c fetching two chapters of a sample comic through the sample-site server.
#include "delivery/aria2bridge.h"
#include "delivery/managerhandoff.h"
#include "drivers/scandriver.h"
#include "support/aria2daemon.h"
#include "support/chapters.h"
#include "support/localhttpserver.h"
#include "support/plainmainview.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"
#include "text/codepage.h"
#include "text/gbk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

enum class Button { FlashGet, Thunder };

const char* Name(Button button)
{
    return button == Button::FlashGet ? "FlashGet" : "Thunder";
}

// The button's whole routine (collection included), or only its steps after the collection.
void Press(Button button, MainView& view, const AutomationRegistry& registry, bool collect)
{
    if (button == Button::FlashGet)
        collect ? HandToFlashGet(view, registry) : PassLinksToFlashGet(view, registry);
    else
        collect ? HandToThunder(view, registry) : PassLinksToThunder(view, registry);
}

const char* Success(Button button)
{
    return button == Button::FlashGet ? "添加到FlashGet完成" : "添加到迅雷完成";
}

const char* Failure(Button button)
{
    return button == Button::FlashGet ? "添加到FlashGet失败" : "添加到迅雷失败";
}

Aria2Endpoint At(const std::string& address, const std::string& secret)
{
    Aria2Endpoint endpoint;
    endpoint.address = address;
    endpoint.secret = secret;
    // Long enough for aria2's pause after a refused secret.
    endpoint.timeoutMs = 5000;
    return endpoint;
}

// A stand-in for aria2 that accepts every download of a batch.
LocalHttpServer::Reply Accept(const LocalHttpServer::Request& request)
{
    const json call = json::parse(request.body);
    json result = json::array();
    for (size_t i = 0; i < call["params"][0].size(); ++i)
        result.push_back(json::array({"gid" + std::to_string(i)}));
    return LocalHttpServer::response(200, json{{"id", call["id"]}, {"jsonrpc", "2.0"}, {"result", result}}.dump());
}

// The addUri calls of the one request the stand-in received.
json Batch(const LocalHttpServer& aria2)
{
    const auto requests = aria2.requests();
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty())
        return json::array();
    const json call = json::parse(requests[0].body);
    EXPECT_EQ(call["method"], "system.multicall");
    return call["params"][0];
}

struct Expected {
    const char* uri;
    const char* dir;
    const char* out;
    const char* cookie; // the chapter's
};

} // namespace

TEST(Aria2Bridge, EachButtonSendsOneBatchPlacedAsTheBuiltInDownloaderWould)
{
    const std::string referer = "http://www.manhua3.test/comic/tokyo/";
    const Expected expected[] = {
        // The query goes, as the downloader never sends it; the chapter folder comes from the name.
        {"http://pic.test/t/1/01.jpg", "/save/down/東京淺草/東京淺草_第1話 淺草", "東京淺草_第1話 淺草_0001.jpg", "sid=42X-Injected: 1"},
        // A GBK path is requested as the downloader requests it.
        {"http://pic.test/%96|%BE%A9/02.pic", "/save/down/東京淺草/東京淺草_第1話 淺草", "東京淺草_第1話 淺草_0002.jpg", "sid=42X-Injected: 1"},
        // A name without a chapter stays in the chapter it was collected in.
        {"http://pic.test/t/2/cover.jpg", "/save/down/東京淺草/東京淺草_第1話 淺草", "cover.jpg", "sid=42X-Injected: 1"},
        // Each chapter's pictures carry that chapter's cookie.
        {"http://pic.test/t/3/01.jpg", "/save/down/東京淺草/a_b", "a_b_0001.jpg", "sid=43;"},
    };
    for (Button button : {Button::FlashGet, Button::Thunder}) {
        LocalHttpServer aria2(Accept);
        PlainMainView view("/tmp/inkreel-aria2-unused");
        view.saveDir = "/save/";
        view.ctx.titleText = Gbk("東京淺草");
        view.ctx.client.setProxy("127.0.0.1", 3128);
        view.state().LastUrl = referer;
        view.state().CollectedChapters = {
            Chapter(Gbk("東京淺草_第1話 淺草"), {"http://pic.test/t/1/01.jpg?v=2?/" + Gbk("東京淺草_第1話 淺草_0001.jpg"),
                                             Gbk("http://pic.test/東京/02.pic?/東京淺草_第1話 淺草_0002.pic"),
                                             "http://pic.test/t/2/cover.jpg"},
                    referer, "sid=42\r\nX-Injected: 1"),
            Chapter("a:b", {"http://pic.test/t/3/01.jpg?/a:b_0001.jpg"}, referer, "sid=43;")};
        view.busy = true;
        AutomationRegistry registry;
        std::vector<std::string> reasons;
        Aria2Bridge bridge(registry, view, [&] { return At(aria2.url("/jsonrpc"), "s3cret"); },
                           [&](const std::string& reason) { reasons.push_back(reason); });
        Press(button, view, registry, false);

        EXPECT_EQ(view.statusText, Gbk(Success(button))) << Name(button);
        EXPECT_TRUE(reasons.empty()) << Name(button);
        const json batch = Batch(aria2);
        ASSERT_EQ(batch.size(), std::size(expected)) << Name(button);
        for (size_t i = 0; i < batch.size(); ++i) {
            const json& call = batch[i];
            EXPECT_EQ(call["methodName"], "aria2.addUri");
            const json options = {{"dir", expected[i].dir},
                                  {"out", expected[i].out},
                                  // A page's cookie adds no header line of its own.
                                  {"header", {"Referer: " + referer, std::string("Cookie: ") + expected[i].cookie}},
                                  {"all-proxy", "http://127.0.0.1:3128"}};
            EXPECT_EQ(call["params"], json::array({"token:s3cret", json::array({expected[i].uri}), options}))
                << Name(button) << " link " << i << "\n" << call.dump(1);
        }
    }
}

TEST(Aria2Bridge, ThunderSendsOnlyTheTasksAddedSinceTheLastCancel)
{
    LocalHttpServer aria2(Accept);
    PlainMainView view("/tmp/inkreel-aria2-unused");
    view.saveDir = "/save/";
    view.ctx.titleText = "T";
    AutomationRegistry registry;
    Aria2Bridge bridge(registry, view, [&] { return At(aria2.url("/jsonrpc"), ""); }, nullptr);
    const auto task = [](const std::string& link) {
        AutomationArguments arguments(9, AutomationValue::byValue(""));
        arguments[0] = AutomationValue::byValue(link);
        return arguments;
    };
    AutomationObject thunder(Aria2Bridge::ThunderProgId, registry);
    thunder.call("CancelTasks");
    thunder.call("AddTask4", task("http://pic.test/dropped.jpg?/T_C_0001.jpg"));
    thunder.call("CancelTasks");
    thunder.call("AddTask4", task("http://pic.test/kept.jpg?/T_C_0002.jpg"));
    thunder.call("CommitTasks2", {AutomationValue::int32(1)});
    thunder.call("CancelTasks");

    const json batch = Batch(aria2);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0]["params"][0], json::array({"http://pic.test/kept.jpg"}));
    EXPECT_FALSE(batch[0]["params"][1].contains("header")) << "no referer, no cookie, no header";
    EXPECT_FALSE(batch[0]["params"][1].contains("all-proxy")) << "no proxy in the program, none for aria2";
}

TEST(Aria2Bridge, ABridgeThatGoesLeavesTheServersOfALaterOne)
{
    PlainMainView view("/tmp/inkreel-aria2-unused");
    AutomationRegistry registry;
    auto first = std::make_unique<Aria2Bridge>(registry, view, nullptr, nullptr);
    {
        Aria2Bridge second(registry, view, nullptr, nullptr);
        first.reset();
        for (const char* progId : {Aria2Bridge::FlashGetProgId, Aria2Bridge::ThunderProgId})
            EXPECT_NO_THROW(AutomationObject(progId, registry)) << progId;
    }
    for (const char* progId : {Aria2Bridge::FlashGetProgId, Aria2Bridge::ThunderProgId})
        EXPECT_THROW(AutomationObject(progId, registry), AutomationError) << progId;
}

namespace {

// A real aria2c and the sample comic "tokyo" of site 3 analysed, its two newest chapters ticked,
// everything reached through the sample-site server as the program's proxy.
class Aria2HandOffTest : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "s3cret-rpc";
    static constexpr const char* kCookie = "visit=tokyo";

    void SetUp() override
    {
        sampleWeb().reset();
        view.ctx.useSampleWeb();
        view.saveDir = save.slashed();
        view.url = "http://www.manhua3.test/comic/tokyo/";
        ASSERT_TRUE(RunAnalysis(view));
        ASSERT_EQ(view.lst.size(), 3u);
        for (size_t i = 0; i < view.lst.size(); ++i)
            view.ticks[i] = view.lst[i] != Gbk("第1話 東京");
        // No sample site leaves a picture cookie yet; this one does so while its links are
        // collected, as a chapter scraper would.
        view.ctx.onProcessMessages = [this] { view.state().PictureCookie = kCookie; };
    }

    // Presses the button's whole routine.
    void press(Button button, const std::string& secret)
    {
        endpoint = At(daemon.rpcAddress(), secret);
        view.busy = true;
        Press(button, view, registry, true);
    }

    // Every file below the save folder, relative to it, in UTF-8.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(save.path()))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), save.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Waits (up to 30 s) until aria2 has written every expected file and left no control file.
    bool waitForFiles(const std::vector<std::string>& expected) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (stored() != expected) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    TempFolder save;
    PlainMainView view{"/tmp/inkreel-aria2-unused"};
    Aria2Daemon daemon{kSecret};
    AutomationRegistry registry;
    Aria2Endpoint endpoint;
    std::vector<std::string> reasons;
    Aria2Bridge bridge{registry, view, [this] { return endpoint; },
                       [this](const std::string& reason) { reasons.push_back(reason); }};
};

} // namespace

TEST_F(Aria2HandOffTest, Aria2StoresTwoChaptersWhereTheBuiltInDownloaderWould)
{
    // Chapter k of the comic has 3 + k % 3 pages.
    struct Chapter {
        int k;
        const char* name;
        int pages;
    } chapters[] = {{2, "第2話 淺草", 5}, {3, "第3話 億萬", 3}};
    std::vector<std::pair<std::string, std::string>> pictures; // sample-site path, file stored
    for (const Chapter& chapter : chapters) {
        const std::string stem = std::string("東京淺草_") + chapter.name;
        for (int n = 1; n <= chapter.pages; ++n)
            pictures.emplace_back("/tokyo/" + std::to_string(chapter.k) + "/0" + std::to_string(n) + ".jpg",
                                  "down/東京淺草/" + stem + "/" + stem + "_000" + std::to_string(n) + ".jpg");
    }
    std::vector<std::string> expected;
    std::vector<std::string> paths;
    for (const auto& [path, file] : pictures) {
        paths.push_back(path);
        expected.push_back(file);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(paths.begin(), paths.end());

    for (Button button : {Button::FlashGet, Button::Thunder}) {
        fs::remove_all(save.path() / "down");
        sampleWeb().reset();
        press(button, kSecret);
        EXPECT_EQ(view.statusText, Gbk(Success(button))) << Name(button);
        EXPECT_EQ(view.statusColour, StatusColour::Success);
        EXPECT_FALSE(view.busy);
        EXPECT_TRUE(view.state().CollectedChapters.empty());
        EXPECT_TRUE(reasons.empty()) << reasons.front();
        ASSERT_TRUE(waitForFiles(expected)) << Name(button) << ": " << ::testing::PrintToString(stored());

        // Every picture once, through the proxy, with the comic's address and the site's cookie.
        const json log = json::parse(sampleWeb().log());
        std::vector<std::string> requested;
        for (const json& request : log["pic.manhua3.test"]["requests"]) {
            requested.push_back(request["path"]);
            const auto headers = request["headers"].get<std::vector<std::string>>();
            const auto has = [&](const std::string& line) {
                return std::find(headers.begin(), headers.end(), line) != headers.end();
            };
            EXPECT_TRUE(has("Referer: http://www.manhua3.test/comic/tokyo/")) << request.dump();
            EXPECT_TRUE(has(std::string("Cookie: ") + kCookie)) << request.dump();
        }
        std::sort(requested.begin(), requested.end());
        EXPECT_EQ(requested, paths) << Name(button);
    }
    // What aria2 stored is what the sample site serves.
    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    for (const auto& [path, file] : pictures) {
        std::string body;
        client.get("http://pic.manhua3.test" + path, body);
        EXPECT_EQ(ReadFileBytes(save.path() / file), body) << file;
    }
}

TEST_F(Aria2HandOffTest, ARefusedSecretOrAStoppedAria2GivesTheFailureStatusWithItsReason)
{
    struct Row {
        Button button;
        bool stopped;
        const char* reason;
    } rows[] = {
        {Button::FlashGet, false, "aria2 refused the RPC secret (Unauthorized)"},
        {Button::Thunder, false, "aria2 refused the RPC secret (Unauthorized)"},
        {Button::FlashGet, true, "aria2 does not answer: POST "},
        {Button::Thunder, true, "aria2 does not answer: POST "},
    };
    for (const Row& row : rows) {
        if (row.stopped)
            daemon.stop();
        reasons.clear();
        press(row.button, row.stopped ? kSecret : "wrong");
        EXPECT_EQ(view.statusText, Gbk(Failure(row.button))) << Name(row.button) << row.stopped;
        EXPECT_EQ(view.statusColour, StatusColour::Failure);
        EXPECT_FALSE(view.busy);
        EXPECT_TRUE(view.state().CollectedChapters.empty());
        ASSERT_EQ(reasons.size(), 1u) << Name(row.button) << row.stopped;
        EXPECT_EQ(reasons[0].rfind(row.reason, 0), 0u) << reasons[0];
    }
    EXPECT_TRUE(stored().empty());
}
