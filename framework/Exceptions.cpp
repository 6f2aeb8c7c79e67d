#include "framework/Exceptions.h"

#include <windows.h>

namespace fw {

std::string SystemErrorText(std::uint32_t code)
{
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length ? std::string(buffer, length) : std::string();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

OsError MakeOsError(std::uint32_t code)
{
    std::string message = "System Error.  Code: " + std::to_string(code) + ".";
    const std::string text = SystemErrorText(code);
    if (!text.empty())
        message += "\r\n" + text + ".";
    return OsError(code, message);
}

void RaiseOsError(std::uint32_t code) { throw MakeOsError(code); }

void RaiseLastOsError() { RaiseOsError(GetLastError()); }

} // namespace fw
