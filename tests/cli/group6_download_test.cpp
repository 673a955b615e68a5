// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download on a site whose servers and chapter host come from the relay: the newest
// chapter's pictures stored byte for byte.
#include "clitesting.h"
#include "platform/httpclient.h"

using namespace clitesting;

using CliGroup6Test = CliTest;

TEST_F(CliGroup6Test, NewestChapterOfARelaySiteStoredByteForByte)
{
    const std::string out = home() + "/out";
    const CliResult result = cli({"download", "http://www.comic22.test/manhua/5124/", "--chapters", "1", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    // 第10回: server 2, five pictures on pages 1, 3 and 5.
    const std::string folder = "down/铁甲战记/铁甲战记_第10回/";
    std::vector<std::string> expected;
    for (int page = 1; page <= 5; ++page)
        expected.push_back(folder + "铁甲战记_第10回_000" + std::to_string(page) + ".jpg");
    ASSERT_EQ(FilesBelow(out), expected);

    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    for (int page = 1; page <= 5; ++page) {
        std::string served;
        client.get("http://img2.comic22.test/5124/10/00" + std::to_string(page) + ".jpg", served);
        EXPECT_GT(served.size(), 5000u);
        EXPECT_EQ(ReadFileBytes(out + "/" + expected[static_cast<size_t>(page - 1)]), served) << page;
    }
}
