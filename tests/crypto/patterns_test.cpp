// SPDX-License-Identifier: GPL-3.0-or-later
// Stored patterns by name: the program's table, and the tests' samples added beside it.
#include <gtest/gtest.h>

#include "analysis/patterns.h"
#include "crypto/DES.h"
#include "support/samplepatterns.h"
#include "text/errors.h"

namespace {

const bool kSamples = (UseSamplePatterns(), true);

// The sample file is UTF-8; the program's patterns are GBK ("标题" is B1EA CCE2).
const std::string kSampleTitle = "<h1 class=\"title\">([^<]+)</h1>\\s*<em>\xB1\xEA\xCC\xE2=(\\d+)</em>";

} // namespace

TEST(Patterns, TheProgramCarriesOnlySitePatterns)
{
    ASSERT_FALSE(StoredPatternTable().empty());
    for (const StoredPatternEntry& entry : StoredPatternTable())
        EXPECT_EQ(std::string(entry.name).rfind("site", 0), 0u) << entry.name;
}

TEST(Patterns, SampleLoadsBackAsGbkText)
{
    EXPECT_EQ(LoadPatternText("sample.title", INKREEL_KEY_TEXT), kSampleTitle);
    EXPECT_EQ(LoadPatternText("sample.link", INKREEL_KEY_TEXT), "href='([^']*)'");

    const std::string& stored = StoredPattern("sample.title");
    EXPECT_EQ(stored.size() % 16, 0u);
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << stored;
    EXPECT_EQ(DecipherHexText(stored, INKREEL_KEY_TEXT), kSampleTitle);

    // A wrong key gives a wrong pattern, without an error.
    EXPECT_NE(LoadPatternText("sample.title", "http://another-key.test/"), kSampleTitle);
}

TEST(Patterns, UnknownNameRaisesNamingIt)
{
    for (const char* name : {"sample.nope", "", "sample"}) {
        try {
            LoadPatternText(name, INKREEL_KEY_TEXT);
            ADD_FAILURE() << "no error for \"" << name << "\"";
        } catch (const PatternError& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(name) + "\""), std::string::npos)
                << error.what();
        }
        EXPECT_THROW(StoredPattern(name), PatternError);
    }
}
