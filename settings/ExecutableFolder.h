#pragma once
#include <string>

namespace settings {

// The folder of the running executable, with a trailing "\".
std::string ExecutableFolder();

// The folder with a trailing "\" (unchanged when it has one).
std::string WithTrailingDelimiter(const std::string& folder);

} // namespace settings
