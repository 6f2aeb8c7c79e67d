// Benchmark probe: the bare layered window of barelayered.cpp (titled TITLE) plus the ingredients
// named on the command line, so that the benchmark can tell what each adds to the private bytes
// and the working set of a program like this one:
//   memprobe TITLE PRODUCT_EXE [INGREDIENT...]
// com        CoInitialize after the window is made
// com-first  CoInitialize before the window is made, as the program's Application does it
// manifest   the product's manifest (common controls 6) as the activation context
// comctl     InitCommonControls (after manifest: common controls 6, else 5)
// cc6        manifest comctl
// images     the product's menu image strip in an image list (comctl32), and its 16 x 16 icon
// tray       a tray icon (Shell_NotifyIcon, shell32)
// font       the popup menu's vertical font, measured on a screen DC (the font system)
// second     a second layered window over the work area
// desktop    the desktop folder's shell objects (SHGetDesktopFolder, an enumeration of its items)
// cxx        the static C++ runtime's throw and catch (its unwinder registers the frames)
// Once every ingredient is in place the probe waits in its message loop like the bare one. Its
// imports are those of the bare window: each ingredient loads the DLLs
// it needs when it runs, so what a DLL's loading costs counts for the first ingredient that needs it.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "../../resources/resource.h"
#include "BareLayeredWindow.h"

namespace {

// The function `name` of `dll`, loaded now.
template <typename Function>
Function* Get(const char* dll, const char* name)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryA(dll), name)));
}

constexpr int kMenuImages = IDB_MENUIMAGES;
constexpr int kMainIcon = IDI_MAINICON;

void InitCommonControlsNow() { Get<void WINAPI()>("comctl32.dll", "InitCommonControls")(); }

void Manifest(const char* product)
{
    ACTCTXA context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = product;
    context.lpResourceName = MAKEINTRESOURCEA(1);
    const HANDLE handle = CreateActCtxA(&context);
    ULONG_PTR cookie = 0;
    if (handle != INVALID_HANDLE_VALUE)
        ActivateActCtx(handle, &cookie);
}

void Images(HMODULE product)
{
    const auto strip = static_cast<HBITMAP>(
        LoadImageA(product, MAKEINTRESOURCEA(kMenuImages), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info{};
    GetObjectA(strip, sizeof(info), &info);
    const HIMAGELIST list = Get<decltype(ImageList_Create)>("comctl32.dll", "ImageList_Create")(
        info.bmHeight, info.bmHeight, ILC_COLORDDB | ILC_MASK, 0, 4);
    Get<decltype(ImageList_AddMasked)>("comctl32.dll", "ImageList_AddMasked")(list, strip, RGB(255, 0, 255));
    DeleteObject(strip);
    LoadImageA(product, MAKEINTRESOURCEA(kMainIcon), IMAGE_ICON, 16, 16, 0);
}

void Tray(HWND hwnd, HMODULE product)
{
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = hwnd;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    data.uCallbackMessage = WM_APP;
    data.hIcon = static_cast<HICON>(LoadImageA(product, MAKEINTRESOURCEA(kMainIcon), IMAGE_ICON, 16, 16, 0));
    std::strcpy(data.szTip, "Memory Probe");
    Get<decltype(Shell_NotifyIconA)>("shell32.dll", "Shell_NotifyIconA")(NIM_ADD, &data);
}

void Font()
{
    LOGFONTA font{};
    font.lfHeight = -19;
    font.lfWeight = FW_BOLD;
    font.lfItalic = TRUE;
    std::strcpy(font.lfFaceName, "Times New Roman");
    const HFONT handle = CreateFontIndirectA(&font);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Kestu  Glimmerhood", 18, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

void Desktop()
{
    IShellFolder* desktop = nullptr;
    if (FAILED(Get<decltype(SHGetDesktopFolder)>("shell32.dll", "SHGetDesktopFolder")(&desktop)))
        return;
    IEnumIDList* items = nullptr;
    if (desktop->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK) {
        LPITEMIDLIST item = nullptr;
        while (items->Next(1, &item, nullptr) == S_OK)
            Get<decltype(CoTaskMemFree)>("ole32.dll", "CoTaskMemFree")(item);
        items->Release();
    }
    desktop->Release();
}

void Cxx(const char* text)
{
    try {
        throw std::runtime_error(std::string(text));
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3)
        return 2;
    for (int i = 3; i < __argc; ++i) {
        if (std::strcmp(__argv[i], "com-first") == 0)
            Get<decltype(CoInitialize)>("ole32.dll", "CoInitialize")(nullptr);
    }
    const HWND hwnd = ShowBareLayeredWindow(instance, __argv[1]);
    const char* product = __argv[2];
    const HMODULE resources = LoadLibraryExA(product, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    for (int i = 3; i < __argc; ++i) {
        const std::string ingredient = __argv[i];
        if (ingredient == "com-first")
            continue;
        if (ingredient == "com")
            Get<decltype(CoInitialize)>("ole32.dll", "CoInitialize")(nullptr);
        else if (ingredient == "manifest")
            Manifest(product);
        else if (ingredient == "comctl")
            InitCommonControlsNow();
        else if (ingredient == "cc6") {
            Manifest(product);
            InitCommonControlsNow();
        } else if (ingredient == "images")
            Images(resources);
        else if (ingredient == "tray")
            Tray(hwnd, resources);
        else if (ingredient == "font")
            Font();
        else if (ingredient == "second")
            ShowBareLayeredWindow(instance, "Memory Probe Second");
        else if (ingredient == "desktop")
            Desktop();
        else if (ingredient == "cxx")
            Cxx(product);
        else
            return 2;
    }
    return RunMessageLoop();
}
