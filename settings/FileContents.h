#pragma once
// Whole-file reads and writes for the INI back end.
#include <windows.h>

#include <string>
#include <string_view>

namespace settings {

// The bytes of an existing file; raises the OS error when it cannot be read.
std::string ReadFileContents(const std::string& path);

// Fills an open file with the data; false (last error set) when that fails.
using ContentWriter = bool (*)(HANDLE file, std::string_view data);
bool WriteAllContents(HANDLE file, std::string_view data);

// Replaces the file's contents so that a crash or a full disk never leaves it
// truncated: the data goes to a temporary file beside it, which then replaces
// the original in one move. On failure the temporary file is removed, the
// original is left as it was and the OS error is raised. The writer is only
// replaced by tests.
void ReplaceFileContents(const std::string& path, std::string_view data, ContentWriter writer = &WriteAllContents);

} // namespace settings
