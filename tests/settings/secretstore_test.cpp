// SPDX-License-Identifier: GPL-3.0-or-later
// The secret store and the password keeper: against a real Secret Service (run through
// with-keyring.sh, which sets INKREEL_TEST_KEYRING) and without any usable session bus; and how a
// session bus is told from none.
#include "platform/passwordkeeper.h"
#include "platform/secretstore.h"
#include "platform/sessionbus.h"
#include "settings/settingsstartup.h"
#include "tempenv.h"

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Looks only at whether INKREEL_TEST_KEYRING is set, never at its value. The two fixtures below
// skip on opposite answers, so the keyring tests and the no-bus tests never run in the same
// process.
bool UnderTestKeyring()
{
    return std::getenv("INKREEL_TEST_KEYRING") != nullptr;
}

class SecretStoreKeyring : public TempEnv {
protected:
    // The skip comes before TempEnv::SetUp, so a skipped test changes no variable and TearDown has
    // nothing to restore.
    void SetUp() override
    {
        if (!UnderTestKeyring())
            GTEST_SKIP() << "needs the private keyring of with-keyring.sh";
        TempEnv::SetUp();
    }
};

// Traces one key through its life: store it, overwrite it, find that an unknown key gives nullopt,
// clear it, then clear the already absent entry again.
TEST_F(SecretStoreKeyring, StoresLooksUpReplacesAndClears)
{
    SecretStore store;
    // The first value holds non-ASCII bytes, so the lookup checks they come back unchanged.
    // lastError is printed only when the store fails.
    ASSERT_TRUE(store.store("reader1", "p\xC3\xA4ssw\xC3\xB6rd")) << store.lastError();
    EXPECT_EQ(store.lookup("reader1"), "p\xC3\xA4ssw\xC3\xB6rd");
    ASSERT_TRUE(store.store("reader1", "second"));
    EXPECT_EQ(store.lookup("reader1"), "second");
    EXPECT_EQ(store.lookup("someone-else"), std::nullopt);
    EXPECT_TRUE(store.clear("reader1"));
    EXPECT_EQ(store.lookup("reader1"), std::nullopt);
    EXPECT_TRUE(store.clear("reader1")); // nothing stored is fine
    EXPECT_TRUE(store.available());
}

// The same key under the default kind and under SecretKind::Aria2Rpc names two separate entries,
// so clearing the RPC one leaves the login password in place.
TEST_F(SecretStoreKeyring, LoginPasswordAndRpcSecretOfTheSameKeyAreApart)
{
    SecretStore store;
    ASSERT_TRUE(store.store("shared-key", "login-pw")) << store.lastError();
    ASSERT_TRUE(store.store("shared-key", "rpc-secret", SecretKind::Aria2Rpc)) << store.lastError();
    EXPECT_EQ(store.lookup("shared-key"), "login-pw");
    EXPECT_EQ(store.lookup("shared-key", SecretKind::Aria2Rpc), "rpc-secret");
    EXPECT_TRUE(store.clear("shared-key", SecretKind::Aria2Rpc));
    EXPECT_EQ(store.lookup("shared-key", SecretKind::Aria2Rpc), std::nullopt);
    EXPECT_EQ(store.lookup("shared-key"), "login-pw");
    {
        // This keeper is destroyed at the end of the block, so the value read by the second keeper
        // can only have come from the store.
        PasswordKeeper rpcSecrets(&store, SecretKind::Aria2Rpc);
        EXPECT_TRUE(rpcSecrets.set("http://127.0.0.1:6800/jsonrpc", "t0ken"));
    }
    PasswordKeeper rpcSecrets(&store, SecretKind::Aria2Rpc);
    EXPECT_EQ(rpcSecrets.get("http://127.0.0.1:6800/jsonrpc"), "t0ken");
    // A default-kind keeper finds nothing under the RPC address, and an absent entry reads back as
    // "" rather than nullopt.
    EXPECT_EQ(PasswordKeeper(&store).get("http://127.0.0.1:6800/jsonrpc"), "");
    // Removes both entries this test left in the shared keyring. Setting an empty secret through
    // the keeper clears its entry, as the next test shows.
    store.clear("shared-key");
    rpcSecrets.set("http://127.0.0.1:6800/jsonrpc", "");
}

