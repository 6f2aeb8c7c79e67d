#include "framework/ShellList.h"

#include <shellapi.h>

#include <array>

#include "framework/Exceptions.h"

namespace fw {

namespace {

constexpr std::array<int, kSpecialFolderCount> kCsidl = {
    -1,
    CSIDL_BITBUCKET,
    CSIDL_CONTROLS,
    CSIDL_DESKTOP,
    CSIDL_DESKTOPDIRECTORY,
    CSIDL_DRIVES,
    CSIDL_FONTS,
    CSIDL_NETHOOD,
    CSIDL_NETWORK,
    CSIDL_PERSONAL,
    CSIDL_PRINTERS,
    CSIDL_PROGRAMS,
    CSIDL_RECENT,
    CSIDL_SENDTO,
    CSIDL_STARTMENU,
    CSIDL_STARTUP,
    CSIDL_TEMPLATES,
    CSIDL_FAVORITES,
    CSIDL_COMMON_STARTMENU,
    CSIDL_COMMON_STARTUP,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_APPDATA,
    CSIDL_PRINTHOOD,
    CSIDL_COMMON_FAVORITES,
    CSIDL_INTERNET_CACHE,
    CSIDL_COOKIES,
    CSIDL_HISTORY,
    CSIDL_COMMON_PROGRAMS,
    CSIDL_ALTSTARTUP,
    CSIDL_COMMON_APPDATA,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_INTERNET,
    CSIDL_LOCAL_APPDATA,
    CSIDL_MYPICTURES,
    CSIDL_PROGRAM_FILES,
    CSIDL_SYSTEM,
    CSIDL_PROGRAM_FILES_COMMON,
};

// Files, the network neighbourhood and the Recycle Bin as well as folders; hidden items
// stay out, as the desktop does not show them.
constexpr SHCONTF kEnumFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;

[[noreturn]] void RaiseShellError(const char* call, HRESULT hr)
{
    throw Exception(std::string(call) + " failed: " + SystemErrorText(static_cast<std::uint32_t>(hr)));
}

std::string ToAnsi(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(size - 1));
    return result;
}

std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST pidl)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(pidl, SHGDN_NORMAL, &name)))
        return {};
    switch (name.uType) {
    case STRRET_WSTR: {
        std::string result = ToAnsi(name.pOleStr);
        CoTaskMemFree(name.pOleStr);
        return result;
    }
    case STRRET_OFFSET:
        return reinterpret_cast<const char*>(pidl) + name.uOffset;
    default:
        return name.cStr;
    }
}

bool IsEmpty(LPCITEMIDLIST pidl) { return !pidl || pidl->mkid.cb == 0; }

bool IsDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

IdList Clone(LPCITEMIDLIST pidl) { return IdList(ILClone(pidl)); }

// The folder's path, or "" when it has none (a virtual folder) or it does not exist.
std::string SpecialFolderPath(int csidl)
{
    char path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE))
        return {};
    return path;
}

std::string IdListPath(LPCITEMIDLIST absolute)
{
    char path[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(absolute, path))
        return {};
    return path;
}

} // namespace

int SpecialFolderCsidl(TSpecialFolder kind) { return kCsidl.at(static_cast<std::size_t>(kind)); }

IdList ShellList::Locate(TSpecialFolder kind) const
{
    IdList absolute;
    if (kind == SF_FILESYSTEMFOLDER)
        throw Exception("The shell list shows special folders only");
    const HRESULT hr = SHGetSpecialFolderLocation(owner_, SpecialFolderCsidl(kind), absolute.Put());
    if (FAILED(hr))
        RaiseShellError("SHGetSpecialFolderLocation", hr);
    return absolute;
}

void ShellList::SetSpecialFolder(TSpecialFolder kind)
{
    Show(Locate(kind));
    folderKind_ = kind;
}

void ShellList::SetSpecialFolderWhenUsed(TSpecialFolder kind)
{
    pendingIdList_ = Locate(kind);
    pending_ = true;
    items_.clear();
    folderKind_ = kind;
}

void ShellList::Show(IdList absolute)
{
    pending_ = false;
    pendingIdList_.Reset();
    if (!desktop_) {
        const HRESULT hr = SHGetDesktopFolder(desktop_.Put());
        if (FAILED(hr))
            RaiseShellError("SHGetDesktopFolder", hr);
    }
    ComPtr<IShellFolder> folder;
    if (IsEmpty(absolute.Get())) {
        desktop_->QueryInterface(IID_IShellFolder, folder.PutVoid());
    } else {
        const HRESULT hr = desktop_->BindToObject(absolute.Get(), nullptr, IID_IShellFolder, folder.PutVoid());
        if (FAILED(hr))
            RaiseShellError("BindToObject", hr);
    }
    items_.clear();
    folder_ = std::move(folder);
    folderIdList_ = std::move(absolute);
    folderKind_ = IsEmpty(folderIdList_.Get()) ? SF_DESKTOP : MatchSpecialFolder(folderIdList_.Get(), SF_BITBUCKET);
    // Watched before the read, so that a change made while it reads is not missed.
    WatchFolder();
    ReadItems();
}

void ShellList::WatchFolder()
{
    std::vector<std::string> paths;
    if (IsEmpty(folderIdList_.Get())) {
        // The desktop shows the files of both directories besides the shell's own items.
        paths = {SpecialFolderPath(CSIDL_DESKTOPDIRECTORY), SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY)};
    } else {
        paths = {IdListPath(folderIdList_.Get())};
    }
    std::erase(paths, std::string());
    watch_.Watch(paths);
}

