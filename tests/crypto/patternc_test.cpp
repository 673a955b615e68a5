// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern tool: stdin filter against OpenSSL, round trips, and the generated table with its file format.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>

#include "crypto/DES.h"
#include "hexbytes.h"
#include "runprogram.h"

using namespace std::string_literals;

namespace {

// Runs the pattern tool at PATTERNC_PATH with the given arguments, feeding input on stdin.
ProgramResult Patternc(std::vector<std::string> args, const std::string& input = "")
{
    args.insert(args.begin(), PATTERNC_PATH);
    return RunProgram(args, input);
}

// With lowest set to 1, keys avoid NUL bytes, while texts using 0 may hold any byte value.
std::string RandomBytes(std::mt19937& random, size_t length, int lowest)
{
    std::uniform_int_distribution<int> byte(lowest, 255);
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<char>(byte(random)));
    return bytes;
}

} // namespace

// The tool's stdout must be the upper-case hex of OpenSSL's DES-ECB output for the same 8-byte key
// and NUL-padded text, plus a newline. Deciphering that output must give the text without its
// trailing NULs.
TEST(Patternc, MatchesOpenSslDesEcbAndRoundTrips)
{
    const std::string openssl = FindOnPath("openssl");
    if (openssl.empty())
        GTEST_SKIP() << "no openssl binary on PATH: the cross-check against OpenSSL's DES-ECB is skipped";

    // A fixed seed makes every run draw the same keys and texts.
    std::mt19937 random(61108);
    TempFolder folder;
    for (int round = 0; round < 8; ++round) {
        // Keys of 1 to 12 bytes (NUL-padded or cut to 8); argv cannot carry NUL bytes.
        const std::string key = RandomBytes(random, std::uniform_int_distribution<size_t>(1, 12)(random), 1);
        std::string text = RandomBytes(random, std::uniform_int_distribution<size_t>(0, 40)(random), 0);
        // Round 0 forces a text ending in NULs, so the loss of those NULs on the way back is
        // always covered.
        if (round == 0)
            text = "ends in NULs\0\0"s;
        SCOPED_TRACE("key " + ToHex(key) + " text " + ToHex(text));

        const ProgramResult stored = Patternc({"--key", key}, text);
        ASSERT_EQ(stored.status, 0) << stored.err;

        std::string padded = text;
        // Pads to the next multiple of 8, adding nothing when already there: 13 bytes get 3 NULs
        // and 16 get none. With -nopad, OpenSSL adds no padding of its own.
        padded.append((8 - padded.size() % 8) % 8, '\0');
        folder.write("plain", padded);
        // The key is NUL-padded and cut to 8 bytes, as the tool treats it. DES sits in OpenSSL's
        // legacy provider, so it is loaded beside the default one.
        const ProgramResult reference = RunProgram(
            {openssl, "enc", "-des-ecb", "-nopad", "-K", ToHex((key + std::string(8, '\0')).substr(0, 8)),
             "-provider", "legacy", "-provider", "default", "-in", (folder.path() / "plain").string(), "-out",
             (folder.path() / "cipher").string()});
        ASSERT_EQ(reference.status, 0) << reference.err;
        EXPECT_EQ(stored.out, ToHex(folder.read("cipher")) + "\n");

        // The enciphered output, trailing newline included, goes back in as stdin.
        const ProgramResult back = Patternc({"--key", key, "--decipher"}, stored.out);
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out, WithoutTrailingNuls(text));
    }
}

