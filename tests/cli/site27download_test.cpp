// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download of a site whose pictures want the cookies of their chapter's script file
// and whose picture server comes from the relay: the chapter's pictures stored byte for byte.
#include "clitesting.h"
#include "platform/httpclient.h"

using namespace clitesting;

namespace {

using CliSite27DownloadTest = CliTest;

} // namespace

TEST_F(CliSite27DownloadTest, NewestChapterStoredByteForByteWithItsCookie)
{
    const std::string out = home() + "/out";
    const CliResult result = cli({"download", "http://www.comic27.test/comic/2204/", "--chapters", "1", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string folder = "down/青空之翼/青空之翼_第12话/";
    ASSERT_EQ(FilesBelow(out), (std::vector<std::string>{folder + "青空之翼_第12话_0001.jpg", folder + "青空之翼_第12话_0002.jpg",
                                                         folder + "青空之翼_第12话_0003.jpg"}));

    // The chapter's pictures, asked with its cookie; without it they are refused.
    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    client.setCustomHeaders({"Cookie: pic27=2204_12;"});
    for (int n = 1; n <= 3; ++n) {
        std::string picture;
        ASSERT_NO_THROW(client.get("http://img.comic27.test/pics/2204/12/00" + std::to_string(n) + ".jpg", picture));
        EXPECT_EQ(ReadFileBytes(out + "/" + folder + "青空之翼_第12话_000" + std::to_string(n) + ".jpg"), picture) << n;
    }
    client.setCustomHeaders({});
    std::string refused;
    EXPECT_THROW(client.get("http://img.comic27.test/pics/2204/12/001.jpg", refused), HttpError);
}
