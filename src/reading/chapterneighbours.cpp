// SPDX-License-Identifier: GPL-3.0-or-later
// NeighbourChapter: the comic folder's chapters in name order, a folder checked for pictures only
// when the walk reaches it, so turning a page in a long comic does not open every chapter.
#include "reading/chapterneighbours.h"

#include "reading/chapterpages.h"
#include "reading/folderpages.h"
#include "reading/pagefiles.h"
#include "text/asciicase.h"

#include <dirent.h>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

// One chapter by its name without ".cbz": its archive and folder, either possibly missing.
struct Chapter {
    std::string archive;
    std::string folder;
};

using Chapters = std::map<std::string, Chapter, decltype(&NameBefore)>;

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutExtension(const std::string& archiveName)
{
    return archiveName.substr(0, archiveName.size() - 4);
}

// Every folder and archive in `folder` that may be a chapter; empty when it cannot be listed.
Chapters Candidates(const std::string& folder, const std::string& prefix)
{
    Chapters chapters(&NameBefore);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return chapters;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name.front() == '.' || ::stat((prefix + name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            chapters[name].folder = name;
        } else if (S_ISREG(info.st_mode) && IsArchiveName(name)) {
            std::string& archive = chapters[WithoutExtension(name)].archive;
            // "x.cbz" is what the downloader writes; a "x.zip" beside it is the same chapter.
            if (archive.empty() || EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".cbz"))
                archive = name;
        }
    }
    return chapters;
}

// The file name the chapter is read from, or "" when it is no chapter (a folder without pictures).
std::string Readable(const Chapter& chapter, const std::string& prefix)
{
    if (!chapter.archive.empty())
        return chapter.archive;
    return FolderHoldsPicture(prefix + chapter.folder) ? chapter.folder : "";
}

} // namespace

std::string NeighbourChapter(const std::string& chapterPath, int step)
{
    std::string path = chapterPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    if (name.empty() || name == "/")
        return "";
    const std::string key = IsArchiveName(name) && !IsFolder(path) ? WithoutExtension(name) : name;

    const Chapters chapters = Candidates(prefix.empty() ? "." : prefix, prefix);
    // The chapter itself need not be listed (a folder emptied since): the walk starts where it
    // would stand.
    if (step > 0) {
        for (auto it = chapters.upper_bound(key); it != chapters.end(); ++it) {
            const std::string found = Readable(it->second, prefix);
            if (!found.empty() && --step == 0)
                return prefix + found;
        }
    } else if (step < 0) {
        for (auto it = chapters.lower_bound(key); it != chapters.begin();) {
            const std::string found = Readable((--it)->second, prefix);
            if (!found.empty() && ++step == 0)
                return prefix + found;
        }
    }
    return "";
}