bool ShellList::Refresh()
{
    if (pending_) {
        const TSpecialFolder kind = folderKind_;
        Show(std::move(pendingIdList_));
        folderKind_ = kind;
        return true;
    }
    if (!folder_ || !watch_.TakeChanges())
        return false;
    items_.clear();
    ReadItems();
    return true;
}

void ShellList::ReadItems()
{
    ++readCount_;
    ComPtr<IEnumIDList> enumerator;
    // S_FALSE with no enumerator is an empty folder.
    if (folder_->EnumObjects(owner_, kEnumFlags, enumerator.Put()) != S_OK || !enumerator)
        return;
    IdList pidl;
    while (enumerator->Next(1, pidl.Put(), nullptr) == S_OK) {
        ShellItemData data;
        data.attributes = SFGAO_FOLDER | SFGAO_LINK | SFGAO_FILESYSTEM;
        LPCITEMIDLIST child = pidl.Get();
        if (FAILED(folder_->GetAttributesOf(1, &child, &data.attributes)))
            data.attributes = 0;
        std::string caption = DisplayName(folder_.Get(), child);
        data.idList = std::move(pidl);
        items_.emplace_back(std::move(caption), std::move(data));
    }
}

IdList ShellList::AbsoluteIdList(const ShellListItem& item) const
{
    if (!item.IdList())
        return {};
    if (IsEmpty(folderIdList_.Get()))
        return Clone(item.IdList());
    return IdList(ILCombine(folderIdList_.Get(), item.IdList()));
}

TSpecialFolder ShellList::MatchSpecialFolder(LPCITEMIDLIST absolute, int firstKind) const
{
    for (int kind = firstKind; kind < kSpecialFolderCount; ++kind) {
        IdList special;
        // Folders the system cannot locate are passed over.
        if (FAILED(SHGetSpecialFolderLocation(nullptr, SpecialFolderCsidl(static_cast<TSpecialFolder>(kind)),
                                              special.Put()))
            || !special)
            continue;
        const HRESULT hr = desktop_->CompareIDs(0, special.Get(), absolute);
        if (SUCCEEDED(hr) && static_cast<short>(HRESULT_CODE(hr)) == 0)
            return static_cast<TSpecialFolder>(kind);
    }
    return SF_FILESYSTEMFOLDER;
}

TSpecialFolder ShellList::ItemSpecialFolder(const ShellListItem& item) const
{
    const IdList absolute = AbsoluteIdList(item);
    if (!absolute || !desktop_)
        return SF_FILESYSTEMFOLDER;
    return MatchSpecialFolder(absolute.Get(), SF_BITBUCKET);
}

void ShellList::SetSelected(ShellListItem& item, bool selected)
{
    if (selected)
        for (auto& other : items_)
            other.selected_ = false;
    item.selected_ = selected;
}

bool ShellList::InvokeOnSelection(const std::string& verb)
{
    if (verb != "default")
        return false;
    for (auto& item : items_) {
        if (!item.selected_ || !item.IdList())
            continue;
        std::string target;
        if ((item.Data().attributes & SFGAO_FOLDER) || IsShortcutToDirectory(item, target))
            return BrowseInto(item);
        return InvokeDefaultCommand(item);
    }
    return false;
}

bool ShellList::IsShortcutToDirectory(const ShellListItem& item, std::string& target) const
{
    if (!(item.Data().attributes & SFGAO_LINK))
        return false;
    const IdList absolute = AbsoluteIdList(item);
    char path[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(absolute.Get(), path))
        return false;
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.PutVoid()))
        || FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())))
        return false;
    wchar_t widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH);
    char resolved[MAX_PATH] = {};
    if (FAILED(file->Load(widePath, STGM_READ)) || FAILED(link->GetPath(resolved, MAX_PATH, nullptr, 0)))
        return false;
    target = resolved;
    return IsDirectory(target);
}

bool ShellList::BrowseInto(const ShellListItem& item)
{
    std::string target;
    if (!(item.Data().attributes & SFGAO_FOLDER) && IsShortcutToDirectory(item, target)) {
        std::wstring wide(target.size() + 1, L'\0');
        MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
        IdList absolute;
        if (FAILED(desktop_->ParseDisplayName(owner_, nullptr, wide.data(), nullptr, absolute.Put(), nullptr)))
            return false;
        Show(std::move(absolute));
        return true;
    }
    Show(AbsoluteIdList(item));
    return true;
}

bool ShellList::InvokeDefaultCommand(const ShellListItem& item)
{
    LPCITEMIDLIST child = item.IdList();
    ComPtr<IContextMenu> menu;
    if (FAILED(folder_->GetUIObjectOf(owner_, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid())))
        return ExecuteIdList(item);
    MenuHandle popup(CreatePopupMenu());
    if (!popup || FAILED(menu->QueryContextMenu(popup.Get(), 0, kFirstCommand, kLastCommand, CMF_DEFAULTONLY)))
        return ExecuteIdList(item);
    const UINT id = GetMenuDefaultItem(popup.Get(), FALSE, 0);
    // Wine's shell fills no default command; the shell's execute function runs the same default verb.
    if (id == static_cast<UINT>(-1) || id < kFirstCommand)
        return ExecuteIdList(item);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner_;
    info.lpVerb = MAKEINTRESOURCEA(id - kFirstCommand);
    info.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&info));
}

bool ShellList::ExecuteIdList(const ShellListItem& item)
{
    const IdList absolute = AbsoluteIdList(item);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_IDLIST;
    info.hwnd = owner_;
    info.lpIDList = absolute.Get();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&info) != FALSE;
}

} // namespace fw
