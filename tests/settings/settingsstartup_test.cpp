// SPDX-License-Identifier: GPL-3.0-or-later
// The settings steps of start-up: first run, legacy file, vanished save folder, bad port.
#include "platform/passwordkeeper.h"
#include "settings/settingsstartup.h"
#include "settings/settingsstore.h"
#include "tempenv.h"

namespace {

// Each test gets a data folder and conf file under the config folder, a legacy ini under
// home/program, and home/Downloads/ as the default save folder. Downloads and comics exist, so
// only folders named "gone" are missing.
class SettingsStartupTest : public TempEnv {
protected:
    void SetUp() override
    {
        TempEnv::SetUp();
        paths = {config + "/inkreel", config + "/inkreel/inkreel.conf", home + "/program/inkreel_set.ini",
                 home + "/Downloads/"};
        std::filesystem::create_directories(home + "/program");
        std::filesystem::create_directories(home + "/Downloads");
        std::filesystem::create_directories(home + "/comics");
    }
    void writeConf(const std::string& text)
    {
        std::filesystem::create_directories(paths.dataFolder);
        writeAll(paths.confPath, text);
    }

    SettingsPaths paths;
    // A keeper without a store keeps passwords in memory only, so the tests can read back what
    // start-up handed it.
    PasswordKeeper keeper{nullptr};
};

// With neither file present, start-up creates the data folder but writes nothing into it, and
// lstpatch falls back to the default save folder.
TEST_F(SettingsStartupTest, FirstRunShowsDefaultsAndWritesNothing)
{
    SettingsStartup s = RunSettingsStartup(paths, keeper);
    EXPECT_TRUE(s.firstRun);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.settings.lstpatch, home + "/Downloads/");
    EXPECT_EQ(s.proxy.host, "");
    EXPECT_TRUE(std::filesystem::is_directory(paths.dataFolder));
    EXPECT_TRUE(std::filesystem::is_empty(paths.dataFolder));
}

TEST_F(SettingsStartupTest, LegacyFileIsMovedInAndLoadedInTheSameStart)
{
    // The legacy file is moved to confPath rather than copied, and its values are loaded in the
    // same run.
    writeAll(paths.legacyPath, "[Main]\nsave_patch=" + home + "/comics/\nlstmode=1\n"
                               "[login_set]\nuid=reader\nupwd=oldsecret\n");
    SettingsStartup s = RunSettingsStartup(paths, keeper);
    EXPECT_FALSE(s.firstRun);
    EXPECT_FALSE(std::filesystem::exists(paths.legacyPath));
    EXPECT_TRUE(std::filesystem::exists(paths.confPath));
    EXPECT_TRUE(s.settings.lstmode1);
    EXPECT_EQ(s.settings.lstpatch, home + "/comics/");
    EXPECT_FALSE(s.saveFolderReset);
    // No secret store here: the password is kept for the session and stays until the next save.
    EXPECT_TRUE(s.legacyPasswordFound);
    EXPECT_FALSE(s.legacyPasswordStored);
    EXPECT_EQ(s.settings.upwd, "oldsecret");
    EXPECT_EQ(keeper.get("reader"), "oldsecret");
}

// Because confPath already exists, the legacy file is neither read nor moved: lstmode stays 0 from
// the conf, and both files keep their bytes.
TEST_F(SettingsStartupTest, BothFilesPresentLeavesTheLegacyFileAlone)
{
    writeConf("[Main]\nsave_patch=" + home + "/comics/\nlstmode=0\n");
    writeAll(paths.legacyPath, "[Main]\nlstmode=1\n");
    std::string confBefore = ReadFileBytes(paths.confPath);
    SettingsStartup s = RunSettingsStartup(paths, keeper);
    EXPECT_EQ(ReadFileBytes(paths.legacyPath), "[Main]\nlstmode=1\n");
    EXPECT_EQ(ReadFileBytes(paths.confPath), confBefore);
    EXPECT_FALSE(s.settings.lstmode1);
    EXPECT_EQ(s.error, "");
}

