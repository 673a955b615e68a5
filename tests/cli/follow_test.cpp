// SPDX-License-Identifier: GPL-3.0-or-later
// Unattended runs end to end: new chapters downloaded and recorded, the run lock, the bookmark file
// shared with the window, the follow timer's units, and the site login from a file.
#include "clitesting.h"
#include "crypto/md5.h"
#include "favorites/bookmarkstore.h"
#include "platform/filelock.h"
#include "text/codepage.h"

#include <sys/stat.h>

using namespace clitesting;

namespace {

// Lets the command line run without reaching the real user's systemd or session bus, and adds
// helpers that read the hero favorite back from the bookmark file.
class CliFollowTest : public CliTest {
protected:
    // Saves the original values before overriding them, so TearDown can restore them, including
    // ones that were unset.
    void SetUp() override
    {
        // The base SetUp runs first, because home() is used right after it.
        CliTest::SetUp();
        // No user manager and no session bus for the programs the command line starts, so no test
        // ever reaches the real user's systemd or desktop.
        for (const char* name : {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // With the runtime folder pointing at the test home, no user systemd is found there.
        setenv("XDG_RUNTIME_DIR", home().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }

    // Sets back each saved variable, and unsets any variable that did not exist before.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // Reads the bookmark file anew on each call, so it sees what the last run wrote. It returns an
    // empty item when the hero comic is not stored.
    FavoriteItem hero() const
    {
        for (const FavoriteItem& item : BookmarkStore(configFolder()).FillFavorites()) {
            if (item.address == kHero)
                return item;
        }
        return {};
    }

    std::string heroChapterFolder(int chapter) const
    {
        // Chapter folders of the extra chapters carry the " 新" suffix, e.g. "Hero Academy_第13话
        // 新/".
        return saveFolder() + "down/Hero Academy/Hero Academy_第" + std::to_string(chapter) + "话 新/";
    }

    // The systemd user units are written under the test home's config folder.
    std::string unitFolder() const { return home() + "/config/systemd/user/"; }

private:
    // Each variable name paired with its original value, or nullopt if it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

const std::string kTokyo = "http://www.manhua3.test/comic/tokyo/";

} // namespace

TEST_F(CliFollowTest, DownloadNewStoresNewChaptersAndAFailedOneStaysNew)
{
    ASSERT_EQ(cli({"favorites", "add", kHero}).status, 0);
    sampleWeb().set("site3.hero.extra", "2");
    // Pictures whose links contain "hero/14/" are missing, so chapter 13 succeeds and chapter 14
    // fails.
    sampleWeb().set("pictures.missing", "hero/14/");

    // Status 1 because one new chapter failed.
    const CliResult first = cli({"favorites", "check", "--download-new"});
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_NE(first.out.find("Hero Academy: 1 of 2 new chapters stored, 1 failed\n"), std::string::npos) << first.out;
    // Chapter 13 has 4 pictures, and chapter 14 (checked at 455) has 5.
    EXPECT_EQ(FilesBelow(heroChapterFolder(13)).size(), 4u);
    EXPECT_TRUE(FilesBelow(heroChapterFolder(14)).empty());
    EXPECT_EQ(hero().lastname, codepage::Utf8ToGbk("第13话 新")) << "seen up to the chapter stored whole";
    EXPECT_EQ(hero().isupdate, "1") << "chapter 14 is still new";

    // An empty value turns the missing pictures off again.
    sampleWeb().set("pictures.missing", "");
    const CliResult second = cli({"favorites", "check", "--download-new"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Hero Academy: 1 new chapter stored\n"), std::string::npos) << second.out;
    EXPECT_EQ(FilesBelow(heroChapterFolder(14)).size(), 5u);
    EXPECT_EQ(hero().lastname, codepage::Utf8ToGbk("第14话 新"));
    EXPECT_EQ(hero().isupdate, "0");

    const CliResult status = cli({"follow", "status"});
    // follow status reports the summary of the last run.
    EXPECT_NE(status.out.find("exit 0: 1 comics with news, 1 new chapters stored, 0 failed"), std::string::npos)
        << status.out;
}

TEST_F(CliFollowTest, ASecondRunWhileOneHoldsTheLockExitsOne)
{
    ASSERT_EQ(cli({"favorites", "add", kHero}).status, 0);
    sampleWeb().reset();
    {
        // Holds the run lock for this block only. The command sees it taken and gives up before
        // any request.
        const FileLock running(configFolder() + "/inkreel-follow.lock", FileLock::Mode::Try);
        ASSERT_TRUE(running.held());
        const CliResult blocked = cli({"favorites", "check", "--download-new"});
        EXPECT_EQ(blocked.status, 1);
        EXPECT_NE(blocked.err.find("another run is checking the favorites"), std::string::npos) << blocked.err;
        EXPECT_EQ(sampleWeb().requests("www.manhua3.test"), 0) << "nothing checked";
    }
    // Once the block ends the lock is released, and the same command succeeds.
    const CliResult after = cli({"favorites", "check", "--download-new"});
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST_F(CliFollowTest, TheWindowsChangesDuringARunAndTheRunsBothStay)
{
    ASSERT_EQ(cli({"favorites", "add", kHero}).status, 0);
    ASSERT_EQ(cli({"favorites", "add", kTokyo}).status, 0);
    sampleWeb().set("site3.hero.extra", "1");
    // Slows the picture host so the run is still downloading while the window edits the favorites.
    sampleWeb().set("slow.pic.manhua3.test", "300");
    // start does not wait, so the edits below happen while the run is in progress.
    const pid_t run = start({"favorites", "check", "--download-new"});
    // While the run downloads, the window removes one favorite and adds another.
    for (int i = 0; i < 600 && sampleWeb().requests("pic.manhua3.test") == 0; ++i)
        usleep(10000);
    ASSERT_GT(sampleWeb().requests("pic.manhua3.test"), 0);
    // The window writes through its own BookmarkStore on the same configuration folder.
    BookmarkStore window(configFolder());
    window.RemoveBookmark(kTokyo);
    window.AddBookmark("http://www.comic6.test/comic/88/", AnalysisView{"Moon Garden", "", "", "Chapter 10", 6, true},
                       "2026-01-01");
    ASSERT_EQ(WaitExit(run, std::chrono::seconds(60)), std::optional<int>(0));

    std::vector<std::string> addresses;
    for (const FavoriteItem& item : BookmarkStore(configFolder()).FillFavorites())
        addresses.push_back(item.address);
    // The window's removal and addition both survive the run's write, and the order is kept.
    EXPECT_EQ(addresses, (std::vector<std::string>{kHero, "http://www.comic6.test/comic/88/"}));
    // The run's own change to the hero record survives as well.
    EXPECT_EQ(hero().lastname, codepage::Utf8ToGbk("第13话 新")) << "the run's change";
    EXPECT_EQ(hero().isupdate, "0");
}

TEST_F(CliFollowTest, EnableWritesUnitsSystemdAcceptsAndDisableRemovesThemWithTheLogin)
{
    const std::string secret = home() + "/secret";
    // The password file ends with a newline.
    std::ofstream(secret) << "pass-word\n";
    const CliResult enabled = cli({"follow", "enable", "--every", "1min", "--password-file", secret});
    ASSERT_EQ(enabled.status, 0) << enabled.err;
    // No user systemd answers, so enable prints the systemctl command to run by hand instead.
    EXPECT_NE(enabled.out.find("no user systemd answered"), std::string::npos) << enabled.out;
    EXPECT_NE(enabled.out.find("systemctl --user enable --now inkreel-follow.timer"), std::string::npos);

    const std::string stored = configFolder() + "/follow.password";
    struct stat info {};
    ASSERT_EQ(stat(stored.c_str(), &info), 0);
    // The stored copy of the password is readable only by its owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file is copied byte for byte, newline included.
    EXPECT_EQ(ReadFileBytes(stored), "pass-word\n");
    const std::string service = ReadFileBytes(unitFolder() + "inkreel-follow.service");
    const std::string timer = ReadFileBytes(unitFolder() + "inkreel-follow.timer");
    // The service refers to the stored file's path, never to its content.
    EXPECT_NE(service.find(" favorites check --download-new --password-file " + stored + "\n"), std::string::npos)
        << service;
    EXPECT_EQ(service.find("pass-word"), std::string::npos) << "the password never stands in a unit";
    // "--every 1min" becomes a calendar spec for every minute, and Persistent makes up missed
    // runs.
    EXPECT_NE(timer.find("OnCalendar=*:0/1\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("Persistent=true\n"), std::string::npos) << timer;

    // HOME is set so the verify call resolves the test's own home. The redirect puts its
    // complaints into what system() runs.
    const std::string verify = "HOME='" + home() + "' systemd-analyze verify '" + unitFolder() +
                               "inkreel-follow.timer' '" + unitFolder() + "inkreel-follow.service' 2>&1";
    EXPECT_EQ(std::system(verify.c_str()), 0) << verify;

    const CliResult status = cli({"follow", "status"});
    EXPECT_EQ(status.status, 0);
    // The exact status output: the unit path, the stored login, the timer state and that no run
    // has happened yet.
    EXPECT_EQ(status.out, "units: " + unitFolder() + "inkreel-follow.timer\nlogin for unattended runs: stored\n"
                          "timer: disabled; no user systemd answered\nlast run: none yet\n");

    EXPECT_EQ(cli({"follow", "enable", "--every", "7h"}).status, 2) << "an interval the calendar cannot keep";

    // disable removes both units and the stored password.
    const CliResult disabled = cli({"follow", "disable"});
    EXPECT_EQ(disabled.status, 0) << disabled.err;
    EXPECT_FALSE(std::filesystem::exists(unitFolder() + "inkreel-follow.service"));
    EXPECT_FALSE(std::filesystem::exists(unitFolder() + "inkreel-follow.timer"));
    EXPECT_FALSE(std::filesystem::exists(stored));
}

TEST_F(CliFollowTest, TheLoginOptionsReachSite4sLogin)
{
    const std::string site4 = "http://www.comic4b.test/type.aspx?id=3";
    const std::string secret = home() + "/secret";
    std::ofstream(secret) << "secret01\n";
    // The cookie carries the user name and the MD5 hex of the password without its trailing
    // newline, so the file's newline is dropped when it is read.
    const std::string cookie = "bhfmju=Name=reader01&Pw=" + Md5Hex("secret01");
    // Without a login the chapter gives no picture.
    EXPECT_EQ(cli({"links", site4, "--chapters", "1"}).status, 1);
    // Without a login option the sample web never sees the login cookie.
    EXPECT_EQ(sampleWeb().log().find("bhfmju="), std::string::npos) << "no login in the settings";

    sampleWeb().reset();
    // The user name and the password file given on the command line stand in for the missing login
    // in the settings.
    const CliResult links = cli({"links", site4, "--chapters", "1", "--user", "reader01", "--password-file", secret});
    ASSERT_EQ(links.status, 0) << links.err;
    EXPECT_FALSE(Lines(links.out).empty());
    EXPECT_NE(sampleWeb().log().find(cookie), std::string::npos) << "the chapter page sees the login";
    // The plain password appears nowhere in what the sample web received.
    EXPECT_EQ(sampleWeb().log().find("secret01"), std::string::npos) << "only its digest is sent";
}
