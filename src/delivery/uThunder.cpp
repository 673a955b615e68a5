// SPDX-License-Identifier: GPL-3.0-or-later
// Thunder hand-off: one task per link between a cancel and a commit.
#include "delivery/uThunder.h"

#include "text/codepage.h"
#include "text/gbksearch.h"

// Example: "vol1\0001.jpg" gives "0001", and "a:b.c.png" gives "b.c"; a name with no dot after its
// folder part comes back whole.
std::string Thunder::TaskComment(const std::string& name)
{
    const size_t folderEnd = GbkFindLastOf(name, "\\:");
    std::string file = folderEnd == kGbkNotFound ? name : name.substr(folderEnd + 1);
    // The extension is looked for only after the folder part is cut off, so a dot in a folder name
    // is never taken for it.
    const size_t dot = GbkFindLast(file, ".");
    if (dot != kGbkNotFound)
        file.erase(dot);
    return file;
}

bool Thunder::AddTasks(const ChapterRecords& chapters, const AutomationRegistry& registry)
{
    using V = AutomationValue;
    try {
        AutomationObject thunder("ThunderAgent.Agent.1", registry);
        // The batch opens with CancelTasks, so tasks an earlier, unfinished hand-off left queued
        // are not committed together with these.
        thunder.call("CancelTasks");
        for (const ChapterRecord& chapter : chapters) {
            // Referer and cookie are the same for every link of a chapter, so each is converted
            // once per chapter.
            const std::string refererText = codepage::GbkToUtf8(chapter.referer);
            const std::string cookieText = codepage::GbkToUtf8(chapter.cookie);
            for (size_t i = 0; i < chapter.links.size(); ++i) {
                // at() throws std::out_of_range when a chapter has fewer file names than links;
                // the catch below turns that into false like a failing call.
                const std::string& name = chapter.fileNames.at(i);
                thunder.call("AddTask4", {V::byValue(codepage::GbkToUtf8(chapter.links[i])),
                                          V::byValue(codepage::GbkToUtf8(name)),
                                          V::byValue(""),
                                          V::byValue(codepage::GbkToUtf8(TaskComment(name))),
                                          V::byReference(refererText),
                                          V::int32(-1),
                                          V::int32(1),
                                          V::int32(-1),
                                          V::byReference(cookieText)});
            }
        }
        thunder.call("CommitTasks2", {V::int32(1)});
        thunder.call("CancelTasks");
        return true;
    } catch (const std::exception&) {
        // Thunder missing or refusing: the caller reports the hand-off as failed.
        return false;
    }
}
