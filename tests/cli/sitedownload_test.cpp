// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli downloads a sample comic's newest chapter byte for byte, for sites whose chapters
// the other command-line tests do not cover.
#include "clitesting.h"
#include "platform/httpclient.h"

#include <cstdio>
#include <filesystem>

using namespace clitesting;

namespace {

using CliSiteDownloadTest = CliTest;

// `prefix` + 1 ... `count`, each with at least `digits` digits, + `suffix`.
std::vector<std::string> Numbered(const std::string& prefix, int count, int digits, const std::string& suffix)
{
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", digits, n);
        names.push_back(prefix + number + suffix);
    }
    return names;
}

} // namespace

// Every file holds the picture the server answers for its link, asked with the cookie the
// pictures want (without it they are refused).
TEST_F(CliSiteDownloadTest, NewestChapterIsStoredByteForByte)
{
    struct Row {
        const char* example;
        std::vector<std::string> files; // below --out, UTF-8, in page order
        std::vector<std::string> links; // the pictures they hold
        std::string cookie;             // the pictures' cookie ("" for none)
    };
    const Row rows[] = {
        // Servers and chapter host from the relay: 第10回 on server 2, five pictures on pages 1, 3 and 5.
        {"http://www.comic22.test/manhua/5124/", Numbered("down/铁甲战记/铁甲战记_第10回/铁甲战记_第10回_", 5, 4, ".jpg"),
         Numbered("http://img2.comic22.test/5124/10/", 5, 3, ".jpg"), ""},
        // The picture server from the relay; the pictures want the cookies of their chapter's script file.
        {"http://www.comic27.test/comic/2204/", Numbered("down/青空之翼/青空之翼_第12话/青空之翼_第12话_", 3, 4, ".jpg"),
         Numbered("http://img.comic27.test/pics/2204/12/", 3, 3, ".jpg"), "pic27=2204_12;"},
        // A chapter page on another host than the index, its picture list split at "|".
        {"http://www.comic31.test/comic/3128/", Numbered("down/海賊之心/海賊之心_第11话/海賊之心_第11话_", 4, 4, ".jpg"),
         Numbered("http://img.comic31.test/Images/3128/11/", 4, 3, ".jpg"), ""},
        {"http://www.comic33.test/comic/18/", Numbered("down/星河战记/星河战记_第12话/星河战记_第12话_", 3, 4, ".jpg"),
         Numbered("http://www.comic33.test/files/cartoon/page/0/85/vol_12/", 3, 1, ".pic"), ""},
        {"http://www.comic34.test/manhua/442/", Numbered("down/魔法学园/魔法学园_第11话/魔法学园_第11话_", 4, 4, ".jpg"),
         Numbered("http://pic.comic34.test/442/11/", 4, 3, ".jpg"), ""},
        // A gallery: its one chapter is the gallery.
        {"http://www.comic35.test/book/7710/", Numbered("down/天极图库/秋日 红叶/秋日 红叶_", 12, 4, ".jpg"),
         Numbered("http://pic.comic35.test/pics/7710/", 12, 2, ".jpg"), ""},
    };
    HttpClient client;
    client.setProxy("127.0.0.1", sampleWeb().port());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.example);
        const std::string out = home() + "/out";
        std::filesystem::remove_all(out);
        const CliResult result = cli({"download", row.example, "--chapters", "1", "--out", out});
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(FilesBelow(out), row.files);

        client.setCustomHeaders(row.cookie.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Cookie: " + row.cookie});
        for (size_t k = 0; k < row.files.size(); ++k) {
            std::string served;
            ASSERT_NO_THROW(client.get(row.links[k], served)) << row.links[k];
            EXPECT_GT(served.size(), 5000u) << row.links[k];
            EXPECT_EQ(ReadFileBytes(out + "/" + row.files[k]), served) << row.files[k];
        }
        if (!row.cookie.empty()) {
            client.setCustomHeaders({});
            std::string refused;
            EXPECT_THROW(client.get(row.links.front(), refused), HttpError);
        }
    }
}
