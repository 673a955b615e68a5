// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the version check and closing, as the user meets them.
#include "windowtesting.h"

#include "analysis/hosts.h"
#include "support/localhttpserver.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

using namespace windowtesting;

namespace {

using StartupTest = WindowTest;

TEST_F(StartupTest, FirstRunOpensSettingsAndWritesNothingUntilTheMainTab)
{
    // On a first run the window opens on tab 2 at SettingsHeight, with the save folder set to home
    // + "/" and no conf yet.
    TMain& w = open();
    EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 2);
    EXPECT_TRUE(control("set_panel")->isVisible());
    EXPECT_FALSE(control("main_panel")->isVisible());
    EXPECT_EQ(w.clientHeight(), TMain::SettingsHeight);
    EXPECT_EQ(control<QLineEdit>("lstpatch")->text().toStdString(), home() + "/");
    EXPECT_FALSE(confExists());

    // Opening the favorites tab saves nothing.
    control<QTabBar>("table")->setCurrentIndex(1);
    EXPECT_FALSE(confExists()) << "only the main tab saves";

    // Opening the main tab writes the conf and shrinks the window to the address row.
    control<QTabBar>("table")->setCurrentIndex(0);
    EXPECT_TRUE(confExists());
    EXPECT_EQ(w.clientHeight(), TMain::AddressRowHeight);
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join('\n').toStdString();
}

TEST_F(StartupTest, VanishedSaveFolderIsResetAndSavedAtOnce)
{
    // A conf whose save folder does not exist makes the window open on the main tab, with home +
    // "/" written back at once and the old path gone.
    writeConf("[Main]\nsave_patch=" + home() + "/gone/\n");
    TMain& w = open();
    EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 0);
    EXPECT_EQ(w.clientHeight(), TMain::AddressRowHeight);
    EXPECT_EQ(control<QLineEdit>("lstpatch")->text().toStdString(), home() + "/");
    const std::string saved = readConf();
    EXPECT_NE(saved.find("save_patch=" + home() + "/\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("/gone/"), std::string::npos) << saved;
}

// The version check goes through the proxy of the settings, which a local server plays.
struct VersionCase {
    // Used as the test name suffix and by PrintTo.
    const char* name;
    std::string body; // empty: no server answers at all
    // True when the answer must show the new-version notice.
    bool notice;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << c.name;
}

class VersionCheckTest : public WindowTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The real update page is set for the test, and TearDown points it away again so other
        // tests do not ask for it.
        TMain::setUpdatePage(hosts::UpdatePage);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        TMain::setUpdatePage("http://127.0.0.1:9/update.txt");
    }
};

// Only the body "1" exactly shows the notice; "1\n" does not, nor does a failed request.
TEST_P(VersionCheckTest, OnlyTheExactAnswerOneShowsTheNotice)
{
    const VersionCase& c = GetParam();
    std::vector<std::string> targets;
    // The local server plays the proxy, records each request target and answers with the case's
    // body.
    LocalHttpServer server([&](const LocalHttpServer::Request& request) {
        targets.push_back(request.target);
        return LocalHttpServer::response(200, c.body);
    });
    int port = server.port();
    std::unique_ptr<LocalHttpServer> closed;
    // For the no-network case a second server is started only to take its port, then destroyed, so
    // the conf's proxy port has no listener.
    if (c.body.empty()) {
        // A port nobody listens on any more: the request fails at once.
        closed = std::make_unique<LocalHttpServer>([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{}; });
        port = closed->port();
        closed.reset();
    }
    writeConf("[Main]\nsave_patch=" + home() + "/\n[Proxy_set]\non=1\nserver=127.0.0.1\nport=" + std::to_string(port) + "\n");

    TMain& w = open();
    ASSERT_TRUE(waitFor([&] { return w.versionCheckFinished(); }));
    // Runs the events queued by the finished check, so the labels are updated before they are
    // read.
    QCoreApplication::processEvents();

    EXPECT_EQ(control<QLabel>("img2")->isHidden(), c.notice);
    EXPECT_EQ(control<QLabel>("about")->text().contains(QStringLiteral("已有新版本")), c.notice);
    if (!c.body.empty()) {
        // Through a proxy the target is the full update URL, sent exactly once.
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0], hosts::UpdatePage);
    }
    EXPECT_TRUE(reportedErrors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, VersionCheckTest,
                         ::testing::Values(VersionCase{"one", "1", true}, VersionCase{"oneAndLineBreak", "1\n", false},
                                           VersionCase{"noNetwork", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ClosingEndsARequestThatWaitsForAnAnswerThatNeverComes)
{
    // The server delays its reply by a day, so no answer arrives while the test runs.
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Reply never;
        never.delayMs = 24 * 3600 * 1000;
        return never;
    });
    TMain& w = open();
    // Far beyond the test's own time limit: only the close can end this request.
    w.pageClient().setReadTimeoutMs(24 * 3600 * 1000);
    // The close is queued for 200 ms later and fires inside runCommand's wait.
    QTimer::singleShot(200, &w, [&w] { w.close(); });

    bool returned = false;
    w.runCommand([&] {
        std::string body;
        w.pageClient().get(server.url("/never"), body);
        returned = true;
    });

    // The request must end through the close, with the cancel flag set, no error report and the
    // window hidden.
    EXPECT_FALSE(returned) << "the request must fail, not succeed";
    EXPECT_TRUE(w.state().CancelFlag);
    EXPECT_TRUE(reportedErrors().isEmpty()) << "no error report while closing";
    EXPECT_FALSE(w.isVisible());
}

} // namespace
