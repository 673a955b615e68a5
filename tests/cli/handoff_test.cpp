// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli handoff end to end: a real aria2c fetching chapters of a sample comic through the
// sample-site server, and the ways a hand-off fails.
#include "clitesting.h"
#include "support/aria2daemon.h"

using namespace clitesting;

namespace {

const std::string kComicFolder = "down/Hero Academy/";

// A real aria2c with a secret; the settings name no aria2 it could reach by themselves.
class CliHandoffTest : public CliTest {
protected:
    static constexpr const char* kSecret = "s3cret-rpc";

    void SetUp() override
    {
        CliTest::SetUp();
        m_plainConf = ReadFileBytes(confPath());
        setRpcAddress(closedAddress());
    }

    // Names `address` in the settings' [aria2] section; returns the settings file's text.
    std::string setRpcAddress(const std::string& address)
    {
        writeConf(m_plainConf + "[aria2]\nrpc=" + address + "\n");
        return ReadFileBytes(confPath());
    }

    // A file holding `text`; its path.
    std::string secretFile(const std::string& text) const
    {
        const std::string path = home() + "/rpc-secret";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string closedAddress() { return "http://127.0.0.1:" + std::to_string(FreeLocalPort()) + "/jsonrpc"; }

    // Waits (up to 30 s) until aria2 has written exactly these files below the save folder, its
    // control files gone.
    bool waitForFiles(const std::vector<std::string>& expected) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (FilesBelow(saveFolder()) != expected) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    Aria2Daemon daemon{kSecret};

private:
    std::string m_plainConf;
};

// The pictures of the hero comic's chapters (number, pages: 12 has 3, 11 has 5) where the built-in
// downloader stores them, sorted.
std::vector<std::string> Pictures(const std::vector<std::pair<int, int>>& chapters)
{
    std::vector<std::string> files;
    for (const auto& [chapter, pages] : chapters) {
        const std::string stem = "Hero Academy_第" + std::to_string(chapter) + "话";
        for (int page = 1; page <= pages; ++page)
            files.push_back(kComicFolder + stem + "/" + stem + "_000" + std::to_string(page) + ".jpg");
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST_F(CliHandoffTest, Aria2StoresTheChosenChaptersWhereTheBuiltInDownloaderWould)
{
    const std::string conf = ReadFileBytes(confPath());
    // --rpc wins over the settings' address; only the secret file's first line counts.
    const CliResult result = cli({"handoff", kHero, "--chapters", "1-2", "--rpc", daemon.rpcAddress(),
                                  "--rpc-secret-file", secretFile(std::string(kSecret) + "\nnot the secret\n")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "8 links handed to aria2 at " + daemon.rpcAddress() + "\n");
    ASSERT_TRUE(waitForFiles(Pictures({{11, 5}, {12, 3}}))) << ::testing::PrintToString(FilesBelow(saveFolder()));
    for (const std::string& file : FilesBelow(saveFolder()))
        EXPECT_GT(std::filesystem::file_size(saveFolder() + file), 5000u) << file;
    // aria2's own proxy leads nowhere: every picture came once through the sample-site server.
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 8);
    EXPECT_EQ(ReadFileBytes(confPath()), conf) << "the settings file is never written";

    // Without --rpc the settings' address is used; a secret file without a line end is fine.
    std::filesystem::remove_all(saveFolder() + "down");
    sampleWeb().reset();
    const std::string ownConf = setRpcAddress(" " + daemon.rpcAddress() + " ");
    const CliResult fromSettings = cli({"handoff", kHero, "--chapters", "1", "--rpc-secret-file", secretFile(kSecret)});
    ASSERT_EQ(fromSettings.status, 0) << fromSettings.err;
    ASSERT_TRUE(waitForFiles(Pictures({{12, 3}}))) << ::testing::PrintToString(FilesBelow(saveFolder()));
    EXPECT_EQ(ReadFileBytes(confPath()), ownConf);
    for (const CliResult& run : {result, fromSettings})
        EXPECT_EQ((run.out + run.err).find(kSecret), std::string::npos);
}

TEST_F(CliHandoffTest, AHandOffAria2DoesNotTakeOrABadOptionFails)
{
    const std::string wrong = secretFile("wrong-secret\n");
    const std::string missing = home() + "/no-such-file";
    struct Row {
        std::vector<std::string> options; // after "handoff URL"
        int status;
        const char* message; // begins a line of stderr
        bool analysed;
    } rows[] = {
        {{"--chapters", "1", "--rpc", daemon.rpcAddress(), "--rpc-secret-file", wrong},
         1, "添加到FlashGet失败: aria2 refused the RPC secret (Unauthorized)", true},
        // The settings' address, where nobody listens.
        {{"--chapters", "1", "--rpc-secret-file", wrong}, 1, "添加到FlashGet失败: aria2 does not answer: ", true},
        {{"--chapters", "0", "--rpc", daemon.rpcAddress()}, 2, "Usage: inkreel-cli handoff URL", false},
        {{"--chapters", "1-x", "--rpc", daemon.rpcAddress()}, 2, "Usage: inkreel-cli handoff URL", false},
        {{"--chapters", "13", "--rpc", daemon.rpcAddress()}, 2, "Usage: inkreel-cli handoff URL", true},
        {{"--chapters", "1", "--rpc-secret-file", missing}, 2, "Usage: inkreel-cli handoff URL", false},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        std::vector<std::string> args = {"handoff", kHero};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const CliResult result = cli(args);
        const std::string what = ::testing::PrintToString(row.options);
        EXPECT_EQ(result.status, row.status) << what << "\n" << result.err;
        EXPECT_TRUE(result.out.empty()) << what << "\n" << result.out;
        EXPECT_TRUE(result.err.starts_with(row.message) || result.err.find(std::string("\n") + row.message) != std::string::npos)
            << what << "\n" << result.err;
        EXPECT_EQ(result.err.find("wrong-secret"), std::string::npos) << what;
        EXPECT_EQ(sampleWeb().requests("www.manhua3.test") > 0, row.analysed) << what;
    }
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 0);
    EXPECT_TRUE(FilesBelow(saveFolder()).empty());
}

TEST_F(CliHandoffTest, Aria2SendsEachChapterWithTheCookieItsOwnPagesGave)
{
    // The picture server answers only with the chapter's own cookie (from its fifth page).
    sampleWeb().set("site17.cookies", "1");
    const CliResult result = cli({"handoff", "http://www.comic17a.test/type/1871.html", "--chapters", "9-10", "--rpc",
                                  daemon.rpcAddress(), "--rpc-secret-file", secretFile(kSecret)});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stem = "down/远古传说/远古传说_第";
    EXPECT_TRUE(waitForFiles({stem + "1回/" + "远古传说_第1回_0001.jpg", stem + "1回/" + "远古传说_第1回_0002.jpg",
                              stem + "2回/" + "远古传说_第2回_0001.jpg", stem + "2回/" + "远古传说_第2回_0002.jpg",
                              stem + "2回/" + "远古传说_第2回_0003.jpg"}))
        << ::testing::PrintToString(FilesBelow(saveFolder()));
}