// Each block builds a fresh SecretStore and PasswordKeeper. The password found in the second block
// must therefore have passed through the secret store, as it would in a later run.
TEST_F(SecretStoreKeyring, KeeperFindsThePasswordInTheNextSession)
{
    const std::string gbkPassword = "pw \xD5\xC5\xC8\xFD";
    {
        SecretStore store;
        PasswordKeeper keeper(&store);
        EXPECT_TRUE(keeper.set("reader2", gbkPassword)) << store.lastError();
    }
    {
        SecretStore store;
        PasswordKeeper keeper(&store);
        EXPECT_EQ(keeper.get("reader2"), gbkPassword);
        // Setting "" removes the stored entry, so the third, fresh keeper reads "" back.
        EXPECT_TRUE(keeper.set("reader2", ""));
    }
    SecretStore store;
    PasswordKeeper keeper(&store);
    EXPECT_EQ(keeper.get("reader2"), "");
    EXPECT_TRUE(store.available());
}

TEST_F(SecretStoreKeyring, StartupMovesALegacyPasswordOutOfTheFile)
{
    // The legacy path names a file that is never written, so start-up reads only the conf file.
    // The last path is the default save folder.
    SettingsPaths paths{config + "/inkreel", config + "/inkreel/inkreel.conf", home + "/none.ini", home + "/"};
    std::filesystem::create_directories(paths.dataFolder);
    // save_patch names an existing folder, so the save-folder reset does not fire and only the
    // password move can rewrite the file.
    writeAll(paths.confPath, "[Main]\nsave_patch=" + home + "/\n[login_set]\nuid=reader3\nupwd=legacyPW3\n");
    {
        SecretStore store;
        PasswordKeeper keeper(&store);
        SettingsStartup s = RunSettingsStartup(paths, keeper);
        EXPECT_TRUE(s.legacyPasswordStored) << store.lastError();
        EXPECT_EQ(s.settings.upwd, "legacyPW3");
    }
    // This is checked after the first store and keeper are gone, so it reads what is left on disk.
    EXPECT_EQ(ReadFileBytes(paths.confPath).find("legacyPW3"), std::string::npos) << ReadFileBytes(paths.confPath);
    SecretStore store;
    PasswordKeeper keeper(&store);
    SettingsStartup next = RunSettingsStartup(paths, keeper);
    // No legacy password is found this time, yet upwd is filled, so start-up took it from the
    // keyring through the keeper.
    EXPECT_FALSE(next.legacyPasswordFound);
    EXPECT_EQ(next.settings.upwd, "legacyPW3");
    store.clear("reader3");
}

// These need libsecret untouched by a working bus in the same process.
class PasswordKeeperNoBus : public TempEnv {
protected:
    void SetUp() override
    {
        if (UnderTestKeyring())
            GTEST_SKIP() << "a session bus is in use";
        TempEnv::SetUp();
        // XDG_RUNTIME_DIR points at an empty folder, so no bus socket is found there. Both display
        // variables are unset so that each test sets up the display case it needs.
        std::filesystem::create_directories(home + "/run");
        keep("XDG_RUNTIME_DIR", home + "/run");
        keep("DISPLAY", std::nullopt);
        keep("WAYLAND_DISPLAY", std::nullopt);
    }

