// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli downloads a sample comic's newest chapter byte for byte, for sites whose chapters
// the other command-line tests do not cover.
#include "clitesting.h"
#include "platform/httpclient.h"
#include "support/tempfolder.h"

using namespace clitesting;

namespace {

using CliSiteDownloadTest = CliTest;

// What the sample server answers for a picture.
std::string Picture(const std::string& link)
{
    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    std::string body;
    client.get(link, body);
    return body;
}

} // namespace

// Site 31: a chapter page on another host than the index, its picture list split at "|".
TEST_F(CliSiteDownloadTest, Site31ExampleNewestChapterIsStoredByteForByte)
{
    const std::string out = home() + "/out";
    const CliResult result = cli({"download", "http://www.comic31.test/comic/3128/", "--chapters", "1", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string folder = "down/海賊之心/海賊之心_第11话/";
    std::vector<std::string> expected;
    for (int page = 1; page <= 4; ++page)
        expected.push_back(folder + "海賊之心_第11话_000" + std::to_string(page) + ".jpg");
    ASSERT_EQ(FilesBelow(out), expected);
    for (int page = 1; page <= 4; ++page) {
        const std::string stored = ReadFileBytes(out + "/" + expected[static_cast<size_t>(page - 1)]);
        EXPECT_GT(stored.size(), 5000u);
        EXPECT_EQ(stored, Picture("http://img.comic31.test/Images/3128/11/00" + std::to_string(page) + ".jpg")) << page;
    }
}
