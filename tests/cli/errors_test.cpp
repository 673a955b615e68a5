// SPDX-License-Identifier: GPL-3.0-or-later
// What inkreel-cli tells when a collection finds nothing, a page is too large or a list file is
// no list, and that names reach the terminal without their control characters.
#include "clitesting.h"
#include "sites/sites.h"
#include "support/aria2daemon.h"

using namespace clitesting;

namespace {

using CliErrorTest = CliTest;

// Restarts each search one character after the last match, so overlapping matches count: "aa" in
// "aaa" counts 2.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

// Every command that needs picture links must fail the same way: status 1, nothing on stdout, one
// error per chapter and the login hint.
TEST_F(CliErrorTest, ACollectionThatFindsNothingNamesItsChaptersAndTheMissingLogin)
{
    // Site 4 shows its chapter pages' pictures only to a login; the settings give none.
    const std::string comic = FindSite(4).example;
    // The RPC address only has to be well formed. Handoff is expected to fail on the missing
    // links.
    const std::string rpc = "http://127.0.0.1:" + std::to_string(FreeLocalPort()) + "/jsonrpc";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"links"}, {"list"}, {"list", "--separate"}, {"download"}, {"handoff", "--rpc", rpc}}) {
        // The comic and --chapters come first, and the command's own options are appended after
        // them.
        std::vector<std::string> args = {command[0], comic, "--chapters", "1-2"};
        args.insert(args.end(), command.begin() + 1, command.end());
        const CliResult result = cli(args);
        const std::string what = ::testing::PrintToString(command);
        EXPECT_EQ(result.status, 1) << what << "\n" << result.err;
        EXPECT_TRUE(result.out.empty()) << what << "\n" << result.out;
        // Two chapters were asked for, so each gets its own "no picture link" line.
        EXPECT_EQ(Count(result.err, "inkreel-cli: no picture link from chapter "), 2u) << what << "\n" << result.err;
        EXPECT_NE(result.err.find("only after a login, and none is set"), std::string::npos) << what << "\n" << result.err;
    }
    // None of the failing commands creates anything in the save folder.
    EXPECT_TRUE(FilesBelow(saveFolder()).empty());
}

TEST_F(CliErrorTest, APageTooLargeIsSaidToBeSo)
{
    // Each row holds the sample web switch, its kind ("length" or "bomb"), and the command that
    // meets the oversized page.
    struct Row {
        const char* key;
        const char* kind;
        std::vector<std::string> args;
    } rows[] = {
        {"site3.huge", "length", {"scan", kHero}},
        {"site3.huge", "bomb", {"scan", kHero}},
        // A chapter page is not asked again for ever.
        {"site3.hugechapters", "length", {"links", kHero, "--chapters", "1"}},
        {"site3.hugechapters", "bomb", {"download", kHero, "--chapters", "1"}},
    };
    for (const Row& row : rows) {
        // The reset before each row keeps one row's switch from carrying into the next.
        sampleWeb().reset();
        sampleWeb().set(row.key, row.kind);
        const CliResult result = cli(row.args);
        const std::string what = std::string(row.key) + "=" + row.kind;
        EXPECT_EQ(result.status, 1) << what << "\n" << result.err;
        EXPECT_NE(result.err.find("the page is too large"), std::string::npos) << what << "\n" << result.err;
        // The oversized page must be reported as such, and not under this other error text.
        EXPECT_EQ(result.err.find("错误的URL"), std::string::npos) << what << "\n" << result.err;
    }
}

TEST_F(CliErrorTest, AListFileThatCannotBeReadIsSaidWhatIsWrongWithIt)
{
    // A folder carrying a list file's name must be rejected as a folder.
    std::filesystem::create_directories(home() + "/folder.lst");
    const struct Row {
        std::string path;
        const char* why;
    } rows[] = {
        {home() + "/folder.lst", "it is a folder, not a file"},
        {home() + "/missing.lst", "No such file or directory"},
    };
    for (const Row& row : rows) {
        const CliResult result = cli({"fetch", row.path});
        EXPECT_EQ(result.status, 1) << row.path;
        // The whole stderr is matched exactly: the prefix, the path, then the reason. For a
        // missing file the reason is the system's own error text.
        EXPECT_EQ(result.err, "inkreel-cli: Cannot read the list file " + row.path + ": " + row.why + "\n");
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST_F(CliErrorTest, NamesFromAListFileReachTheTerminalWithTheirControlCharactersEscaped)
{
    // A picture name that would set the terminal's title and clear its screen.
    TempFolder lists;
    // The name taken from the link carries ESC and BEL sequences that a terminal would obey.
    const std::string list =
        lists.write("evil.lst", "http://pic.manhua3.test/hero/12/01.jpg?/a\x1b]0;owned\x07\x1b[2Jb.jpg\n").string();
    const CliResult result = cli({"fetch", list, "--out", home() + "/flat"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\x07'), std::string::npos) << result.out;
    // The progress line shows each control byte written out as \x text, e.g. ESC as "\x1b".
    EXPECT_EQ(result.out.rfind("1/1 a\\x1b]0;owned\\x07\\x1b[2Jb.jpg  ", 0), 0u) << result.out;
    // In the file name each control byte becomes "_". ESC, then "]0;owned", then BEL and ESC give
    // "a_]0;owned__[2Jb.jpg".
    EXPECT_EQ(FilesBelow(home() + "/flat"), std::vector<std::string>{"a_]0;owned__[2Jb.jpg"});
}
