#pragma once
// Change notifications on file-system folders: whether an item came, went or
// was renamed in one of them since the last look. The shell list uses it to
// read its items again only when the folder behind them changed.
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handles.h"

namespace fw {

struct ChangeNotificationTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindCloseChangeNotification(h); }
};
using ChangeNotificationHandle = UniqueHandle<HANDLE, ChangeNotificationTraits>;

class FolderWatch {
public:
    // Watches these folders (not their subfolders) from now on, in place of
    // the ones watched before. A folder that cannot be watched (missing, no
    // access) is passed over.
    void Watch(const std::vector<std::string>& paths);
    void Clear() { handles_.clear(); }
    // How many folders are watched.
    int Count() const { return static_cast<int>(handles_.size()); }

    // True when a watched folder changed since Watch or the last call that
    // returned true. Does not wait.
    bool TakeChanges();

private:
    std::vector<ChangeNotificationHandle> handles_;
};

} // namespace fw
