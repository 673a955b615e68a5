// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-off to FlashGet and Thunder through recording automation servers.
#include "delivery/managerhandoff.h"
#include "delivery/uFlashGetTool.h"
#include "delivery/uThunder.h"
#include "support/chapters.h"
#include "support/plainmainview.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Tests that the hand-off functions pass collected picture links to automation servers registered
// by prog ID in an AutomationRegistry. serve() registers a factory that creates RecordingServer
// objects. Every invoke on those servers appends a Call to the fixture's shared calls vector, and
// a server throws when the method equals its failing name. The fixture's view starts with one
// ticked chapter, busy set and a LastUrl that serves as referer. Each test checks the recorded
// method order and argument types, then the status text, colour, busy flag and CollectedChapters
// the hand-off leaves on the view.
struct Call {
    std::string progId;
    std::string method;
    AutomationArguments arguments;
};

// A server that records every call; `failing` names a method that throws.
struct RecordingServer : AutomationServer {
    // calls is held by reference into the fixture, so every server made by one test writes into
    // the same vector, and that vector must outlive them.
    RecordingServer(std::string progId, std::vector<Call>& calls, std::string failing)
        : progId(std::move(progId)), calls(calls), failing(std::move(failing)) {}
    void invoke(const std::string& method, const AutomationArguments& arguments) override
    {
        // The call is recorded before the throw, so a refused method still appears in calls and a
        // fallback shows up as a second entry after it.
        calls.push_back({progId, method, arguments});
        if (method == failing)
            throw std::runtime_error("refused");
    }
    std::string progId;
    std::vector<Call>& calls;
    std::string failing;
};

class HandOffTest : public ::testing::Test {
protected:
    // One ticked list entry with busy set lets the tests see both that a hand-off ran and that it
    // cleared busy afterwards.
    HandOffTest() : view("/tmp/inkreel-handoff-unused")
    {
        view.lst = {"C"};
        view.ticks = {true};
        view.busy = true;
        view.state().LastUrl = "http://comics.inkreel.test/comic/7/";
    }
    void serve(const std::string& progId, const std::string& failing = "")
    {
        // The lambda copies progId and failing because the parameters go out of scope. Each time
        // the registry creates an object, it gets a new server bound to the same calls vector.
        registry->add(progId, [this, progId, failing] {
            return std::make_unique<RecordingServer>(progId, calls, failing);
        });
    }
    std::vector<std::string> methods() const
    {
        // Flattens the log to "progId.method" strings, for example "JetCar.Netscape.AddUrlList",
        // so one comparison checks both which object was used and the call order.
        std::vector<std::string> names;
        for (const Call& call : calls)
            names.push_back(call.progId + "." + call.method);
        return names;
    }

    PlainMainView view;
    // Held in an optional so that emplace() can destroy the registry and build an empty one,
    // dropping every server registered before.
    std::optional<AutomationRegistry> registry{std::in_place};
    std::vector<Call> calls;
};

// Each link carries its file name after "?/". Gbk() turns the second link into the form the view
// keeps, while the server expectations below are written as plain literals.
const TextList kLinks = {"http://h/1.jpg?/T_C_0001.jpg", Gbk("http://h/2.pic?/海贼_第1话_0002.jpg")};

} // namespace

TEST_F(HandOffTest, FlashGetGetsTheRefererThenEachLinkWithItsName)
{
    serve("JetCar.Netscape");
    view.state().CollectedChapters = {Chapter("C", kLinks, view.state().LastUrl)};
    PassLinksToFlashGet(view, *registry);

    // Every link goes over in one AddUrlList call with a single argument, not one call per link.
    ASSERT_EQ(methods(), std::vector<std::string>{"JetCar.Netscape.AddUrlList"});
    ASSERT_EQ(calls[0].arguments.size(), 1u);
    const AutomationValue& list = calls[0].arguments[0];
    EXPECT_EQ(list.type, AutomationValue::Type::TextArrayByRef);
    // A flat text array: the referer first, then, for each link, the link followed by the file
    // name taken from after its "?/".
    EXPECT_EQ(list.texts, (std::vector<std::string>{"http://comics.inkreel.test/comic/7/",
                                                    "http://h/1.jpg?/T_C_0001.jpg", "T_C_0001.jpg",
                                                    "http://h/2.pic?/海贼_第1话_0002.jpg", "海贼_第1话_0002.jpg"}));
    EXPECT_EQ(view.statusText, Gbk("添加到FlashGet完成"));
    EXPECT_EQ(view.statusColour, StatusColour::Success);
    EXPECT_FALSE(view.busy);
    // A successful hand-off also empties CollectedChapters and clears busy.
    EXPECT_TRUE(view.state().CollectedChapters.empty());
}

