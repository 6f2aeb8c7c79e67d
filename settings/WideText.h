#pragma once
// Between the program's ANSI texts and the wide paths the file functions take.
#include <string>

namespace settings {

std::wstring WideFromAnsi(const std::string& text);
// Characters outside the ANSI code page become "?": for messages only.
std::string AnsiFromWide(const std::wstring& text);

} // namespace settings