// A space inside the hex makes --decipher exit 1 with the hex error, while an unknown option is a
// usage error with exit 2.
TEST(Patternc, FilterFailures)
{
    const ProgramResult notHex = Patternc({"--key", "k", "--decipher"}, "3FA4 0E8A\n");
    EXPECT_EQ(notHex.status, 1);
    EXPECT_NE(notHex.err.find("Error: not a Hex String"), std::string::npos) << notHex.err;

    const ProgramResult usage = Patternc({"--key", "k", "--bogus"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage:"), std::string::npos) << usage.err;
}

class PatterncTable : public ::testing::Test {
protected:
    static constexpr const char* kKey = "KeyText!";

    ProgramResult build(const std::vector<std::string>& contents)
    {
        std::vector<std::string> args = {"--key", kKey, "--table", table()};
        for (size_t i = 0; i < contents.size(); ++i)
            args.push_back(m_folder.write("p" + std::to_string(i + 1) + ".txt", contents[i]).string());
        return Patternc(args);
    }

    std::string table() const { return (m_folder.path() / "table.cpp").string(); }

    // name -> deciphered text, read back from the generated C++ file.
    std::map<std::string, std::string> entries() const
    {
        // Every {"name", "HEX"} pair is pulled from the generated file by regex and deciphered
        // with the same key, so checks compare stored texts rather than hex.
        const std::string generated = m_folder.read("table.cpp");
        std::map<std::string, std::string> found;
        const std::regex entry(R"re(\{"([^"]+)", "([0-9A-F]*)"\})re");
        for (auto it = std::sregex_iterator(generated.begin(), generated.end(), entry); it != std::sregex_iterator();
             ++it)
            found[(*it)[1]] = DecipherHexText((*it)[2].str(), kKey);
        return found;
    }

    TempFolder m_folder;
};

// Each line is "name = pattern". Comments and blank lines are skipped, and names may be indented
// and hold dots, dashes and underscores. One space after "=" is dropped but further spaces stay,
// as does trailing space. LF or CRLF ends a line, a last line needs none, and a leading BOM is
// skipped. The Chinese entry is expected in its GBK bytes.
TEST_F(PatterncTable, EntriesReadVerbatimAndConvertedToGbk)
{
    const std::string first = "# comment line\n"
                              "   # indented comment\n"
                              "\n"
                              "plain.quote = <a href=\"([^\"]+)\">\n"
                              "plain.backslash = \\d+\\s*\\\\\n"
                              "plain.equals = a=b == c\n"
                              "plain.hash = #anchor\n"
                              "plain.chinese = 第(\\d+)话\n"
                              "plain.spaces =  two spaces kept   \n"
                              "tight=x\n"
                              "  indented_name-2 = y\n"
                              "crlf.line = ends\r\n"
                              "last.line = no newline";
    const std::string second = "\xEF\xBB\xBF" "bom.first = z\n";
    const ProgramResult result = build({first, second});
    ASSERT_EQ(result.status, 0) << result.err;

    const std::map<std::string, std::string> expected = {
        {"plain.quote", "<a href=\"([^\"]+)\">"},
        {"plain.backslash", "\\d+\\s*\\\\"},
        {"plain.equals", "a=b == c"},
        {"plain.hash", "#anchor"},
        {"plain.chinese", "\xB5\xDA(\\d+)\xBB\xB0"},
        {"plain.spaces", " two spaces kept   "},
        {"tight", "x"},
        {"indented_name-2", "y"},
        {"crlf.line", "ends"},
        {"last.line", "no newline"},
        {"bom.first", "z"},
    };
    EXPECT_EQ(entries(), expected);
}

// Each bad input must exit 1 with an error naming file and line and must leave the existing
// table.cpp untouched. Duplicate names are caught across files and reported at the later one.
TEST_F(PatterncTable, FaultsNameFileAndLineAndKeepTheOldTable)
{
    const struct {
        std::vector<std::string> files;
        std::string message;
    } cases[] = {
        {{"no equals sign"}, "p1.txt:1: expected \"name = pattern\""},
        {{"# c\n\nbad name! = x\n"}, "p1.txt:3: pattern name \"bad name!\""},
        {{" = x"}, "p1.txt:1: missing pattern name"},
        {{"a.b =\n"}, "p1.txt:1: empty pattern \"a.b\""},
        {{"a.b = \xFF\xFE\n"}, "p1.txt:1: pattern is not valid UTF-8"},
        {{"a.b = \xF0\x9F\x98\x80\n"}, "p1.txt:1: pattern is not valid UTF-8 or holds a character GBK lacks"},
        {{"x = 1\nx = 2\n"}, "p1.txt:2: duplicate pattern name \"x\" (first at "},
        {{"x = 1\n", "# other\nx = 2\n"}, "p2.txt:2: duplicate pattern name \"x\" (first at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Writing a placeholder table first lets the test see whether a failed run rewrote it.
        m_folder.write("table.cpp", "old table");
        const ProgramResult result = build(c.files);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(m_folder.read("table.cpp"), "old table");
    }
}

// An empty table and one whose pattern holds a quote and a trailing backslash must both compile
// cleanly under strict warnings. entries() must then find 0 and 2 entries.
TEST_F(PatterncTable, GeneratedTablesCompile)
{
    const std::string compiler = FindOnPath("c++");
    if (compiler.empty())
        GTEST_SKIP() << "no c++ compiler on PATH to check the generated tables with";

    for (const std::vector<std::string>& files :
         {std::vector<std::string>{}, std::vector<std::string>{"one = 1\ntwo = \"2\"\\\n"}}) {
        const ProgramResult result = build(files);
        ASSERT_EQ(result.status, 0) << result.err;
        const ProgramResult compiled =
            RunProgram({compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-pedantic-errors", "-Werror",
                        "-I", INKREEL_SOURCE_DIR "/src", table()});
        EXPECT_EQ(compiled.status, 0) << compiled.err;
        EXPECT_EQ(entries().size(), files.empty() ? 0u : 2u);
    }
}
