#include "settings/ExecutableFolder.h"

#include <windows.h>

#include "framework/Exceptions.h"

namespace settings {

std::wstring ExecutableFolder()
{
    // Paths may be longer than MAX_PATH; a full buffer means the name was cut.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            fw::RaiseLastOsError();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            fw::RaiseOsError(ERROR_INSUFFICIENT_BUFFER);
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring WithTrailingDelimiter(const std::wstring& folder)
{
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/')
        return folder;
    return folder + L'\\';
}

} // namespace settings
