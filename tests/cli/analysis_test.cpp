// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli end to end against the sample sites: sites, scan, links, list, the exit codes and
// the proxy options.
#include "clitesting.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "support/plainmainview.h"
#include "text/codepage.h"

using namespace clitesting;
using nlohmann::json;

namespace {

using CliAnalysisTest = CliTest;

// The window's analysis of `url`, run in this process on a plain view.
struct CoreRun {
    // Folder for the plain view's data; it lives as long as the run.
    TempFolder data;
    PlainMainView view{data.path().string()};
    // Runs the window's analysis in this process against the sample sites on the chosen line. The
    // view then holds the title, texts and chapter lists that the command line's output is
    // compared with.
    explicit CoreRun(const std::string& url, bool telecom = true)
    {
        view.ctx.useSampleWeb();
        view.ctx.telecom = telecom;
        view.url = url;
        EXPECT_TRUE(RunAnalysis(view)) << url;
    }
    // The link lines of the chapters at these list positions, as the link collection gives them.
    std::vector<std::string> links(const std::vector<int>& positions, bool rename)
    {
        // One false tick per listed chapter, then only the given positions ticked; at() throws on
        // a position past the list.
        view.ticks.assign(view.lst.size(), false);
        for (int i : positions)
            view.ticks.at(static_cast<size_t>(i)) = true;
        view.rename = rename;
        CollectLinks(view);
        std::vector<std::string> lines;
        // The links are GBK and are turned into UTF-8, the form the command line prints.
        for (const std::string& line : view.state().AllLinks)
            lines.push_back(codepage::GbkToUtf8(line));
        return lines;
    }
};

std::string HostOf(const std::string& address)
{
    const std::string rest = address.substr(address.find("://") + 3);
    return rest.substr(0, rest.find('/'));
}

} // namespace

