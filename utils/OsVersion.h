#pragma once
// The running system's version as GetVersionExA reports it, and the choice
// that depends on it. No <windows.h> here: the rule is pure.
#include <cstdint>

struct OsVersion {
    std::uint32_t PlatformId = 0;
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
};

constexpr std::uint32_t kPlatformWindows9x = 1; // VER_PLATFORM_WIN32_WINDOWS
constexpr std::uint32_t kPlatformWindowsNt = 2; // VER_PLATFORM_WIN32_NT

// Windows 98, Me, 2000 and later have the foreground lock time-out and refuse
// plain SetForegroundWindow calls from background processes; Windows 95 and
// NT 4.0 have neither, so the plain raise is all they need.
constexpr bool HasForegroundLock(const OsVersion& v)
{
    if (v.PlatformId == kPlatformWindowsNt)
        return v.Major > 4;
    if (v.PlatformId == kPlatformWindows9x)
        return v.Major > 4 || (v.Major == 4 && v.Minor > 0);
    return false;
}
