#pragma once
// Whole-file reads and writes for the INI back end.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/FilePort.h"

namespace settings {

// No settings file is this large; a 32-bit process could not even hold some
// that are larger.
constexpr std::uint64_t kLargestSettingsFile = 64ull << 20;

// The bytes of an existing file; raises the OS error when it cannot be read,
// and an error when it is larger than kLargestSettingsFile.
std::string ReadFileContents(const std::wstring& path);

// SaveFileContents, by default on the real file system. The narrow form takes
// a path in the ANSI code page.
void ReplaceFileContents(const std::wstring& path, std::string_view data, FilePort& files = SystemFilePort());
void ReplaceFileContents(const std::string& path, std::string_view data, FilePort& files = SystemFilePort());

} // namespace settings