// The JSON rows come in the same order as AllSites(), one per site.
TEST_F(CliAnalysisTest, SitesListEveryRowWithTheHostsItsExampleIsRecognisedBy)
{
    const CliResult result = cli({"sites", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json rows = json::parse(result.out);
    ASSERT_EQ(rows.size(), AllSites().size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SiteRow& site = AllSites()[i];
        const json& row = rows[i];
        EXPECT_EQ(row["code"], site.code);
        EXPECT_EQ(row["example"], site.example);
        // A row counts as having scrapers only when both its list and chapter functions are set.
        EXPECT_EQ(row["scrapers"], site.list != nullptr && site.chapter != nullptr) << site.code;
        // The example's host is one of the hosts, or lies in one of the domains.
        const std::string host = HostOf(site.example);
        bool known = false;
        // A host matches a name exactly, or ends in "." plus the name. For example,
        // book.manhua3.test lies in manhua3.test, but xmanhua3.test does not, because the dot is
        // required.
        for (const std::string name : row["hosts"]) {
            known = known || host == name ||
                    (host.size() > name.size() && host.compare(host.size() - name.size() - 1, std::string::npos, "." + name) == 0);
        }
        EXPECT_TRUE(known) << site.code << " " << host << " " << row["hosts"].dump();
    }
    EXPECT_EQ(rows[3]["hosts"], json({"book.manhua3.test", "www.manhua3.test"}));

    // Plain output prints one line per site.
    const CliResult plain = cli({"sites"});
    EXPECT_EQ(Lines(plain.out).size(), AllSites().size());
}

TEST_F(CliAnalysisTest, ScanPrintsTheWindowsAnalysisNewestFirst)
{
    // The second address has no scheme and is upper case, and it must still be recognised as site
    // 3 with the same analysis.
    for (const char* url : {"http://www.manhua3.test/comic/hero/", "WWW.MANHUA3.TEST/comic/tokyo/"}) {
        CoreRun core(url);
        const CliResult result = cli({"scan", url, "--json"});
        ASSERT_EQ(result.status, 0) << result.err;
        const json scan = json::parse(result.out);
        EXPECT_EQ(scan["code"], 3);
        EXPECT_EQ(scan["title"], codepage::GbkToUtf8(core.view.title()));
        EXPECT_EQ(scan["state"], codepage::GbkToUtf8(core.view.infoText()));
        EXPECT_EQ(scan["update"], codepage::GbkToUtf8(core.view.updateText()));
        const TextList& names = core.view.state().ChapterNames;
        ASSERT_EQ(scan["chapters"].size(), names.size()) << url;
        for (size_t i = 0; i < names.size(); ++i) {
            // Numbers start at 1 with the first chapter listed, which is the newest.
            EXPECT_EQ(scan["chapters"][i]["number"], i + 1);
            EXPECT_EQ(scan["chapters"][i]["name"], codepage::GbkToUtf8(names[i]));
            EXPECT_EQ(scan["chapters"][i]["url"], codepage::GbkToUtf8(core.view.state().ChapterUrls[i]));
        }
    }

    // Plain output prints the number, the name and the address separated by tabs. Number 1 is 第12话
    // and number 12 is 第01话: the 12 chapters are listed newest first.
    const CliResult plain = cli({"scan", kHero});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("title:    Hero Academy\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\n1\t第12话\thttp://www.manhua3.test/manhua/hero/12.html\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\n12\t第01话\thttp://www.manhua3.test/manhua/hero/1.html\n"), std::string::npos) << plain.out;
}

TEST_F(CliAnalysisTest, LinksOfTheChosenChaptersOldestFirstOnEitherLine)
{
    // Each --chapters choice is 1-based, as scan numbers them; positions are the same chapters
    // 0-based, so "1-2,12" becomes 0, 1 and 11. A false telecom stands for the netcom line.
    struct Row {
        std::vector<std::string> options;
        std::vector<int> positions; // chapters as listed by scan, 0-based
        bool telecom;
        bool rename;
    } rows[] = {
        {{"--chapters", "1"}, {0}, true, true},
        {{"--chapters", "1-2,12", "--line", "netcom"}, {0, 1, 11}, false, true},
        {{"--chapters", "all", "--no-rename"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true, false},
        {{"--line", "telecom", "--chapters", "3", "--rename"}, {2}, true, true},
    };
    for (const Row& row : rows) {
        CoreRun core(kHero, row.telecom);
        const std::vector<std::string> expected = core.links(row.positions, row.rename);
        std::vector<std::string> args = {"links", kHero};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const CliResult result = cli(args);
        // options[1] is the chapter choice or the line name, which labels a failing row.
        ASSERT_EQ(result.status, 0) << row.options[1] << result.err;
        EXPECT_EQ(Lines(result.out), expected) << row.options[1];
        ASSERT_FALSE(expected.empty());
        // Renamed link lines contain "?/" and plain ones do not; the first line shows which mode
        // ran.
        EXPECT_EQ(expected.front().find("?/") != std::string::npos, row.rename);
    }
}

// Choices 1-2 are 第12话 and 第11话. The merged list is named after the title and is written in GBK
// with CR LF, and 第11话 comes before 第12话.
TEST_F(CliAnalysisTest, ListWritesMergedOrPerChapterFilesWhereTheWindowDoes)
{
    const CliResult merged = cli({"list", kHero, "--chapters", "1-2"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(Lines(merged.out), std::vector<std::string>{saveFolder() + "Hero Academy.lst"});
    const std::string text = ReadFileBytes(saveFolder() + "Hero Academy.lst");
    EXPECT_NE(text.find(codepage::Utf8ToGbk("_第11话_0001.jpg\r\n")), std::string::npos) << "GBK, CR LF";
    EXPECT_LT(text.find(codepage::Utf8ToGbk("第11话")), text.find(codepage::Utf8ToGbk("第12话"))) << "oldest first";

    // --separate writes one list per chapter under lst/<title>/ and prints each path.
    const CliResult separate = cli({"list", kHero, "--chapters", "1-2", "--separate"});
    ASSERT_EQ(separate.status, 0) << separate.err;
    EXPECT_EQ(Lines(separate.out), (std::vector<std::string>{saveFolder() + "lst/Hero Academy/第11话.lst",
                                                             saveFolder() + "lst/Hero Academy/第12话.lst"}));
    EXPECT_EQ(FilesBelow(saveFolder() + "lst"),
              (std::vector<std::string>{"Hero Academy/第11话.lst", "Hero Academy/第12话.lst"}));
}

TEST_F(CliAnalysisTest, ExitCodesAndMessages)
{
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string err; // part of stderr
    } rows[] = {
        {{"scan", "abc"}, 1, "错误的URL\n"},
        {{"scan", "http://www.unknown-site.test/comic/1/"}, 1, "错误的URL\n"},
        {{"scan", "http://www.manhua3.test/comic/nothing/"}, 1, "网络连接出错\n"},
        {{"links", kHero, "--chapters", "0"}, 2, "Usage: inkreel-cli links URL"},
        {{"download", kHero, "--chapters", "2-1"}, 2, "Usage: inkreel-cli download URL"},
        {{"list", kHero, "--chapters", "13"}, 2, "Usage: inkreel-cli list URL"},    // beyond the 12 listed
        {{"links", kHero}, 2, "no chapter chosen"},                                // autocheck off, no favorite
        {{"scan", kHero, "--bogus"}, 2, "Usage: inkreel-cli scan URL"},
        {{"links", kHero, "--line", "both"}, 2, "Usage: inkreel-cli links URL"},
        {{"scan", kHero, "--proxy", "nowhere"}, 2, "Usage: inkreel-cli scan URL"},
        {{"scan"}, 2, "Usage: inkreel-cli scan URL"},
        {{"download", kHero, "--jobs", "0"}, 2, "--jobs"},
        {{"fetch", "list.lst", "--jobs", "17"}, 2, "--jobs"},
        {{"download", kHero, "--jobs", "many"}, 2, "--jobs"},
        {{}, 2, "Usage: inkreel-cli"},
    };
    for (const Row& row : rows) {
        const CliResult result = cli(row.args);
        // Labels a failing row with its command and last argument.
        const std::string what = row.args.empty() ? "(none)" : row.args[0] + " " + row.args.back();
        EXPECT_EQ(result.status, row.status) << what << "\n" << result.err;
        EXPECT_NE(result.err.find(row.err), std::string::npos) << what << "\n" << result.err;
        // No failure prints anything on standard output.
        EXPECT_TRUE(result.out.empty()) << what << "\n" << result.out;
    }
    // A site that is down.
    sampleWeb().set("down.www.manhua3.test", "1");
    // The "down" key makes the site fail, which gives exit 1 and the network message.
    const CliResult down = cli({"scan", kHero});
    EXPECT_EQ(down.status, 1);
    EXPECT_EQ(down.err, "网络连接出错\n");

    // A bad chapter choice was refused before anything was requested.
    sampleWeb().reset();
    // The bad choice "x" exits 2 with zero requests made, which shows it is refused before
    // anything is fetched.
    EXPECT_EQ(cli({"links", kHero, "--chapters", "x"}).status, 2);
    EXPECT_EQ(sampleWeb().requests("www.manhua3.test"), 0);
}

TEST_F(CliAnalysisTest, ProxyOptionOverridesTheSettingBeforeOrAfterTheCommandWithoutSavingIt)
{
    // The proxy setting off: only the option brings the requests to the sample sites.
    writeConf("[Main]\nsave_patch=" + saveFolder() + "\nautocheckall=1\n[Proxy_set]\non=0\nserver=127.0.0.1\nport=1\n");
    // Kept to prove that no run writes the settings file.
    const std::string conf = ReadFileBytes(confPath());
    const std::string proxy = "127.0.0.1:" + std::to_string(sampleWeb().port());
    // The option is given before the command, after the address, and between the command and the
    // address.
    for (const auto& args : {std::vector<std::string>{"--proxy", proxy, "scan", kHero},
                             std::vector<std::string>{"scan", kHero, "--proxy", proxy},
                             std::vector<std::string>{"links", "--proxy", proxy, kHero, "--chapters", "1"}}) {
        sampleWeb().reset();
        const CliResult result = cli(args);
        EXPECT_EQ(result.status, 0) << args[0] << args[1] << "\n" << result.err;
        // The settings send traffic to port 1 with the proxy off, so any request that reaches the
        // sample site came through the option.
        EXPECT_GT(sampleWeb().requests("www.manhua3.test"), 0);
    }
    // The settings are read, never written; "autocheckall" picks every chapter without --chapters.
    const CliResult all = cli({"links", kHero, "--proxy", proxy, "--no-rename"});
    EXPECT_EQ(all.status, 0) << all.err;
    // Without --chapters, autocheckall picks all 12 chapters.
    EXPECT_EQ(Lines(all.out).size(), CoreRun(kHero).links({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false).size());
    EXPECT_EQ(ReadFileBytes(confPath()), conf);
    // Nothing else, such as a bookmark file, appears in the configuration folder.
    EXPECT_EQ(FilesBelow(configFolder()), std::vector<std::string>{"inkreel.conf"});
}
