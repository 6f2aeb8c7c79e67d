#include "framework/FolderWatch.h"

#include <algorithm>

namespace fw {

namespace {

// Names only: the list shows names and kinds, which writes to a file do not change.
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;

} // namespace

void FolderWatch::Watch(const std::vector<std::string>& paths)
{
    handles_.clear();
    for (const std::string& path : paths) {
        ChangeNotificationHandle handle(FindFirstChangeNotificationA(path.c_str(), FALSE, kWatchedChanges));
        if (handle)
            handles_.push_back(std::move(handle));
    }
}

bool FolderWatch::TakeChanges()
{
    bool changed = false;
    for (ChangeNotificationHandle& handle : handles_) {
        if (WaitForSingleObject(handle.Get(), 0) != WAIT_OBJECT_0)
            continue;
        changed = true;
        // Re-armed before the caller reads the folder, so a change made while it reads fires again.
        // A handle that cannot be re-armed (its folder was removed) would fire for ever: drop it.
        if (!FindNextChangeNotification(handle.Get()))
            handle.Reset();
    }
    std::erase_if(handles_, [](const ChangeNotificationHandle& h) { return !h; });
    return changed;
}

} // namespace fw
