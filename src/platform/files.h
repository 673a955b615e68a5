// Small file-system operations on GBK paths, converted to UTF-8 at the system call.
#pragma once

#include <string>

namespace files {

bool FolderExists(const std::string& gbkPath);
bool FileExists(const std::string& gbkPath);
// Size of a regular file, -1 when it does not exist.
long long FileSize(const std::string& gbkPath);
// Creates one folder level; an existing folder is fine. Throws FileError naming the path.
void MakeFolder(const std::string& gbkPath);
// Replaces the file whole through a temporary file and a rename, so a crash never leaves half
// a file. Throws FileError naming the path.
void WriteWholeFile(const std::string& gbkPath, const std::string& bytes);

} // namespace files
