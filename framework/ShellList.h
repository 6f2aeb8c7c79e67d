#pragma once
// A list of the items of one shell folder, read through the shell's namespace
// interfaces. Never shown: it resolves captions to items and opens them the
// way the shell does on a double-click. Needs COM on the calling thread.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "framework/FolderWatch.h"
#include "framework/Handles.h"
#include "framework/SpecialFolders.h"

namespace fw {

// An item identifier list from the shell's allocator, freed with it.
class IdList {
public:
    IdList() = default;
    explicit IdList(LPITEMIDLIST pidl) : pidl_(pidl) {}
    ~IdList() { Reset(); }
    IdList(const IdList&) = delete;
    IdList& operator=(const IdList&) = delete;
    IdList(IdList&& other) noexcept : pidl_(std::exchange(other.pidl_, nullptr)) {}
    IdList& operator=(IdList&& other) noexcept
    {
        if (this != &other) {
            Reset();
            pidl_ = std::exchange(other.pidl_, nullptr);
        }
        return *this;
    }
    LPITEMIDLIST Get() const { return pidl_; }
    LPITEMIDLIST* Put()
    {
        Reset();
        return &pidl_;
    }
    explicit operator bool() const { return pidl_ != nullptr; }
    void Reset()
    {
        if (pidl_)
            CoTaskMemFree(std::exchange(pidl_, nullptr));
    }

private:
    LPITEMIDLIST pidl_ = nullptr;
};

// What the list keeps of an item besides its caption.
struct ShellItemData {
    ULONG attributes = 0; // SFGAO_ flags from the listed folder
    IdList idList;        // relative to the listed folder
};

class ShellListItem {
public:
    ShellListItem(std::string caption, ShellItemData data) : caption_(std::move(caption)), data_(std::move(data)) {}
    const std::string& Caption() const { return caption_; }
    // The item's identifier list, relative to the listed folder (for the
    // desktop also its absolute one); null when the item has none.
    LPCITEMIDLIST IdList() const { return data_.idList.Get(); }
    const ShellItemData& Data() const { return data_; }
    bool Selected() const { return selected_; }

private:
    friend class ShellList;
    std::string caption_;
    ShellItemData data_;
    bool selected_ = false;
};

class ShellList {
public:
    ShellList() = default;
    ShellList(const ShellList&) = delete;
    ShellList& operator=(const ShellList&) = delete;

    // The window that owns the shell's error boxes and the context menus.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }

    // The list keeps in step with the file-system folders behind the one it
    // shows (for the desktop: the user's and the common desktop directory):
    // when one of them changed since the items were read, Refresh reads them
    // anew, and every item obtained before is gone. Count refreshes first;
    // Items does not, so indices found after a Count stay valid until the
    // next Count or change of folder.
    int Count()
    {
        Refresh();
        return static_cast<int>(items_.size());
    }
    ShellListItem& Items(int index) { return items_.at(static_cast<std::size_t>(index)); }
    // True when the items were read anew.
    bool Refresh();
    // How many times the items have been read (each folder set, browse or refresh).
    int ReadCount() const { return readCount_; }

    // The folder shown. Setting it shows that folder with its items read anew
    // (every item obtained before is gone); raises fw::Exception if the
    // system cannot locate the folder.
    TSpecialFolder SpecialFolder() const { return folderKind_; }
    void SetSpecialFolder(TSpecialFolder kind);
    // The same, but the items are read only by the first Count: a list that may never be
    // used costs nothing until then, and is current when it is. The folder is located at
    // once (raising as SetSpecialFolder does) and SpecialFolder reports it from now on.
    void SetSpecialFolderWhenUsed(TSpecialFolder kind);

    // The first special folder, in enumeration order, whose identifier list
    // equals the item's absolute one; SF_FILESYSTEMFOLDER when none does.
    TSpecialFolder ItemSpecialFolder(const ShellListItem& item) const;

    // One selected item at most: selecting one drops the others.
    void SetSelected(ShellListItem& item, bool selected);

    // With "default": browses into the selected item when it is a folder or a
    // shortcut to an existing directory, otherwise runs its default command.
    // Other verbs are not offered; false when nothing was done.
    bool InvokeOnSelection(const std::string& verb);

private:
    IdList Locate(TSpecialFolder kind) const;
    void Show(IdList absolute);
    void ReadItems();
    void WatchFolder();
    IdList AbsoluteIdList(const ShellListItem& item) const;
    TSpecialFolder MatchSpecialFolder(LPCITEMIDLIST absolute, int firstKind) const;
    bool IsShortcutToDirectory(const ShellListItem& item, std::string& target) const;
    bool BrowseInto(const ShellListItem& item);
    bool InvokeDefaultCommand(const ShellListItem& item);
    bool ExecuteIdList(const ShellListItem& item);

    HWND owner_ = nullptr;
    TSpecialFolder folderKind_ = SF_FILESYSTEMFOLDER;
    IdList folderIdList_;  // absolute; empty for the desktop
    bool pending_ = false; // pendingIdList_ is still to be shown
    IdList pendingIdList_;
    ComPtr<IShellFolder> desktop_;
    ComPtr<IShellFolder> folder_;
    std::vector<ShellListItem> items_;
    FolderWatch watch_;
    int readCount_ = 0;
};

} // namespace fw