TEST_F(HandOffTest, FlashGetFallsBackToTheSecondObject)
{
    // With false, only the second object exists. With true, the first exists but refuses
    // AddUrlList. In both cases the last call must reach the second object with the same
    // arguments.
    for (bool firstRegistered : {false, true}) {
        calls.clear();
        registry.emplace();
        if (firstRegistered)
            serve("JetCar.Netscape", "AddUrlList");
        serve("FG2CatchUrl.Netscape");
        // AddLinks takes links and names already paired in one flat list, and puts the referer "r"
        // in front of them.
        TJetCar::AddLinks({"l", "n"}, "r", *registry);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().progId, "FG2CatchUrl.Netscape");
        EXPECT_EQ(calls.back().arguments[0].texts, (std::vector<std::string>{"r", "l", "n"}));
    }
    // With nothing registered, AddLinks throws AutomationError rather than returning quietly.
    registry.emplace();
    EXPECT_THROW(TJetCar::AddLinks({"l", "n"}, "r", *registry), AutomationError);
}

TEST_F(HandOffTest, ThunderGetsNineArgumentsPerLinkBetweenCancelAndCommit)
{
    serve("ThunderAgent.Agent.1");
    const std::string referer = view.state().LastUrl;
    // Two chapters with one link each. Only the second has a cookie, so each AddTask4 must carry
    // the cookie of its own chapter.
    view.state().CollectedChapters = {Chapter("C1", {kLinks[0]}, referer), Chapter("C2", {kLinks[1]}, referer, "v=2;")};
    PassLinksToThunder(view, *registry);

    // The tasks are wrapped in a CancelTasks before and after, with one AddTask4 per link and a
    // single CommitTasks2 after the adds.
    EXPECT_EQ(methods(), (std::vector<std::string>{
                             "ThunderAgent.Agent.1.CancelTasks", "ThunderAgent.Agent.1.AddTask4",
                             "ThunderAgent.Agent.1.AddTask4", "ThunderAgent.Agent.1.CommitTasks2",
                             "ThunderAgent.Agent.1.CancelTasks"}));
    using T = AutomationValue::Type;
    // calls[2] is the second AddTask4, which carries the link from chapter C2.
    const AutomationArguments& task = calls[2].arguments;
    ASSERT_EQ(task.size(), 9u);
    // The first five arguments are the link, its file name, an empty text, the name without
    // extension (as Thunder::TaskComment gives it) and the referer passed by reference.
    const std::pair<T, std::string> texts[] = {
        {T::Text, "http://h/2.pic?/海贼_第1话_0002.jpg"}, {T::Text, "海贼_第1话_0002.jpg"}, {T::Text, ""},
        {T::Text, "海贼_第1话_0002"}, {T::TextByRef, "http://comics.inkreel.test/comic/7/"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(task[i].type, texts[i].first) << i + 1;
        EXPECT_EQ(task[i].text, texts[i].second) << i + 1;
    }
    // Arguments six to eight are Int32 values: -1, 1, -1.
    const int numbers[] = {-1, 1, -1};
    for (size_t i = 5; i < 8; ++i) {
        EXPECT_EQ(task[i].type, T::Int32) << i + 1;
        EXPECT_EQ(task[i].number, numbers[i - 5]) << i + 1;
    }
    EXPECT_EQ(task[8].type, T::TextByRef);
    EXPECT_EQ(task[8].text, "v=2;") << "each link with its own chapter's cookie";
    EXPECT_EQ(calls[1].arguments[8].text, "") << "no cookie";
    ASSERT_EQ(calls[3].arguments.size(), 1u);
    // CommitTasks2 takes a single number, 1.
    EXPECT_EQ(calls[3].arguments[0].number, 1);
    EXPECT_EQ(view.statusText, Gbk("添加到迅雷完成"));
}

TEST(ThunderTaskComment, LosesFolderAndLastExtensionOnly)
{
    // Only the last extension is removed ("a.b.jpg" gives "a.b"), and a name without a dot stays
    // whole. ".jpg" becomes empty, and everything up to the last folder backslash is dropped. The
    // GBK row checks that a backslash byte inside a two-byte character is not taken as a
    // separator.
    const std::pair<std::string, std::string> rows[] = {
        {"a.b.jpg", "a.b"}, {"T_C_0001", "T_C_0001"}, {".jpg", ""}, {"d:\\x\\p.q.png", "p.q"},
        {Gbk("d:\\x\\淺草.jpg"), Gbk("淺草")}}; // the second byte of 淺 is a backslash
    for (const auto& [name, comment] : rows)
        EXPECT_EQ(Thunder::TaskComment(name), comment) << name;
}

TEST_F(HandOffTest, StatusPerServerAndLinks)
{
    // None registers no object, Failing registers objects that throw on the hand-off method, and
    // Working registers objects that accept every call.
    enum class Server { None, Failing, Working };
    struct Row {
        bool thunder;
        Server server;
        bool links;
        const char* status;
        StatusColour colour;
    } rows[] = {
        {false, Server::Working, true, "添加到FlashGet完成", StatusColour::Success},
        {false, Server::None, true, "添加到FlashGet失败", StatusColour::Failure},
        {false, Server::Failing, true, "添加到FlashGet失败", StatusColour::Failure},
        {false, Server::None, false, "添加到FlashGet完成", StatusColour::Success}, // nothing to hand over
        {true, Server::Working, true, "添加到迅雷完成", StatusColour::Success},
        {true, Server::None, true, "添加到迅雷失败", StatusColour::Failure},
        {true, Server::Failing, true, "添加到迅雷失败", StatusColour::Failure},
        {true, Server::Working, false, "添加到迅雷失败", StatusColour::Failure},
    };
    for (const Row& row : rows) {
        registry.emplace();
        calls.clear();
        // The refused method is the one each tool's hand-off uses: AddTask4 for the Thunder path,
        // AddUrlList for the FlashGet path.
        const std::string failing = row.thunder ? "AddTask4" : "AddUrlList";
        if (row.server != Server::None) {
            // All three prog IDs are served, so in the Failing case the fallback object refuses
            // too and the FlashGet hand-off has nowhere left to go.
            for (const char* id : {"JetCar.Netscape", "FG2CatchUrl.Netscape", "ThunderAgent.Agent.1"})
                serve(id, row.server == Server::Failing ? failing : "");
        }
        view.busy = true;
        // With no links the two tools disagree: the FlashGet command reports success because there
        // is nothing to hand over, while the Thunder command reports failure.
        view.state().CollectedChapters = {Chapter("C", row.links ? kLinks : TextList{}, view.state().LastUrl)};
        // Without links the whole command runs: the collection finds none for a site without scraper.
        if (row.thunder)
            row.links ? PassLinksToThunder(view, *registry) : HandToThunder(view, *registry);
        else
            row.links ? PassLinksToFlashGet(view, *registry) : HandToFlashGet(view, *registry);
        // The status and server number are streamed with the failure so the failing row can be
        // identified.
        EXPECT_EQ(view.statusText, Gbk(row.status)) << row.status << int(row.server);
        EXPECT_EQ(view.statusColour, row.colour) << row.status << int(row.server);
        EXPECT_FALSE(view.busy);
        EXPECT_TRUE(view.state().CollectedChapters.empty());
    }
}

TEST_F(HandOffTest, NothingHappensWithoutATickOrWhileClosing)
{
    serve("JetCar.Netscape");
    serve("ThunderAgent.Agent.1");
    // Without a tick, the HandTo functions do nothing at all.
    view.ticks = {false};
    HandToFlashGet(view, *registry);
    HandToThunder(view, *registry);
    view.ticks = {true};
    view.state().CollectedChapters = {Chapter("C", kLinks, view.state().LastUrl)};
    // With CancelFlag set, the PassLinks functions return before any call. No status is written
    // and busy stays set, as the checks below confirm.
    view.state().CancelFlag = true;
    PassLinksToFlashGet(view, *registry);
    PassLinksToThunder(view, *registry);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(view.statusText, "");
    EXPECT_TRUE(view.busy);
}
