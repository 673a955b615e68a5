// SPDX-License-Identifier: GPL-3.0-or-later
// ComicInfo.xml: valid against the format's schema, fields in place, page texts escaped.
#include "delivery/comicinfo.h"

#include "support/command.h"
#include "support/tempfolder.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

namespace {

// The schema file is found through the INKREEL_SOURCE_DIR macro, so the test reads it from the
// source tree wherever the build runs.
const std::string kSchema = std::string(INKREEL_SOURCE_DIR) + "/tests/delivery/comicinfo-subset.xsd";

// Writes the text to a temporary ComicInfo.xml and runs xmllint against the schema with stderr
// folded into stdout, so `report` carries the validator's messages; only exit status 0 counts as
// valid.
bool ValidAgainstSchema(const std::string& xml, std::string& report)
{
    TempFolder folder;
    const auto file = folder.write("ComicInfo.xml", xml);
    const CommandResult result = RunCommand("xmllint --noout --schema " + ShellQuoted(kSchema) + " " +
                                            ShellQuoted(file.string()) + " 2>&1");
    report = result.output;
    return result.status == 0;
}

TEST(ComicInfoXml, HoldsTheChapterFieldsAndValidates)
{
    ComicInfo info;
    info.series = codepage::Utf8ToGbk("東京淺草物語");
    info.title = codepage::Utf8ToGbk("第3话 億");
    info.number = 3;
    info.count = 12;
    info.web = "http://www.manhua3.test/comic/hero/";
    // Three sizes give PageCount 3 and Page entries numbered 0 to 2, of which the first and last
    // are checked below.
    info.pageSizes = {70001, 5123, 9000};

    const std::string xml = ComicInfoXml(info);
    std::string report;
    EXPECT_TRUE(ValidAgainstSchema(xml, report)) << report << xml;
    // The fields go in as GBK but are looked for as UTF-8 literals, so the output is converted;
    // LanguageISO is expected although `info` never sets it.
    for (const char* expected : {"<Series>東京淺草物語</Series>", "<Title>第3话 億</Title>", "<Number>3</Number>",
                                 "<Count>12</Count>", "<Web>http://www.manhua3.test/comic/hero/</Web>",
                                 "<PageCount>3</PageCount>", "<LanguageISO>zh</LanguageISO>",
                                 "<Page Image=\"0\" ImageSize=\"70001\" />", "<Page Image=\"2\" ImageSize=\"9000\" />"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
}

TEST(ComicInfoXml, PageTextsCannotBreakTheDocument)
{
    ComicInfo info;
    // The control bytes 0x01 and ESC must vanish while the "[31m" after them stays, and "&", "<",
    // ">" become entities.
    info.series = "A & B <i>\x01\x1b[31m";
    info.title = "\"quoted\" 'x' ]]> </Title>";
    info.web = "http://x.test/?a=1&b=2";
    info.number = 1;
    info.count = 1;

    const std::string xml = ComicInfoXml(info);
    std::string report;
    EXPECT_TRUE(ValidAgainstSchema(xml, report)) << report << xml;
    EXPECT_NE(xml.find("<Series>A &amp; B &lt;i&gt;[31m</Series>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Web>http://x.test/?a=1&amp;b=2</Web>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find('\x01'), std::string::npos);
    EXPECT_EQ(xml.find('\x1b'), std::string::npos);
}

} // namespace
