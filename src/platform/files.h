// SPDX-License-Identifier: GPL-3.0-or-later
// Small file-system operations. Paths are native (UTF-8) unless a function says GBK: the GBK
// ones take paths built from the program's texts and convert them at the system call.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// The most bytes ReplaceFile adds to a file's name for its temporary file (".tmp", the process
// id, "-" and a counter). A name made from a page text is cut to 255 bytes less this, so that its
// temporary file can be created too.
inline constexpr size_t kTempSuffixMax = 25;

// The native (UTF-8) form of a path built from the program's texts.
std::string NativePath(const std::string& gbkPath);

bool FolderExists(const std::string& gbkPath);
bool FileExists(const std::string& gbkPath);
// Size of a regular file, -1 when it does not exist.
long long FileSize(const std::string& gbkPath);
// Creates one folder level; an existing folder is fine. Throws FileError naming the path.
void MakeFolder(const std::string& gbkPath);
// Removes a file; one that is not there is fine. Throws FileError naming the path.
void RemoveFile(const std::string& gbkPath);
// Removes a folder if it is empty; false when it is still there (not empty, or not removable).
bool RemoveEmptyFolder(const std::string& gbkPath);
// Replaces the file whole (see ReplaceFile). Throws FileError naming the path.
void WriteWholeFile(const std::string& gbkPath, const std::string& bytes);

// Writes a temporary file beside the target and renames it over the target, so a crash leaves
// either the old file or the new one; a replaced file keeps its permissions. The folder is never
// created here. Temporary files of this target left by writers that died are removed first; those
// of writers still running are left alone. Throws FileError naming the path.
void ReplaceFile(const std::string& nativePath, const std::string& bytes);
// ReplaceFile for a secret: the file is readable and writable by its owner only (0600) from the
// moment it exists, whatever the old file's permissions were.
void ReplacePrivateFile(const std::string& nativePath, const std::string& bytes);
// "<action> "<path>": <system error>", the path shown in the program's text form.
std::string ErrorMessage(const char* action, const std::string& nativePath, int err);

} // namespace files
