#pragma once
// The running system's version as GetVersionExA reports it, and the choice
// that depends on it. No <windows.h> here: the rule is pure.
#include <cstdint>

struct OsVersion {
    std::uint32_t platformId = 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

constexpr std::uint32_t kPlatformWindows9x = 1; // VER_PLATFORM_WIN32_WINDOWS
constexpr std::uint32_t kPlatformWindowsNt = 2; // VER_PLATFORM_WIN32_NT

// Windows 98, Me, 2000 and later have the foreground lock time-out and refuse
// plain SetForegroundWindow calls from background processes; Windows 95 and
// NT 4.0 have neither, so the plain raise is all they need.
constexpr bool HasForegroundLock(const OsVersion& v)
{
    if (v.platformId == kPlatformWindowsNt)
        return v.major > 4;
    if (v.platformId == kPlatformWindows9x)
        return v.major > 4 || (v.major == 4 && v.minor > 0);
    return false;
}
