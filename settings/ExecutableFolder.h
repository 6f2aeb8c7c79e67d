#pragma once
#include <string>

namespace settings {

// The folder of the running executable, with a trailing "\"; wide, so that a
// folder named outside the ANSI code page is found too.
std::wstring ExecutableFolder();

// The folder with a trailing "\" (unchanged when it has one).
std::wstring WithTrailingDelimiter(const std::wstring& folder);

} // namespace settings
