// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the INI file reader and writer: lookup rules, read limits, line order, encodings, safe replace.
#include "text/errors.h"
#include "platform/inifile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// "设置" and "中文" in both encodings.
const std::string kGbkSettings = "\xC9\xE8\xD6\xC3";
const std::string kUtf8Settings = "\xE8\xAE\xBE\xE7\xBD\xAE";
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4";
const std::string kUtf8Chinese = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kGbkZhong = "\xD6\xD0";
const std::string kUtf8Zhong = "\xE4\xB8\xAD";

std::string repeat(const std::string& text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

class IniFileTest : public ::testing::Test {
protected:
    std::string path() const { return m_dir + "/test.ini"; }
    void put(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    std::string get() const { return ReadFileBytes(path()); }
    // Runs `write` with files limited to 4096 bytes, so a larger write fails half-way.
    static void underSmallFileLimit(const std::function<void()>& write)
    {
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        write();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    }

    // Tells a file replaced by a rename from one left as it was.
    ino_t inode() const
    {
        struct stat info {};
        EXPECT_EQ(stat(path().c_str(), &info), 0);
        return info.st_ino;
    }
    std::set<std::string> folderContent() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder m_folder;
    const std::string m_dir = m_folder.path().string();
};

TEST_F(IniFileTest, LooksUpKeysAsTheClassicRoutineDoes)
{
    struct Row {
        std::string file, section, key, expected;
    };
    const Row rows[] = {
        {"[Main]\nSave_Patch=x\n", "main", "SAVE_PATCH", "x"},
        {"[Main]\r\nkey=crlf\r\n", "Main", "key", "crlf"},
        {"\xEF\xBB\xBF[Main]\nkey=bom\n", "Main", "key", "bom"},
        {"[ Main ]\n  key  =\t value one \t\n", "Main", " key ", "value one"},
        {"[Main]\nkey=\"  quoted  \"\n", "Main", "key", "  quoted  "},
        {"[Main]\nkey='single'\n", "Main", "key", "single"},
        {"[Main]\nkey=\"a\"b\"\n", "Main", "key", "a\"b"},
        {"[Main]\nkey=\"open\n", "Main", "key", "\"open"},
        {"[Main]\nkey=a=b\n", "Main", "key", "a=b"},
        {"[Main]\nkey=\n", "Main", "key", ""},
        {"[Main]\nkey=first\nKEY=second\n", "Main", "key", "first"},
        {"[Main]\nkey=1\n[main]\nkey=2\n", "MAIN", "key", "1"},
        {"[Main] ; note\nkey=v\n", "Main", "key", "v"},
        {"key=top\n[Main]\n", "Main", "key", "FB"},
        {"[Main]\n;key=comment\nkey\n", "Main", "key", "FB"},
        {"[Main]\n[Other]\nkey=other\n", "Main", "key", "FB"},
        {"[Main\nkey=v\n", "Main", "key", "FB"},
        // GBK names: a trail byte 0x41 is not the letter "A", so these two names differ.
        {"[\x81\x41]\nkey=v\n", "\x81\x41", "key", "v"},
        {"[\x81\x41]\nkey=v\n", "\x81\x61", "key", "FB"},
    };
    for (const Row& row : rows) {
        put(row.file);
        EXPECT_EQ(IniFile(path()).readString(row.section, row.key, "FB"), row.expected) << row.file;
    }
}

TEST_F(IniFileTest, CutsValuesAt2047BytesOfGbk)
{
    struct Row {
        std::string stored;  // UTF-8 in the file
        std::string expected; // GBK read back
    };
    const Row rows[] = {
        {std::string(3000, 'a'), std::string(2047, 'a')},
        {std::string(2047, 'a'), std::string(2047, 'a')},
        {"a" + repeat(kUtf8Zhong, 1100), "a" + repeat(kGbkZhong, 1023)},
        // The 1024th character would need bytes 2047 and 2048: it is dropped, not split.
        {repeat(kUtf8Zhong, 1100), repeat(kGbkZhong, 1023)},
    };
    for (const Row& row : rows) {
        put("[Main]\nkey=" + row.stored + "\n");
        EXPECT_EQ(IniFile(path()).readString("Main", "key"), row.expected) << row.stored.size();
    }
}

TEST_F(IniFileTest, CutsSectionListAt16384Bytes)
{
    // 163 names of 99 bytes take 163 * 100 bytes with their zeros; with the final zero byte,
    // 83 bytes remain for one more name and its zero.
    std::string body;
    std::vector<std::string> first;
    for (int i = 0; i < 163; ++i) {
        char name[100];
        std::snprintf(name, sizeof name, "s%098d", i);
        first.push_back(name);
        body += "[" + first.back() + "]\nk=v\n";
    }
    struct Row {
        std::string lastInFile;  // UTF-8
        std::string lastListed;  // GBK; empty when the name is dropped
    };
    const Row rows[] = {
        {std::string(82, 'x'), std::string(82, 'x')},
        {std::string(83, 'x'), ""},
        // Counted in GBK bytes (82), not in the file's UTF-8 bytes (123).
        {repeat(kUtf8Zhong, 41), repeat(kGbkZhong, 41)},
        {repeat(kUtf8Zhong, 42), ""},
    };
    for (const Row& row : rows) {
        put(body + "[" + row.lastInFile + "]\nk=v\n[z]\nk=v\n");
        std::vector<std::string> expected = first;
        if (!row.lastListed.empty())
            expected.push_back(row.lastListed);
        EXPECT_EQ(IniFile(path()).sectionNames(), expected) << row.lastInFile.size();
    }

    put("[A]\n[]\nk=v\n[b]\n[a]\n");
    EXPECT_EQ(IniFile(path()).sectionNames(), (std::vector<std::string>{"A", "b"}));
}

TEST_F(IniFileTest, KeepsOrderAndForeignLines)
{
    put("; settings\n[Main]\na=1\n; about B\n\n[B]\nb=1\n");
    IniFile ini(path());
    ini.writeString("Main", "c", "3");
    ini.writeString("MAIN", "A", "2");
    ini.writeString("New", "k", "v");
    ini.writeString("b", "b2", "x");
    ini.writeString("New", "k", "w");
    EXPECT_EQ(get(), "; settings\n[Main]\na=2\nc=3\n; about B\n\n[B]\nb=1\nb2=x\n[New]\nk=w\n");
    EXPECT_EQ(ini.keyNames("main"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Main", "B", "New"}));

    // A text from a web page cannot add sections or keys.
    ini.writeString("New", "title", "x\r\n[Evil]\ny=1");
    EXPECT_EQ(ini.readString("New", "title"), "x  [Evil] y=1");
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Main", "B", "New"}));
}

TEST_F(IniFileTest, BatchWritesInOrderWithOneReplacementOrNone)
{
    put("; settings\n[Main]\na=1\n; about B\n\n[B]\nb=1\n");
    IniFile ini(path());
    const IniContents before = ini.read();
    const ino_t original = inode();
    const std::vector<IniEntry> entries = {
        {"Main", "c", "3"}, {"MAIN", "A", "2"}, {"New", "k", "v"}, {"b", "b2", "x"}, {"New", "k", "w"}};
    ini.writeStrings(entries);
    EXPECT_EQ(get(), "; settings\n[Main]\na=2\nc=3\n; about B\n\n[B]\nb=1\nb2=x\n[New]\nk=w\n");
    const ino_t replaced = inode();
    EXPECT_NE(replaced, original) << "written through a temporary file and a rename";
    ini.writeStrings(entries);
    EXPECT_EQ(inode(), replaced) << "nothing changed, so the file stays as it is";
    // What was read before stays as it was read.
    EXPECT_EQ(before.readString("Main", "a"), "1");
    EXPECT_TRUE(before.keyNames("New").empty());

    // A batch that cannot be written leaves every key as it was, not only the failing one.
    underSmallFileLimit(
        [&] { EXPECT_THROW(ini.writeStrings({{"Main", "c", "4"}, {"Main", "big", std::string(10000, 'x')}}), FileError); });
    EXPECT_EQ(ini.readString("Main", "c"), "3");
}

TEST_F(IniFileTest, EraseRemovesTheSectionWithAllItsLines)
{
    put("[A]\na=1\n; comment of A\n[B]\nb=1\n[a]\na=2\n");
    IniFile ini(path());
    ini.eraseSection("a");
    EXPECT_EQ(get(), "[B]\nb=1\n");
    ini.eraseSection("absent");
    EXPECT_EQ(get(), "[B]\nb=1\n");

    IniFile nowhere(m_dir + "/data/test.ini");
    EXPECT_NO_THROW(nowhere.eraseSection("B"));
    EXPECT_FALSE(fs::exists(m_dir + "/data"));
}

TEST_F(IniFileTest, ListedNamesFindTheirSectionsAndKeys)
{
    struct Row {
        std::string file;
        std::vector<std::string> listed; // GBK
        std::string eraseFirst;          // bytes of the file left after erasing the first listed name
    };
    const std::string emoji = "\xF0\x9F\x98\x80";
    const Row rows[] = {
        // Characters GBK lacks list as "?"; two names that differ only there are one name to the program.
        {"[" + emoji + "]\nk=1\n[x]\nk=2\n[\xF0\x9F\x8E\x89]\nk=3\n", {"?", "x"}, "[x]\nk=2\n"},
        // Line breaks list as the blanks a write puts in their place.
        {"[a\rb]\n k\r2 =1\n[A B]\nk=2\n", {"a b"}, ""},
        // A trail byte that looks like a letter keeps its case.
        {"[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=2\r\n", {"\x81\x41", "\x81\x61"},
         "[\xE4\xB9\xA4]\nk=2\n"},
        {"[\xFF]\r\nk=1\r\n", {"?"}, ""},
    };
    for (const Row& row : rows) {
        put(row.file);
        IniFile ini(path());
        ASSERT_EQ(ini.sectionNames(), row.listed) << row.file;
        for (const std::string& name : row.listed) {
            const std::vector<std::string> keys = ini.keyNames(name);
            ASSERT_FALSE(keys.empty()) << row.file;
            EXPECT_NE(ini.readString(name, keys.front(), "FB"), "FB") << row.file;
        }
        ini.eraseSection(row.listed.front());
        EXPECT_EQ(get(), row.eraseFirst) << row.file;
    }
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString("Main", "key", "FB"), "FB");
    EXPECT_TRUE(ini.sectionNames().empty());
    EXPECT_TRUE(ini.keyNames("Main").empty());
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(IniFileTest, ReadsGbkAndUtf8FilesAndWritesUtf8)
{
    put("[" + kUtf8Settings + "]\nname=" + kUtf8Chinese + "\n");
    EXPECT_EQ(IniFile(path()).readString(kGbkSettings, "name"), kGbkChinese);

    put("[" + kGbkSettings + "]\r\nname=" + kGbkChinese + "\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(kGbkSettings, "name"), kGbkChinese);
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{kGbkSettings});

    ini.writeString(kGbkSettings, "more", kGbkChinese);
    EXPECT_EQ(get(), "[" + kUtf8Settings + "]\nname=" + kUtf8Chinese + "\nmore=" + kUtf8Chinese + "\n");
}

TEST_F(IniFileTest, ReplacesTheFileWholeOrNotAtAll)
{
    IniFile ini(path());
    ini.writeString("Main", "key", "old");
    ini.writeString("Main", "other", "1");
    EXPECT_EQ(get(), "[Main]\nkey=old\nother=1\n");
    EXPECT_EQ(folderContent(), std::set<std::string>{"test.ini"});

    // A write that fails half-way (here at the file-size limit) leaves the old file alone.
    underSmallFileLimit([&] { EXPECT_THROW(ini.writeString("Main", "key", std::string(10000, 'x')), FileError); });
    EXPECT_EQ(get(), "[Main]\nkey=old\nother=1\n");
    EXPECT_EQ(folderContent(), std::set<std::string>{"test.ini"});
}

TEST_F(IniFileTest, FailureNamesThePathAndCreatesNoFolder)
{
    fs::create_directory(path());
    const std::string rows[] = {path(), m_dir + "/data/test.ini"};
    for (const std::string& target : rows) {
        try {
            IniFile(target).writeString("Main", "key", "v");
            ADD_FAILURE() << "no error for " << target;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_FALSE(fs::exists(m_dir + "/data"));
    EXPECT_EQ(folderContent(), std::set<std::string>{"test.ini"});
}

} // namespace
