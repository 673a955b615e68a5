// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, saving and applying the settings file.
#include "text/errors.h"
#include "platform/passwordkeeper.h"
#include "settings/applysettings.h"
#include "settings/settingsstore.h"
#include "tempenv.h"

#include <vector>

namespace {

// Every field as "name=value", so a failing comparison names the field.
std::vector<std::string> Fields(const Settings& s)
{
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    // A field of Settings left out of this list goes unchecked by every comparison that uses
    // Fields.
    return {"lstpatch=" + s.lstpatch,         "lstmode1=" + b(s.lstmode1),
            "ctcset=" + b(s.ctcset),          "renameset=" + b(s.renameset),
            "AutoCheckall=" + b(s.AutoCheckall), "Skipdown=" + b(s.Skipdown),
            "ErrorMax=" + s.ErrorMax,         "downjobs=" + std::to_string(s.downjobs), "SaveCbz=" + b(s.SaveCbz),
            "uid=" + s.uid,
            "upwd=" + s.upwd,                 "Proxy_set=" + b(s.Proxy_set),
            "Proxy_server=" + s.Proxy_server, "Proxy_port=" + s.Proxy_port,
            "aria2_rpc=" + s.aria2_rpc,       "aria2_secret=" + s.aria2_secret};
}

class SettingsStore : public TempEnv {
protected:
    std::string folder() const { return config + "/inkreel"; }
    // The file name comes from SettingsFilePath, so the tests use the same conf name the program
    // does.
    std::string conf() const { return SettingsFilePath(folder()); }
    // A settings file with the given lines under their sections.
    void writeConf(const std::string& text)
    {
        std::filesystem::create_directories(folder());
        writeAll(conf(), text);
    }
};

TEST_F(SettingsStore, FreshStartGivesTheDefaults)
{
    // No file exists, so the defaults come back with lstpatch taken from the second argument, and
    // loading creates no file.
    Settings s = LoadSettings(conf(), "/home/u/Downloads/");
    Settings expected;
    expected.lstpatch = "/home/u/Downloads/";
    EXPECT_EQ(Fields(s), Fields(expected));
    // merged lists, telecom, rename on, tick-all off, skip on, 5 retries, no login, proxy off, 8080
    EXPECT_FALSE(s.lstmode1);
    EXPECT_TRUE(s.ctcset);
    EXPECT_TRUE(s.renameset);
    EXPECT_FALSE(s.AutoCheckall);
    EXPECT_TRUE(s.Skipdown);
    EXPECT_EQ(s.ErrorMax, "5");
    EXPECT_EQ(s.uid, "");
    EXPECT_FALSE(s.Proxy_set);
    EXPECT_EQ(s.Proxy_port, "8080");
    EXPECT_EQ(s.aria2_rpc, "http://127.0.0.1:6800/jsonrpc");
    EXPECT_FALSE(std::filesystem::exists(conf()));
}

TEST_F(SettingsStore, AFileWithoutTheAria2SectionReadsItsDefault)
{
    // Sections and keys that are absent take their defaults; here that is the whole [aria2]
    // section.
    writeConf("[Main]\nlstmode=1\n[Proxy_set]\non=1\nserver=127.0.0.1\nport=3128\n");
    Settings s = LoadSettings(conf(), "/d/");
    EXPECT_TRUE(s.lstmode1);
    EXPECT_EQ(s.aria2_rpc, "http://127.0.0.1:6800/jsonrpc");
    EXPECT_EQ(s.aria2_secret, "");
}

TEST_F(SettingsStore, EveryKeyRoundTripsInTheFilesOrder)
{
    // Every field is set away from its default, then reloaded with a different fallback folder.
    // legacy starts as "unset" to show that LoadSettings writes "" when the file holds no
    // password.
    Settings s;
    s.lstpatch = "/data/\xC2\xFE\xBB\xAD/"; // a GBK folder name
    s.lstmode1 = true;
    s.ctcset = false;
    s.renameset = false;
    s.AutoCheckall = true;
    s.Skipdown = false;
    s.ErrorMax = "42";
    s.downjobs = 9;
    s.SaveCbz = true;
    s.uid = "reader\xD5\xC5";
    s.Proxy_set = true;
    s.Proxy_server = "127.0.0.1";
    s.Proxy_port = "3128";
    s.aria2_rpc = "http://127.0.0.1:6801/jsonrpc";
    SaveSettings(folder(), s);

    std::string legacy = "unset";
    EXPECT_EQ(Fields(LoadSettings(conf(), "/elsewhere/", &legacy)), Fields(s));
    EXPECT_EQ(legacy, "");

    std::string text = ReadFileBytes(conf());
    std::vector<std::string> order = {"[Main]", "save_patch=", "lstmode=1", "ctc_cnc=0", "autorename=0",
                                      "autocheckall=1", "[down_set]", "skipdown=0", "errormax=42", "jobs=9", "format=cbz",
                                      "[login_set]", "uid=", "upwd=", "[Proxy_set]", "on=1",
                                      "server=127.0.0.1", "port=3128", "[aria2]",
                                      "rpc=http://127.0.0.1:6801/jsonrpc"};
    // Each search starts after the end of the previous match, so a key that is present but earlier
    // than its predecessor fails. For example, "jobs=9" must come after "errormax=42".
    size_t at = 0;
    for (const auto& piece : order) {
        size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " missing or out of order in\n" << text;
        at = found + piece.size();
    }
}

TEST_F(SettingsStore, ValuesAreReadAsTheirKindsWithDefaultsForNonsense)
{
    struct Row { const char* lines; bool lstmode1; bool ctcset; };
    // A number reads as true unless it is 0, as with lstmode=2 and ctc_cnc=-1. A non-number falls
    // back to the key's default: false for lstmode, true for ctc_cnc.
    const std::vector<Row> rows = {
        {"lstmode=2\nctc_cnc=-1", true, true},
        {"lstmode=yes\nctc_cnc=no", false, true},
        {"lstmode=0\nctc_cnc=0", false, false},
    };
    for (const auto& row : rows) {
        writeConf(std::string("[Main]\n") + row.lines + "\n");
        Settings s = LoadSettings(conf(), "/d/");
        EXPECT_EQ(s.lstmode1, row.lstmode1) << row.lines;
        EXPECT_EQ(s.ctcset, row.ctcset) << row.lines;
    }

    struct Retry { const char* value; const char* read; };
    // 3 and -4 read as 5, 200 is capped at 99, and a non-number reads as 5.
    for (const Retry& r : std::vector<Retry>{{"3", "5"}, {"200", "99"}, {"17", "17"}, {"-4", "5"}, {"x9", "5"}}) {
        writeConf(std::string("[down_set]\nerrormax=") + r.value + "\n");
        EXPECT_EQ(LoadSettings(conf(), "/d/").ErrorMax, r.read) << r.value;
    }

    // "同时下载": a number from 1 to 16, anything else the default 4.
    struct Jobs { const char* value; int read; };
    // Spaces around the number are trimmed, so " 8 " reads as 8.
    for (const Jobs& r : std::vector<Jobs>{{"1", 1}, {"16", 16}, {" 8 ", 8}, {"0", 4}, {"17", 4}, {"x", 4}, {"", 4}}) {
        writeConf(std::string("[down_set]\njobs=") + r.value + "\n");
        EXPECT_EQ(LoadSettings(conf(), "/d/").downjobs, r.read) << r.value;
    }

    struct Format { const char* value; bool cbz; };
    // The value is trimmed and compared without case, and only cbz selects SaveCbz; an empty value
    // means folders.
    for (const Format& f : std::vector<Format>{{"cbz", true}, {" CBZ", true}, {"folder", false}, {"zip", false}, {"", false}}) {
        writeConf(std::string("[down_set]\nformat=") + f.value + "\n");
        EXPECT_EQ(LoadSettings(conf(), "/d/").SaveCbz, f.cbz) << f.value;
    }
}

TEST_F(SettingsStore, SavingNormalisesPortAndRetryCount)
{
    struct Row { const char* port; const char* savedPort; const char* retries; const char* savedRetries; };
    const std::vector<Row> rows = {
        {" 0081 ", "81", "3", "5"},
        {"abc", "8080", "200", "99"},
        {"", "8080", "many", "5"},
        {"8080", "8080", " 12 ", "12"},
    };
    // SaveSettings normalises the Settings it is given, which is checked on s before reloading.
    // For example, " 0081 " becomes "81" and a non-number port becomes "8080".
    for (const auto& row : rows) {
        Settings s;
        s.Proxy_port = row.port;
        s.ErrorMax = row.retries;
        SaveSettings(folder(), s);
        EXPECT_EQ(s.Proxy_port, row.savedPort) << row.port;
        EXPECT_EQ(s.ErrorMax, row.savedRetries) << row.retries;
        Settings read = LoadSettings(conf(), "/d/");
        EXPECT_EQ(read.Proxy_port, row.savedPort) << row.port;
        EXPECT_EQ(read.ErrorMax, row.savedRetries) << row.retries;
    }
}

TEST_F(SettingsStore, SavingCreatesTheDataFolderOneLevelOnly)
{
    Settings s;
    SaveSettings(folder(), s);
    EXPECT_TRUE(std::filesystem::exists(conf()));
    // config/missing does not exist, and SaveSettings creates only the last folder level, so it
    // throws FileError.
    EXPECT_THROW(SaveSettings(config + "/missing/inkreel", s), FileError);
}

TEST_F(SettingsStore, PasswordNeverReachesTheFileAndALegacyOneIsBlanked)
{
    // A legacy upwd comes back through the out-parameter, while Settings.upwd is left blank.
    writeConf("[login_set]\nuid=reader\nupwd=legacyPW1\n");
    std::string legacy;
    Settings s = LoadSettings(conf(), "/d/", &legacy);
    EXPECT_EQ(legacy, "legacyPW1");
    EXPECT_EQ(s.upwd, "");

    s.upwd = "s3cretPW";
    s.aria2_rpc = " http://127.0.0.1:6801/jsonrpc ";
    s.aria2_secret = "rpcT0ken";
    PasswordKeeper keeper(nullptr);
    PasswordKeeper rpcSecrets(nullptr, SecretKind::Aria2Rpc);
    // ApplySettings writes the file without the password or the RPC secret and hands them to their
    // keepers. It also trims aria2_rpc in s itself.
    ApplySettings(s, folder(), keeper, &rpcSecrets);
    std::string bytes = ReadFileBytes(conf());
    EXPECT_EQ(bytes.find("legacyPW1"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("s3cretPW"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("rpcT0ken"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("uid=reader"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("rpc=http://127.0.0.1:6801/jsonrpc\n"), std::string::npos) << bytes;
    EXPECT_EQ(keeper.get("reader"), "s3cretPW");
    // The secret belongs to the address it was given with, trimmed as the file keeps it.
    EXPECT_EQ(s.aria2_rpc, "http://127.0.0.1:6801/jsonrpc");
    EXPECT_EQ(rpcSecrets.get("http://127.0.0.1:6801/jsonrpc"), "rpcT0ken");

    // After the save, the file holds no upwd value, so legacy comes back empty.
    LoadSettings(conf(), "/d/", &legacy);
    EXPECT_EQ(legacy, "");
}

TEST(CleanLogin, ShortLoginsEmptyBoth)
{
    // Both fields are trimmed, and if either is then shorter than four bytes, both are emptied.
    // For example, "reader" with "pw1" fails on the password, and " abc " trims to three bytes.
    struct Row { const char* uid; const char* upwd; const char* uidAfter; const char* upwdAfter; };
    const std::vector<Row> rows = {
        {"abc", "password", "", ""},
        {"reader", "pw1", "", ""},
        {"a", "b", "", ""},
        {"abcd", "wxyz", "abcd", "wxyz"},
        {"  abcd\t", " wxyz ", "abcd", "wxyz"},
        {" abc ", "wxyz", "", ""},
        // four GBK characters are eight bytes; three are six and still too short
        {"\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4", "wxyz", "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4", "wxyz"},
        {"\xD5\xC5\xC8\xFD\xC0\xEE", "wxyz", "", ""},
    };
    for (const auto& row : rows) {
        Settings s;
        s.uid = row.uid;
        s.upwd = row.upwd;
        CleanLogin(s);
        EXPECT_EQ(s.uid, row.uidAfter) << row.uid << " / " << row.upwd;
        EXPECT_EQ(s.upwd, row.upwdAfter) << row.uid << " / " << row.upwd;
    }
}

TEST(ProxyFor, HostAndPortFromTheSettings)
{
    struct Row { bool on; const char* server; const char* port; const char* host; std::optional<int> number; bool error; };
    // With the proxy off, the host is empty and the port is 0. With it on, the server is trimmed
    // and the port parsed; a non-number port keeps the host, leaves no port and sets an error.
    const std::vector<Row> rows = {
        {false, "127.0.0.1", "3128", "", 0, false},
        {true, " 127.0.0.1 ", "3128", "127.0.0.1", 3128, false},
        {true, "proxy.test", "81", "proxy.test", 81, false},
        {true, "proxy.test", "eighty", "proxy.test", std::nullopt, true},
    };
    for (const auto& row : rows) {
        Settings s;
        s.Proxy_set = row.on;
        s.Proxy_server = row.server;
        s.Proxy_port = row.port;
        ProxySetting p = ProxyFor(s);
        EXPECT_EQ(p.host, row.host) << row.server;
        EXPECT_EQ(p.port, row.number) << row.port;
        EXPECT_EQ(!p.error.empty(), row.error) << row.port;
    }
}

TEST_F(SettingsStore, ApplyingSavesTheCleanedLoginAndTurnsTheProxyOff)
{
    Settings s;
    // "ab" is too short, so the login is emptied. The proxy is off, so the host is empty even
    // though a server is set, and the saved file holds an empty uid.
    s.uid = "ab";
    s.upwd = "longpassword";
    s.Proxy_set = false;
    s.Proxy_server = "127.0.0.1";
    PasswordKeeper keeper(nullptr);
    ProxySetting p = ApplySettings(s, folder(), keeper);
    EXPECT_EQ(p.host, "");
    EXPECT_EQ(s.uid, "");
    EXPECT_EQ(s.upwd, "");
    EXPECT_EQ(LoadSettings(conf(), "/d/").uid, "");
}

} // namespace