TEST_F(SettingsStartupTest, VanishedSaveFolderIsResetAndSavedAtOnce)
{
    // save_patch names a missing folder, so start-up restores the default folder and saves at
    // once, keeping the file's other keys such as autocheckall.
    writeConf("[Main]\nsave_patch=" + home + "/gone/\nautocheckall=1\n");
    SettingsStartup s = RunSettingsStartup(paths, keeper);
    EXPECT_TRUE(s.saveFolderReset);
    EXPECT_EQ(s.settings.lstpatch, home + "/Downloads/");
    // The second argument is the fallback save folder. "/unused/" shows that the reset value comes
    // from the saved file itself.
    Settings saved = LoadSettings(paths.confPath, "/unused/");
    EXPECT_EQ(saved.lstpatch, home + "/Downloads/");
    EXPECT_TRUE(saved.AutoCheckall);
}

TEST_F(SettingsStartupTest, ProxyFromTheFileOrTheConversionError)
{
    struct Row { std::string lines; std::string host; std::optional<int> port; bool error; bool reset; };
    // save_patch is always "gone", so a reset in the first two rows and none in the third shows
    // that a port error stops start-up before the save-folder check. With the proxy off, the host
    // is empty and the port is 0 even when the port is bad.
    const std::vector<Row> rows = {
        {"on=1\nserver=127.0.0.1\nport=3128", "127.0.0.1", 3128, false, true},
        {"on=0\nserver=127.0.0.1\nport=abc", "", 0, false, true},
        // A bad port: the host is set, the port is not, and the save-folder check is skipped.
        {"on=1\nserver=127.0.0.1\nport=abc", "127.0.0.1", std::nullopt, true, false},
    };
    for (const auto& row : rows) {
        writeConf("[Main]\nsave_patch=" + home + "/gone/\n[Proxy_set]\n" + row.lines + "\n");
        SettingsStartup s = RunSettingsStartup(paths, keeper);
        EXPECT_EQ(s.proxy.host, row.host) << row.lines;
        EXPECT_EQ(s.proxy.port, row.port) << row.lines;
        EXPECT_EQ(!s.error.empty(), row.error) << row.lines << " -> " << s.error;
        if (row.error) {
            // The message must quote the value that failed to convert.
            EXPECT_NE(s.error.find("abc"), std::string::npos) << s.error;
        }
        EXPECT_EQ(s.saveFolderReset, row.reset) << row.lines;
    }
}

TEST_F(SettingsStartupTest, DataFolderThatCannotBeCreatedIsReportedAndTheWindowStillOpens)
{
    // A plain file stands where the data folder's parent should be, so the folder cannot be
    // created. The error names the folder, the legacy file stays, and defaults are still returned.
    writeAll(config + "/blocker", "a file");
    paths.dataFolder = config + "/blocker/inkreel";
    paths.confPath = paths.dataFolder + "/inkreel.conf";
    writeAll(paths.legacyPath, "[Main]\nlstmode=1\n");
    SettingsStartup s = RunSettingsStartup(paths, keeper);
    EXPECT_NE(s.error.find(paths.dataFolder), std::string::npos) << s.error;
    EXPECT_FALSE(s.firstRun);
    EXPECT_TRUE(std::filesystem::exists(paths.legacyPath));
    EXPECT_EQ(s.settings.lstpatch, home + "/Downloads/");
    EXPECT_EQ(s.proxy.host, "");
}

TEST_F(SettingsStartupTest, SecretsOfTheLastRunComeFromTheirKeepers)
{
    // The conf's upwd is empty, so the password comes from the keeper. The RPC secret is looked up
    // under the conf's 6801 address, not the 6800 one also kept.
    writeConf("[Main]\nsave_patch=" + home + "/comics/\n[login_set]\nuid=reader\nupwd=\n"
              "[aria2]\nrpc=http://127.0.0.1:6801/jsonrpc\n");
    keeper.set("reader", "kept-in-store");
    PasswordKeeper rpcSecrets(nullptr, SecretKind::Aria2Rpc);
    rpcSecrets.set("http://127.0.0.1:6800/jsonrpc", "other-address");
    rpcSecrets.set("http://127.0.0.1:6801/jsonrpc", "rpc-kept");
    SettingsStartup s = RunSettingsStartup(paths, keeper, &rpcSecrets);
    EXPECT_FALSE(s.legacyPasswordFound);
    EXPECT_EQ(s.settings.upwd, "kept-in-store");
    EXPECT_EQ(s.settings.aria2_rpc, "http://127.0.0.1:6801/jsonrpc");
    EXPECT_EQ(s.settings.aria2_secret, "rpc-kept");
}

} // namespace
