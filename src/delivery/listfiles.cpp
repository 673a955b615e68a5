// SPDX-License-Identifier: GPL-3.0-or-later
// List files and the names they are written under.
#include "delivery/listfiles.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "platform/files.h"
#include "text/safename.h"

#include <cstring>

namespace {

constexpr const char* kListSuffix = ".lst";

// A list file's name: cut so that the suffix and the atomic write's temporary suffix still fit.
std::string ListFileName(const std::string& text)
{
    return SafeComponent(text, std::strlen(kListSuffix) + files::kTempSuffixMax) + kListSuffix;
}

} // namespace

std::string LinkLinesText(const TextList& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string MergedListPath(const std::string& saveFolder, const std::string& title)
{
    return saveFolder + ListFileName(title);
}

std::string ChapterListPath(const std::string& saveFolder, const std::string& title, const std::string& chapter)
{
    return saveFolder + "lst/" + SafeComponent(title) + "/" + ListFileName(chapter);
}

void WriteChapterList(const std::string& saveFolder, const std::string& title,
                      const std::string& chapter, const TextList& pageLinks, bool cancelled)
{
    if (cancelled || pageLinks.empty())
        return;
    const std::string lstFolder = saveFolder + "lst";
    const std::string titleFolder = lstFolder + "/" + SafeComponent(title);
    files::MakeFolder(lstFolder);
    files::MakeFolder(titleFolder);
    try {
        files::WriteWholeFile(ChapterListPath(saveFolder, title, chapter), LinkLinesText(pageLinks));
    } catch (const FileError&) {
        // One chapter that cannot be written does not stop the others.
    }
}

void WriteMergedList(const std::string& saveFolder, const std::string& title, const TextList& allLinks)
{
    files::WriteWholeFile(MergedListPath(saveFolder, title), LinkLinesText(allLinks));
}
