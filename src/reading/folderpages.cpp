// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter pages from a folder: the regular files with a picture name, read when shown.
#include "reading/folderpages.h"

#include "reading/pagefiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Calls `take` with each picture directly in `folder` until it returns false; errno when the
// folder cannot be listed, else 0.
template <typename Take>
int EachPicture(const std::string& folder, Take take)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return errno;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat info {};
        // stat, not the entry's type: a link to a picture is a page, a folder named "x.jpg" is not.
        if (IsPageName(name) && ::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            !take(name))
            break;
    }
    return 0;
}

} // namespace

std::vector<std::string> PicturesInFolder(const std::string& folder, int& error)
{
    std::vector<std::string> names;
    error = EachPicture(folder, [&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    return names;
}

bool FolderHoldsPicture(const std::string& folder)
{
    bool found = false;
    EachPicture(folder, [&](const std::string&) {
        found = true;
        return false;
    });
    return found;
}

FolderPages::FolderPages(const std::string& folder) : ChapterPages(folder)
{
    int error = 0;
    m_names = PicturesInFolder(folder, error);
    if (error != 0)
        throw ReadError("Cannot open the chapter \"" + folder + "\": " + std::strerror(error));
    if (m_names.empty())
        throw ReadError("Cannot open the chapter \"" + folder + "\": the folder holds no picture");
    std::sort(m_names.begin(), m_names.end(), NameBefore);
}

std::string FolderPages::bytes(size_t page) const
{
    if (page >= m_names.size())
        return "";
    return ReadPageFile(m_path + "/" + m_names[page]);
}