    // Keeps a password with the given store and checks it lands in memory only.
    void expectSessionOnly(SecretStore& store)
    {
        PasswordKeeper keeper(&store);
        // The clock starts before set, so the limit below covers every store call the keeper and
        // the checks make.
        auto start = std::chrono::steady_clock::now();
        // set returns false because nothing reached the store. get still returns the password, so
        // the keeper holds it in memory, and other keys stay empty.
        EXPECT_FALSE(keeper.set("reader", "s3cret-pw"));
        EXPECT_EQ(keeper.get("reader"), "s3cret-pw");
        EXPECT_EQ(keeper.get("other"), "");
        EXPECT_FALSE(store.available());
        EXPECT_EQ(store.lastError().find("s3cret-pw"), std::string::npos);
        EXPECT_EQ(store.lookup("reader"), std::nullopt);
        // Generous: what matters is that nothing waits on D-Bus's own 25-second time-out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
};

// With no address and an empty runtime folder, the store has no bus to reach at all.
TEST_F(PasswordKeeperNoBus, WithoutASessionBusThePasswordStaysInMemory)
{
    keep("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    SecretStore store;
    expectSessionOnly(store);
}

TEST_F(PasswordKeeperNoBus, OnAnXDisplayWithoutABusNoneIsStarted)
{
    // GLib autolaunches a bus through the dbus-launch on the PATH; this one only leaves a trace.
    const std::string bin = home + "/bin";
    // The fake dbus-launch only creates this file and exits with 1, so the file existing
    // afterwards shows that it was run.
    const std::string trace = home + "/dbus-launch-ran";
    std::filesystem::create_directories(bin);
    writeAll(bin + "/dbus-launch", "#!/bin/sh\n: > '" + trace + "'\nexit 1\n");
    // A file written by writeAll has no execute bit, so the script could not be run without this.
    std::filesystem::permissions(bin + "/dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Putting the fake first makes it win over any real dbus-launch. An unset PATH falls back to a
    // plain default.
    keep("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    keep("DISPLAY", ":0");
    keep("DBUS_SESSION_BUS_ADDRESS", std::nullopt);

    SecretStore store;
    expectSessionOnly(store);
    EXPECT_FALSE(std::filesystem::exists(trace)) << "a session bus was autolaunched";
}

// The socket accepts connections into its backlog but never answers, so the store can only end the
// wait at its own deadline. The 300 ms given here sits well under the 10-second limit in
// expectSessionOnly.
TEST_F(PasswordKeeperNoBus, ABusThatNeverAnswersIsGivenUpAtTheDeadline)
{
    // A socket that takes connections into its backlog and never says a word.
    std::string path = home + "/run/silent-bus";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is value-initialised, so a path shorter than sun_path keeps at least one
    // terminating zero.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // With listen and no accept, connect succeeds but nothing replies, which makes the bus silent
    // rather than refused.
    ASSERT_EQ(listen(listener, 8), 0);
    keep("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);

    SecretStore store(300ms);
    expectSessionOnly(store);
    // The socket is closed only after the store has given up; closing it earlier would turn the
    // silent bus into a refused one.
    close(listener);
}

// This fixture has no skip, so its test runs both with and without the private keyring.
class SessionBus : public TempEnv {};

// An explicit address counts as present without being checked (row 6), while an empty or
// "disabled:" address does not. With no address, only a socket at the runtime folder's bus path
// counts; a plain file does not.
TEST_F(SessionBus, PresentOnlyWhereTheLibrariesWouldFindOneWithoutStartingIt)
{
    enum class Runtime { Empty, Socket, PlainFile };
    struct Case {
        std::optional<std::string> address;
        Runtime runtime;
        bool present;
    };
    const Case cases[] = {
        {std::nullopt, Runtime::Empty, false},
        {std::nullopt, Runtime::Socket, true},
        {std::nullopt, Runtime::PlainFile, false},
        {"", Runtime::Socket, false},
        {"disabled:", Runtime::Socket, false},
        {"unix:path=/nowhere/bus", Runtime::Empty, true},
    };
    // Both variables are saved once here so that TearDown restores them. The loop then changes
    // them directly rather than through keep, which would record them again on every row.
    keep("XDG_RUNTIME_DIR", std::nullopt);
    keep("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        // Each row gets its own runtime folder, so a socket or file from an earlier row cannot sit
        // at the bus path.
        const std::string run = home + "/run" + std::to_string(row);
        std::filesystem::create_directories(run);
        int listener = -1;
        if (c.runtime == Runtime::Socket) {
            listener = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = run + "/bus";
            ASSERT_LT(path.size(), sizeof(address.sun_path));
            std::copy(path.begin(), path.end(), address.sun_path);
            // The socket is bound but never listens, so the row checks only that a socket at the
            // path counts, not that it answers.
            ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        } else if (c.runtime == Runtime::PlainFile) {
            writeAll(run + "/bus", "");
        }
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        if (c.address)
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string shown = "row " + std::to_string(row) + ", address " + (c.address ? "\"" + *c.address + "\"" : "unset");

        EXPECT_EQ(sessionbus::Present(), c.present) << shown;
        // When no bus is found, PreventAutolaunch also writes "disabled:" into the address, which
        // is checked below.
        EXPECT_EQ(sessionbus::PreventAutolaunch(), c.present) << shown;
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.present)
            EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, c.address) << shown;
        else
            EXPECT_STREQ(after, "disabled:") << shown;
        if (listener >= 0)
            close(listener);
    }
}

} // namespace
