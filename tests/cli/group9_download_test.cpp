// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download of each site-33-to-35 example's newest chapter, stored byte for byte.
#include "clitesting.h"
#include "platform/httpclient.h"
#include "text/codepage.h"

using namespace clitesting;

namespace {

using CliGroup9Test = CliTest;

// Builds the gallery's twelve picture links in page order, zero-padding the page number to two
// digits: n=3 gives ".../03.jpg" and n=12 gives ".../12.jpg".
std::vector<std::string> Gallery7710()
{
    std::vector<std::string> links;
    for (int n = 1; n <= 12; ++n)
        links.push_back("http://pic.comic35.test/pics/7710/" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".jpg");
    return links;
}

} // namespace

// Each row runs the download for the newest chapter into a fresh out folder. It then checks that
// the stored files match the row's links in count and in order, and that each file holds the bytes
// the server answers.
TEST_F(CliGroup9Test, DownloadStoresTheNewestChapterByteForByte)
{
    struct Row {
        const char* example;
        const char* folder;           // below --out, UTF-8
        std::vector<std::string> links;  // the pictures in page order
    };
    const std::string pic33 = "http://www.comic33.test/files/cartoon/page/0/85/vol_12/";
    const std::string pic34 = "http://pic.comic34.test/442/11/";
    const Row rows[] = {
        {"http://www.comic33.test/comic/18/", "down/星河战记/星河战记_第12话/",
         {pic33 + "1.pic", pic33 + "2.pic", pic33 + "3.pic"}},
        {"http://www.comic34.test/manhua/442/", "down/魔法学园/魔法学园_第11话/",
         {pic34 + "001.jpg", pic34 + "002.jpg", pic34 + "003.jpg", pic34 + "004.jpg"}},
        {"http://www.comic35.test/book/7710/", "down/天极图库/秋日 红叶/", Gallery7710()},
    };
    HttpClient client;
    // The reference bytes are fetched through the sample-site server as proxy.
    client.setProxy("127.0.0.1", sampleWeb().port());
    for (const Row& row : rows) {
        const std::string out = home() + "/out";
        // Clearing out before each row keeps one example's files from being counted for the next.
        std::filesystem::remove_all(out);
        const CliResult result = cli({"download", row.example, "--chapters", "1", "--out", out});
        ASSERT_EQ(result.status, 0) << row.example << "\n" << result.err;
        // Pairing files[k] with links[k] relies on this listing coming back in page order.
        const std::vector<std::string> files = FilesBelow(out);
        ASSERT_EQ(files.size(), row.links.size()) << row.example;
        for (size_t k = 0; k < files.size(); ++k) {
            // Builds a four-digit page number: k=0 gives "0001", and for k=11 the text "00012" is
            // cut to its last four characters, "0012".
            const std::string number = "000" + std::to_string(k + 1);
            EXPECT_TRUE(files[k].starts_with(row.folder)) << files[k];
            EXPECT_TRUE(files[k].ends_with("_" + number.substr(number.size() - 4) + ".jpg")) << files[k];
            std::string served;
            client.get(row.links[k], served);
            EXPECT_EQ(ReadFileBytes(out + "/" + files[k]), served) << files[k];
        }
    }
}
