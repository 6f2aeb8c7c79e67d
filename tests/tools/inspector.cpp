// Test-only probe of the desktop for the end-to-end tests. It prints one JSON object with what a
// test asserts on and performs the few actions a test needs that xdotool cannot do.
//
//   inspector [--out FILE] COMMAND [ARGS]... [COMMAND [ARGS]...]
//
// Queries (each adds a key of its name): windows, foreground, workarea, monitors, cursor,
// menu-items, reg KEYPATH (under "reg", keyed by KEYPATH; HKCU unless it starts with "HKLM\").
// Actions (each appends to "actions"): send W MSG WPARAM LPARAM, post W MSG WPARAM LPARAM,
// close W, broadcast NAME, foreground-set W, topmost W, notopmost W, children W, tray-delete W ID,
// wait-window CLASS TITLE TIMEOUT_MS, watch-alpha W MS [INTERVAL_MS], watch-foreground MS
// [INTERVAL_MS], reg-set KEYPATH NAME dword|sz DATA, reg-delete KEYPATH,
// reg-deny KEYPATH (creates the key with a DACL that denies everyone writes and subkeys, then
// reports what a KEY_SET_VALUE create of it returns), process-stats PID (GDI and USER objects,
// private bytes, working set, CPU time).
// A window W is a handle (decimal or 0x hex), "class=NAME" or "title=TEXT"; watch-alpha
// resolves it at every sample, so it can be started before the window exists.
// With --out the JSON goes to FILE (written whole, then renamed), else to stdout. Exit code 0,
// or 1 when an action failed, 2 on a usage error.
#include <windows.h>
#include <shellapi.h>
#include <psapi.h>
#include <aclapi.h>

#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Converts UTF-16 to UTF-8 in two calls: the first, with a null buffer, returns the byte count,
// the second fills a string of that size. The length is passed explicitly, so no terminator is
// counted or written, and a NUL inside the text would survive.
std::string Utf8(const std::wstring& text)
{
    // WideCharToMultiByte treats a length of 0 as an error, so empty text has to be answered
    // before it.
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// A streaming JSON writer; commas are placed by tracking whether a container is still empty.
class Json {
public:
    // The JSON built so far. It is complete only once each Begin call has been matched by its End
    // call.
    std::string text;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Writes a member name and leaves afterKey_ set, so the next value follows the colon without a
    // comma. Exactly one value, or one Begin/End pair, must come after each key.
    void Key(const std::string& name)
    {
        Separate();
        Quote(name);
        text += ':';
        afterKey_ = true;
    }
    void String(const std::string& value) { Separate(), Quote(value); }
    void String(const std::wstring& value) { String(Utf8(value)); }
    void Number(long long value) { Separate(), text += std::to_string(value); }
    // Writes three decimals, so a time in milliseconds keeps its microseconds: 12.5 becomes
    // 12.500.
    void Real(double value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", value);
        Separate(), text += buffer;
    }
    void Bool(bool value) { Separate(), text += value ? "true" : "false"; }
    void Null() { Separate(), text += "null"; }
    // Inserts text that is already JSON, unquoted and unchecked. It must be one complete value;
    // WinMain uses it to splice in the output of the other writers.
    void Raw(const std::string& json) { Separate(), text += json; }
    // Handles are written as decimal numbers, a form ResolveWindow accepts, so a test can pass one
    // from the output back as a W argument.
    void Handle(const void* handle) { Number(static_cast<long long>(reinterpret_cast<uintptr_t>(handle))); }
    // Four numbers in the order left, top, right, bottom. The last two are edges, not a width and
    // height.
    void Rect(const RECT& r)
    {
        BeginArray();
        Number(r.left), Number(r.top), Number(r.right), Number(r.bottom);
        EndArray();
    }

private:
    // One flag per open container, innermost last: true until the first element is written. Its
    // size is the current nesting depth.
    std::vector<bool> empty_;
    // Set between a key and its value, where a comma would break the JSON.
    bool afterKey_ = false;

    // Separate has to run before the push: it places the comma in the parent and marks the parent
    // as non-empty, whereas the new flag belongs to the container being opened.
    void Open(char c)
    {
        Separate();
        text += c;
        empty_.push_back(true);
    }
    // Needs a matching Open, since pop_back on an empty vector is undefined. The parent was
    // already marked non-empty by Open, so nothing else has to be updated here.
    void Close(char c)
    {
        empty_.pop_back();
        text += c;
    }
    // Runs before each key, value and opening bracket. For an array of 1 and 2, the first call
    // finds the flag true, writes nothing and clears it; the second finds it false and writes the
    // comma, giving [1,2. A value after a key only uses up afterKey_, because the key has placed
    // the comma for both.
    void Separate()
    {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        // At the top level there is no container and so no comma.
        if (!empty_.empty()) {
            if (!empty_.back())
                text += ',';
            empty_.back() = false;
        }
    }
    // Escapes what JSON forbids inside a string: the quote, the backslash and control characters.
    // Bytes from 0x80 up are parts of UTF-8 sequences and go through unchanged.
    void Quote(const std::string& value)
    {
        text += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                text += '\\', text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                text += buffer;
            } else {
                text += c;
            }
        }
        text += '"';
    }
};

// A mistake in the command line, as opposed to an action that ran and failed. WinMain catches it
// around the command loop and returns 2 instead of 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line as a queue of wide arguments.
class Args {
public:
    // Splits the process's own wide command line, because the one WinMain receives is in the ANSI
    // code page and can lose characters. Index 0 is the program name and is skipped.
    Args()
    {
        int count = 0;
        LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
        for (int i = 1; i < count; ++i)
            items_.emplace_back(argv[i]);
        // CommandLineToArgvW returns the array and its strings as one block, so a single LocalFree
        // releases them; the strings were copied into items_ before.
        LocalFree(argv);
    }
    bool Empty() const { return next_ >= items_.size(); }
    // Takes the next argument and moves on. The text in what names the missing argument in the
    // error message.
    std::wstring Next(const char* what)
    {
        if (Empty())
            throw UsageError(std::string("missing ") + what);
        return items_[next_++];
    }
    // Base 0 accepts decimal, 0x hex and, with a leading 0, octal: 16, 0x10 and 020 are all 16. A
    // minus sign wraps in the unsigned parse and the cast brings it back, so -1 arrives as -1 and
    // becomes all ones when cast to WPARAM.
    long long Integer(const char* what)
    {
        const std::wstring text = Next(what);
        wchar_t* end = nullptr;
        const long long value = static_cast<long long>(std::wcstoull(text.c_str(), &end, 0));
        // Parsing must stop at the end of the text, so 12x is refused. Empty text needs its own
        // test, because there the end pointer also stands on the terminator.
        if (text.empty() || *end != L'\0')
            throw UsageError(std::string("not a number: ") + what);
        return value;
    }
    bool Peek(const wchar_t* word) const { return !Empty() && items_[next_] == word; }
    // Tells an optional number from the next command word without consuming it. Only plain decimal
    // digits count, so an interval given as 0x10 would be left in the queue and read as a command.
    bool PeekNumber() const
    {
        return !Empty() && !items_[next_].empty()
               && items_[next_].find_first_not_of(L"0123456789") == std::wstring::npos;
    }

private:
    std::vector<std::wstring> items_;
    // Index of the next unread argument; it only moves forward.
    size_t next_ = 0;
};

// A search by class or title goes through top-level windows only and needs the whole name, not a
// part of it; child windows are addressed by the handles that children prints. The rfind calls
// with position 0 test for a prefix, and 6 is the length of either prefix. Text without a prefix
// that does not start with a number gives a null handle.
HWND ResolveWindow(const std::wstring& name)
{
    if (name.rfind(L"class=", 0) == 0)
        return FindWindowW(name.c_str() + 6, nullptr);
    if (name.rfind(L"title=", 0) == 0)
        return FindWindowW(nullptr, name.c_str() + 6);
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(name.c_str(), nullptr, 0)));
}

// A monotonic clock with a fraction, meant for differences: its zero point says nothing. At
// 10,000,000 ticks per second, 25,000 ticks are 2.5 ms.
double NowMs()
{
    // The frequency is fixed while the system runs, so it is read once, on the first call.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Gives at most 511 characters; a longer title is cut. The zeroed buffer makes a failed call
// return an empty string.
std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring ClassName(HWND hwnd)
{
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    return buffer;
}

// ---- queries ------------------------------------------------------------------------------------

void WriteLayered(Json& json, HWND hwnd)
{
    // Preset so that the call has defined targets.
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    json.BeginObject();
    if (GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) {
        json.Key("alpha"), json.Number(alpha);
        json.Key("key"), json.Number(static_cast<long long>(key));
        json.Key("flags"), json.Number(flags);
    } else {
        // The call also fails for a layered window that is drawn with UpdateLayeredWindow and has
        // no attributes set, so an error here does not mean that the window is gone.
        json.Key("error"), json.Number(GetLastError());
    }
    json.EndObject();
}

// Writes one window as an object. A window of another program can vanish at any point between
// these calls; the rectangles and the pid start at zero so that a failed call leaves zeros, not
// garbage.
void WriteWindow(Json& json, HWND hwnd)
{
    RECT rect = {}, client = {};
    GetWindowRect(hwnd, &rect);
    GetClientRect(hwnd, &client);
    // GetClientRect is relative to the client area itself, so its left and top are 0. Mapping the
    // rectangle as two points moves it to screen coordinates, comparable with rect: 0,0,200,100
    // with the client origin at 58,80 becomes 58,80,258,180.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(hwnd, &pid);
    // The cast to DWORD keeps a style with the top bit set, such as WS_POPUP, a positive number in
    // the JSON.
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const auto exstyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    json.BeginObject();
    json.Key("hwnd"), json.Handle(hwnd);
    json.Key("class"), json.String(ClassName(hwnd));
    json.Key("title"), json.String(WindowText(hwnd));
    json.Key("rect"), json.Rect(rect);
    json.Key("client"), json.Rect(client);
    json.Key("visible"), json.Bool(IsWindowVisible(hwnd));
    json.Key("topmost"), json.Bool(exstyle & WS_EX_TOPMOST);
    json.Key("style"), json.Number(style);
    json.Key("exstyle"), json.Number(exstyle);
    // The key is present for each window, with null for one that is not layered, so a reader need
    // not test for it.
    json.Key("layered");
    if (exstyle & WS_EX_LAYERED)
        WriteLayered(json, hwnd);
    else
        json.Null();
    json.Key("owner"), json.Handle(GetWindow(hwnd, GW_OWNER));
    json.Key("pid"), json.Number(pid);
    json.Key("tid"), json.Number(tid);
    json.EndObject();
}

// Receives the address of the caller's vector through the LPARAM. Returning TRUE keeps the
// enumeration going; FALSE would end it at this window.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Collects the handles first, so that the slower reading and any messages sent happen after the
// enumeration has ended. Hidden windows are included.
std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> list;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

void QueryWindows(Json& json)
{
    json.Key("windows");
    json.BeginArray();
    for (HWND hwnd : TopLevelWindows())
        WriteWindow(json, hwnd);
    json.EndArray();
}

// SPI_GETWORKAREA covers the primary monitor only; the work areas of the others are in the
// monitors query.
void QueryWorkArea(Json& json)
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    json.Key("workarea"), json.Rect(work);
}

BOOL CALLBACK WriteMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto& json = *reinterpret_cast<Json*>(data);
    MONITORINFOEXW info = {};
    // The size tells GetMonitorInfoW that this is the extended structure, which makes it fill in
    // szDevice too.
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    json.BeginObject();
    json.Key("rect"), json.Rect(info.rcMonitor);
    json.Key("work"), json.Rect(info.rcWork);
    json.Key("primary"), json.Bool(info.dwFlags & MONITORINFOF_PRIMARY);
    json.Key("device"), json.String(std::wstring(info.szDevice));
    json.EndObject();
    return TRUE;
}

void QueryMonitors(Json& json)
{
    json.Key("monitors");
    json.BeginArray();
    // A null device context and a null clip rectangle select all monitors of the desktop. The
    // writer travels through the LPARAM, and each callback appends one object to the open array.
    EnumDisplayMonitors(nullptr, nullptr, WriteMonitor, reinterpret_cast<LPARAM>(&json));
    json.EndArray();
}

void QueryCursor(Json& json)
{
    POINT point = {};
    GetCursorPos(&point);
    json.Key("cursor");
    json.BeginArray();
    json.Number(point.x), json.Number(point.y);
    json.EndArray();
}

// Writes one item, addressed by its position in the menu and not by its command id. When the item
// cannot be read, the object holds the index, an error and the rectangle.
void WriteMenuItem(Json& json, HWND window, HMENU menu, UINT index)
{
    wchar_t text[256] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    // MIIM_STRING is asked for separately from the type, so an owner-drawn item that was
    // also given a string reports it.
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_DATA;
    info.dwTypeData = text;
    // One less than the buffer, so there is room for the terminator.
    info.cch = 255;
    const bool ok = GetMenuItemInfoW(menu, index, TRUE, &info);
    RECT rect = {};
    // The window is the popup that shows the menu; with it the rectangle comes out in screen
    // coordinates, where a test can move the pointer.
    GetMenuItemRect(window, menu, index, &rect);
    json.BeginObject();
    json.Key("index"), json.Number(index);
    if (!ok) {
        json.Key("error"), json.Number(GetLastError());
    } else {
        // Second attempt for an item whose string came back empty. Owner-drawn items are left out
        // of it, and a separator simply stays empty.
        if (text[0] == L'\0' && !(info.fType & MFT_OWNERDRAW))
            GetMenuStringW(menu, index, text, 255, MF_BYPOSITION);
        json.Key("id"), json.Number(info.wID);
        json.Key("text"), json.String(std::wstring(text));
        json.Key("type"), json.Number(info.fType);
        json.Key("state"), json.Number(info.fState);
        json.Key("separator"), json.Bool(info.fType & MFT_SEPARATOR);
        json.Key("ownerdraw"), json.Bool(info.fType & MFT_OWNERDRAW);
        json.Key("checked"), json.Bool(info.fState & MFS_CHECKED);
        json.Key("disabled"), json.Bool(info.fState & MFS_DISABLED);
        json.Key("default"), json.Bool(info.fState & MFS_DEFAULT);
        json.Key("submenu"), json.Bool(info.hSubMenu != nullptr);
        // The value the menu's owner attached to the item. It may be a pointer in that process, so
        // it is only printed and not followed.
        json.Key("data"), json.Number(static_cast<long long>(info.dwItemData));
    }
    json.Key("rect"), json.Rect(rect);
    json.EndObject();
}

// Reads the menus that are open on screen at this moment. Each open popup, a submenu included, is
// a top-level window of the system class #32768, and it is asked for the menu it shows.
void QueryMenuItems(Json& json)
{
    json.Key("menu-items");
    json.BeginArray();
    for (HWND hwnd : TopLevelWindows()) {
        if (ClassName(hwnd) != L"#32768" || !IsWindowVisible(hwnd))
            continue;
        DWORD_PTR result = 0;
        // The popup belongs to another program, so the wait is bounded at two seconds and given up
        // early if that program hangs. In that case result stays 0 and the menu counts as null.
        SendMessageTimeoutW(hwnd, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
        const auto menu = reinterpret_cast<HMENU>(result);
        RECT rect = {};
        GetWindowRect(hwnd, &rect);
        json.BeginObject();
        json.Key("hwnd"), json.Handle(hwnd);
        json.Key("rect"), json.Rect(rect);
        json.Key("hmenu"), json.Handle(menu);
        // A count of -1 stands for both a missing menu and a failed call. The item loop then does
        // not run, and items is an empty array.
        const int count = menu ? GetMenuItemCount(menu) : -1;
        json.Key("count"), json.Number(count);
        if (count < 0) {
            json.Key("error"), json.Number(GetLastError());
        }
        json.Key("items");
        json.BeginArray();
        for (int i = 0; i < count; ++i)
            WriteMenuItem(json, hwnd, menu, static_cast<UINT>(i));
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

// ---- registry -----------------------------------------------------------------------------------

class RegKey {
public:
    // The prefix picks the root and is cut off: HKLM\Software\X opens Software\X under
    // HKEY_LOCAL_MACHINE, and Software\X alone is looked up under HKEY_CURRENT_USER. With create
    // set, a key that exists is opened and keeps its contents. Failure does not throw; callers ask
    // Open or Status.
    RegKey(const std::wstring& path, REGSAM access, bool create)
    {
        HKEY root = HKEY_CURRENT_USER;
        std::wstring sub = path;
        if (sub.rfind(L"HKLM\\", 0) == 0)
            root = HKEY_LOCAL_MACHINE, sub.erase(0, 5);
        else if (sub.rfind(L"HKCU\\", 0) == 0)
            sub.erase(0, 5);
        status_ = create ? RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                         : RegOpenKeyExW(root, sub.c_str(), 0, access, &key_);
    }
    ~RegKey()
    {
        if (status_ == ERROR_SUCCESS)
            RegCloseKey(key_);
    }
    // The object owns its handle; a copy would close the same handle a second time.
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    bool Open() const { return status_ == ERROR_SUCCESS; }
    LONG Status() const { return status_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
    LONG status_ = ERROR_INVALID_HANDLE;
};

const char* TypeName(DWORD type)
{
    switch (type) {
    case REG_SZ:
        return "REG_SZ";
    case REG_EXPAND_SZ:
        return "REG_EXPAND_SZ";
    case REG_MULTI_SZ:
        return "REG_MULTI_SZ";
    case REG_DWORD:
        return "REG_DWORD";
    case REG_QWORD:
        return "REG_QWORD";
    case REG_BINARY:
        return "REG_BINARY";
    case REG_NONE:
        return "REG_NONE";
    default:
        return "REG_OTHER";
    }
}

// Chooses the JSON form by registry type: a string, an array of strings, a number, or hex digits
// for the rest. REG_EXPAND_SZ is given as stored, with its variables unexpanded.
void WriteValueData(Json& json, DWORD type, const std::vector<BYTE>& data, DWORD size)
{
    const auto* wide = reinterpret_cast<const wchar_t*>(data.data());
    const size_t chars = size / sizeof(wchar_t);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // The registry does not force a terminator on stored strings, so the length is bounded by
        // the data size and ends at the first NUL if there is one.
        json.String(std::wstring(wide, wcsnlen(wide, chars)));
    } else if (type == REG_MULTI_SZ) {
        json.BeginArray();
        // The strings lie one after another, each with a NUL, and an empty one ends the list. For
        // the six characters a, NUL, b, c, NUL, NUL the loop reads at 0 and 2 and stops at 5,
        // giving a and bc.
        for (size_t at = 0; at < chars && wide[at] != L'\0';) {
            const size_t length = wcsnlen(wide + at, chars - at);
            json.String(std::wstring(wide + at, length));
            at += length + 1;
        }
        json.EndArray();
    } else if (type == REG_DWORD && size == 4) {
        json.Number(*reinterpret_cast<const DWORD*>(data.data()));
    } else if (type == REG_QWORD && size == 8) {
        json.Number(*reinterpret_cast<const long long*>(data.data()));
    } else {
        // Also reached by a DWORD or QWORD whose size does not fit its type, which could not be
        // read as a number. The bytes 0a ff become the string 0aff.
        std::string hex;
        char buffer[4];
        for (DWORD i = 0; i < size; ++i)
            std::snprintf(buffer, sizeof buffer, "%02x", data[i]), hex += buffer;
        json.String(hex);
    }
}

// Writes one member named by the path exactly as it was typed, prefix included. A key that cannot
// be opened gives exists false and two empty arrays, because both loops test Open before their
// first step.
void QueryRegistry(Json& json, const std::wstring& path)
{
    const RegKey key(path, KEY_READ, false);
    json.Key(Utf8(path));
    json.BeginObject();
    json.Key("exists"), json.Bool(key.Open());
    json.Key("values");
    json.BeginArray();
    for (DWORD index = 0; key.Open(); ++index) {
        // A value name can have 16,383 characters, plus the terminator.
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        // The first call has no data buffer and only reports type and size; the second, below,
        // fetches the data. Any failure ends the loop, which is also how the end of the list
        // shows.
        if (RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        // One extra zeroed character keeps the buffer non-empty for a value without data and puts
        // a NUL behind a string stored without one.
        std::vector<BYTE> data(size + sizeof(wchar_t), 0);
        // The length is capacity on entry and name length on return, so it must be reset or the
        // second call would see a buffer too small for the name and its terminator.
        nameLength = 16384;
        RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, data.data(), &size);
        json.BeginObject();
        json.Key("name"), json.String(std::wstring(name, nameLength));
        json.Key("type"), json.String(TypeName(type));
        json.Key("data"), WriteValueData(json, type, data, size);
        json.EndObject();
    }
    json.EndArray();
    json.Key("subkeys");
    json.BeginArray();
    for (DWORD index = 0; key.Open(); ++index) {
        // Key names are limited to 255 characters, so with the terminator this holds any of them.
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key.Get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        json.String(std::wstring(name, nameLength));
    }
    json.EndArray();
    json.EndObject();
}

// ---- actions ------------------------------------------------------------------------------------

// Each action writes its fields into an open object and returns whether it succeeded.
bool ActSend(Json& json, Args& args, bool post)
{
    // Each argument is taken in its own statement, because the order in which function arguments
    // are evaluated is not fixed and the queue must be read from left to right.
    HWND hwnd = ResolveWindow(args.Next("window"));
    const auto msg = static_cast<UINT>(args.Integer("message"));
    const auto wparam = static_cast<WPARAM>(args.Integer("wparam"));
    const auto lparam = static_cast<LPARAM>(args.Integer("lparam"));
    json.Key("hwnd"), json.Handle(hwnd);
    if (post) {
        // Success means that the message was queued; what the window does with it later is not
        // known here.
        const bool ok = PostMessageW(hwnd, msg, wparam, lparam);
        json.Key("ok"), json.Bool(ok);
        return ok;
    }
    DWORD_PTR result = 0;
    // Here ok says that the window answered within five seconds, while its answer is in result. A
    // handler that returns 0 therefore still counts as success.
    const bool ok = SendMessageTimeoutW(hwnd, msg, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    json.Key("ok"), json.Bool(ok);
    json.Key("result"), json.Number(static_cast<long long>(result));
    return ok;
}

bool ActClose(Json& json, Args& args)
{
    HWND hwnd = ResolveWindow(args.Next("window"));
    // Posted, so a window that answers with a modal box does not hold the inspector.
    const bool ok = PostMessageW(hwnd, WM_CLOSE, 0, 0);
    json.Key("hwnd"), json.Handle(hwnd);
    json.Key("ok"), json.Bool(ok);
    return ok;
}

// Wine's standalone tray is an ordinary window; a real taskbar stays above other windows.
// notopmost makes it an ordinary one again.
bool ActTopmost(Json& json, Args& args, bool topmost)
{
    HWND hwnd = ResolveWindow(args.Next("window"));
    // The two flags for move and size make the four zeros ignored, and SWP_NOACTIVATE leaves the
    // foreground window alone, so only the stacking changes.
    const bool ok = SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    json.Key("hwnd"), json.Handle(hwnd);
    json.Key("ok"), json.Bool(ok);
    // Read back after the call, so a test can check that the topmost bit really changed.
    json.Key("exstyle"), json.Number(static_cast<long long>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    return ok;
}

// The child windows of W (all levels), in the order EnumChildWindows gives them, so a test can
// address a dialog's controls with send.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

bool ActChildren(Json& json, Args& args)
{
    HWND parent = ResolveWindow(args.Next("window"));
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    json.Key("children");
    json.BeginArray();
    for (HWND child : children) {
        wchar_t cls[256] = L"", text[256] = L"";
        GetClassNameW(child, cls, 256);
        GetWindowTextW(child, text, 256);
        RECT rect{};
        GetWindowRect(child, &rect);
        json.BeginObject();
        json.Key("hwnd"), json.Handle(child);
        json.Key("class"), json.String(std::wstring(cls));
        json.Key("text"), json.String(std::wstring(text));
        json.Key("rect"), json.Rect(rect);
        json.Key("id"), json.Number(GetDlgCtrlID(child));
        json.Key("visible"), json.Bool(IsWindowVisible(child));
        json.EndObject();
    }
    json.EndArray();
    // Success depends on the parent and not on the number of children, since a window without any
    // is a valid answer.
    json.Key("ok"), json.Bool(IsWindow(parent));
    return IsWindow(parent);
}

// Takes another program's icon out of the notification area, as a restarting shell loses it.
bool ActTrayDelete(Json& json, Args& args)
{
    HWND hwnd = ResolveWindow(args.Next("window"));
    NOTIFYICONDATAW data{};
    // The oldest structure size is enough: the window and the icon id are what identify the icon
    // to delete.
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = hwnd;
    data.uID = static_cast<UINT>(args.Integer("icon id"));
    const bool ok = Shell_NotifyIconW(NIM_DELETE, &data);
    json.Key("hwnd"), json.Handle(hwnd);
    json.Key("ok"), json.Bool(ok);
    return ok;
}

// Registering the same name gives the same number in each program of the session, so windows that
// registered it recognise the message. It is posted to the top-level windows, so none of them can
// hold up the run.
bool ActBroadcast(Json& json, Args& args)
{
    const UINT msg = RegisterWindowMessageW(args.Next("message name").c_str());
    // A failed registration returns 0, and the test keeps that from being broadcast as message 0.
    const bool ok = msg != 0 && PostMessageW(HWND_BROADCAST, msg, 0, 0);
    json.Key("msg"), json.Number(msg);
    json.Key("ok"), json.Bool(ok);
    return ok;
}

bool ActForeground(Json& json, Args& args)
{
    HWND hwnd = ResolveWindow(args.Next("window"));
    const bool ok = SetForegroundWindow(hwnd);
    json.Key("hwnd"), json.Handle(hwnd);
    json.Key("ok"), json.Bool(ok);
    // The system may refuse or delay the change, so the window that holds the foreground
    // afterwards is reported next to the call's own result.
    json.Key("foreground"), json.Handle(GetForegroundWindow());
    return ok;
}

// Polls about every 10 ms until a matching window is visible or the time is up. A window that
// exists but is hidden is waited for, and if it stays hidden the action fails with a null hwnd.
bool ActWaitWindow(Json& json, Args& args)
{
    const std::wstring cls = args.Next("class"), title = args.Next("title");
    const long long timeout = args.Integer("timeout");
    // Empty text or * becomes a null pointer, which FindWindowW takes as any class or any title.
    // Otherwise the result points into cls or title, which outlive the loop.
    auto wanted = [](const std::wstring& s) { return s.empty() || s == L"*" ? nullptr : s.c_str(); };
    const double start = NowMs();
    HWND found = nullptr;
    for (;;) {
        found = FindWindowW(wanted(cls), wanted(title));
        // The time is tested after the search, so even a timeout of 0 looks once.
        if ((found && IsWindowVisible(found)) || NowMs() - start >= static_cast<double>(timeout))
            break;
        Sleep(10);
    }
    const bool ok = found && IsWindowVisible(found);
    json.Key("hwnd"), json.Handle(ok ? found : nullptr);
    json.Key("ms"), json.Real(NowMs() - start);
    json.Key("ok"), json.Bool(ok);
    return ok;
}

// Samples the window's layered alpha as often as the interval allows and keeps the changes
// only, so a fade's steps can be read back with their times.
bool ActWatchAlpha(Json& json, Args& args)
{
    const std::wstring windowName = args.Next("window");
    const double duration = static_cast<double>(args.Integer("duration"));
    // Without a number next in the queue the interval is 1 ms.
    const auto interval = static_cast<DWORD>(args.PeekNumber() ? args.Integer("interval") : 1);
    json.Key("changes");
    json.BeginArray();
    const double start = NowMs();
    long long samples = 0;
    // Signature of the last sample written. It starts empty, which no sample can equal, so the
    // first sample is recorded whatever it shows.
    std::string last;
    for (double now = start; now - start < duration; now = NowMs()) {
        HWND hwnd = ResolveWindow(windowName);
        BYTE alpha = 0;
        DWORD flags = 0;
        const bool exists = hwnd && IsWindow(hwnd);
        const bool visible = exists && IsWindowVisible(hwnd);
        // The alpha only means something when LWA_ALPHA is set; a window that has just a colour
        // key counts as having none.
        const bool layered = exists && GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA);
        // Joins handle, visibility and alpha into one comparable text, such as 1234v128, or 0h-
        // while there is no window. Samples 1234v255, 1234v255, 1234v200 give two entries. With
        // the handle in it, a window that is replaced by another at the same alpha is also a
        // change.
        const std::string state = std::to_string(reinterpret_cast<uintptr_t>(hwnd)) + (visible ? "v" : "h")
                                  + (layered ? std::to_string(alpha) : "-");
        ++samples;
        if (state != last) {
            last = state;
            json.BeginObject();
            json.Key("t"), json.Real(now - start);
            json.Key("hwnd"), json.Handle(exists ? hwnd : nullptr);
            json.Key("visible"), json.Bool(visible);
            json.Key("alpha");
            layered ? json.Number(alpha) : json.Null();
            json.EndObject();
        }
        // A lower bound: the system timer can make the real pause longer. The samples count
        // written at the end shows how densely the window was observed.
        Sleep(interval);
    }
    json.EndArray();
    json.Key("samples"), json.Number(samples);
    json.Key("ok"), json.Bool(true);
    return true;
}

// Samples the foreground window and keeps the changes, so a test sees a window that was in the
// foreground for a moment only.
bool ActWatchForeground(Json& json, Args& args)
{
    const double duration = static_cast<double>(args.Integer("duration"));
    const auto interval = static_cast<DWORD>(args.PeekNumber() ? args.Integer("interval") : 1);
    json.Key("changes");
    json.BeginArray();
    const double start = NowMs();
    HWND last = nullptr;
    // Needed because there may be no foreground window: the first sample can be null, which equals
    // the initial last and would otherwise go unrecorded.
    bool first = true;
    for (double now = start; now - start < duration; now = NowMs()) {
        HWND foreground = GetForegroundWindow();
        if (first || foreground != last) {
            first = false;
            last = foreground;
            json.BeginObject();
            json.Key("t"), json.Real(now - start);
            json.Key("hwnd"), json.Handle(foreground);
            json.EndObject();
        }
        Sleep(interval);
    }
    json.EndArray();
    json.Key("ok"), json.Bool(true);
    return true;
}

// Creates the key if needed and writes one value. The four arguments are read before the registry
// is touched, so a command line that ends early changes nothing.
bool ActRegSet(Json& json, Args& args)
{
    const std::wstring path = args.Next("key"), name = args.Next("value name"), type = args.Next("type");
    const std::wstring data = args.Next("data");
    const RegKey key(path, KEY_SET_VALUE, true);
    LONG status = key.Status();
    if (key.Open() && type == L"dword") {
        // Base 0 again, so 16 and 0x10 store the same number; only the low 32 bits are kept.
        const auto value = static_cast<DWORD>(std::wcstoull(data.c_str(), nullptr, 0));
        status =
            RegSetValueExW(key.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    } else if (key.Open() && type == L"sz") {
        // The size is in bytes and includes the terminator: abc gives (3 + 1) * 2 = 8.
        status = RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    } else if (key.Open()) {
        throw UsageError("reg-set type must be dword or sz");
    }
    json.Key("status"), json.Number(status);
    json.Key("ok"), json.Bool(status == ERROR_SUCCESS);
    return status == ERROR_SUCCESS;
}

// RegDeleteTree is newer than the systems the tools are built for, so the tree is walked here.
LONG DeleteTree(const std::wstring& path)
{
    {
        // The inner block closes this handle before the key is deleted below; a key with an open
        // handle would only be marked for deletion and stay until the handle closes.
        const RegKey key(path, KEY_READ, false);
        if (!key.Open())
            return key.Status();
        wchar_t name[256];
        DWORD nameLength = 256;
        // Index 0 is read each time because deleting a subkey moves the next one into its place; a
        // rising index would skip every second one.
        while (RegEnumKeyExW(key.Get(), 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            // The root prefix stays in the path on the way down. A subkey that cannot be deleted
            // would be found at index 0 for ever, so the loop stops there.
            if (DeleteTree(path + L"\\" + std::wstring(name, nameLength)) != ERROR_SUCCESS)
                break;
            nameLength = 256;
        }
    }
    std::wstring sub = path;
    HKEY root = HKEY_CURRENT_USER;
    if (sub.rfind(L"HKLM\\", 0) == 0)
        root = HKEY_LOCAL_MACHINE, sub.erase(0, 5);
    else if (sub.rfind(L"HKCU\\", 0) == 0)
        sub.erase(0, 5);
    // RegDeleteKeyW refuses a key that still has subkeys, so for A\B\C the order is C, B, A. After
    // a failure below, this call fails as well and its status reaches the caller.
    return RegDeleteKeyW(root, sub.c_str());
}

bool ActRegDelete(Json& json, Args& args)
{
    const LONG status = DeleteTree(args.Next("key"));
    // A missing key counts as success, so a test can clean up without knowing whether the key was
    // created. The status still tells the two cases apart.
    const bool ok = status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    json.Key("status"), json.Number(status);
    json.Key("ok"), json.Bool(ok);
    return ok;
}

bool ActRegDeny(Json& json, Args& args)
{
    const std::wstring path = args.Next("key");
    // Access is checked when a handle is opened, so this one, opened before the change, can still
    // replace the DACL.
    const RegKey key(path, KEY_ALL_ACCESS, true);
    LONG status = key.Status();
    if (key.Open()) {
        // Everyone: denied writes and subkeys; the owner keeps reading and changing the DACL.
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        EXPLICIT_ACCESSW entries[2] = {};
        // The denied rights are the ones needed to write values and create subkeys.
        // SetEntriesInAclW places deny entries ahead of the grants, so they win for everyone.
        entries[0].grfAccessPermissions = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
        entries[0].grfAccessMode = DENY_ACCESS;
        // DELETE is among the granted rights, so that the key can be removed again after the test.
        entries[1].grfAccessPermissions = KEY_READ | READ_CONTROL | WRITE_DAC | DELETE;
        entries[1].grfAccessMode = GRANT_ACCESS;
        for (auto& entry : entries) {
            entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
            entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
            // With the SID form chosen above, this field carries the SID pointer in place of a
            // name, so the SID has to live until the ACL has been built.
            entry.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
        }
        PACL acl = nullptr;
        status = static_cast<LONG>(SetEntriesInAclW(2, entries, nullptr, &acl));
        if (status == ERROR_SUCCESS)
            status = static_cast<LONG>(SetSecurityInfo(key.Get(), SE_REGISTRY_KEY,
                                                       DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                                       nullptr, nullptr, acl, nullptr));
        LocalFree(acl);
        FreeSid(everyone);
    }
    json.Key("status"), json.Number(status);
    // Opens the key the way a program about to write would. The outcome is reported only: a system
    // that does not enforce the DACL gives probe 0, and ok still says whether the DACL was set.
    const RegKey probe(path, KEY_SET_VALUE, true);
    json.Key("probe"), json.Number(probe.Status());
    json.Key("ok"), json.Bool(status == ERROR_SUCCESS);
    return status == ERROR_SUCCESS;
}

// A FILETIME counts units of 100 ns, 10,000 to the millisecond, so a low part of 25,000 is 2.5 ms.
// The high part is widened before the shift, since shifting a 32-bit value by 32 is undefined.
double FileTimeMs(const FILETIME& t)
{
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
}

// Takes one snapshot of a running process. A memory or time query that fails leaves its keys out,
// while ok only says that the process could be opened.
bool ActProcessStats(Json& json, Args& args)
{
    const auto pid = static_cast<DWORD>(args.Integer("pid"));
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) {
        json.Key("error"), json.Number(GetLastError());
        json.Key("ok"), json.Bool(false);
        return false;
    }
    json.Key("gdi"), json.Number(GetGuiResources(process, GR_GDIOBJECTS));
    json.Key("user"), json.Number(GetGuiResources(process, GR_USEROBJECTS));
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    // The structure is passed as its shorter base type; the size argument tells the call that the
    // extended one, with PrivateUsage, is there to be filled.
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        // Wine leaves PrivateUsage 0 for other processes; on XP it equals the pagefile usage.
        json.Key("private"),
            json.Number(static_cast<long long>(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage));
        json.Key("working_set"), json.Number(static_cast<long long>(memory.WorkingSetSize));
    }
    FILETIME created{}, exited{}, kernel{}, user{};
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        // Both times are totals since the process started, so the load over a period is the
        // difference between two calls.
        json.Key("kernel_ms"), json.Real(FileTimeMs(kernel));
        json.Key("user_ms"), json.Real(FileTimeMs(user));
    }
    CloseHandle(process);
    json.Key("ok"), json.Bool(true);
    return true;
}

// Reached only by words that neither kind of query took. Each action consumes its own arguments,
// so a surplus argument is read as the next command and ends in the error at the bottom.
bool RunAction(Json& json, Args& args, const std::wstring& command)
{
    if (command == L"reg-deny")
        return ActRegDeny(json, args);
    if (command == L"process-stats")
        return ActProcessStats(json, args);
    if (command == L"send" || command == L"post")
        return ActSend(json, args, command == L"post");
    if (command == L"close")
        return ActClose(json, args);
    if (command == L"broadcast")
        return ActBroadcast(json, args);
    if (command == L"foreground-set")
        return ActForeground(json, args);
    if (command == L"topmost" || command == L"notopmost")
        return ActTopmost(json, args, command == L"topmost");
    if (command == L"children")
        return ActChildren(json, args);
    if (command == L"tray-delete")
        return ActTrayDelete(json, args);
    if (command == L"wait-window")
        return ActWaitWindow(json, args);
    if (command == L"watch-alpha")
        return ActWatchAlpha(json, args);
    if (command == L"watch-foreground")
        return ActWatchForeground(json, args);
    if (command == L"reg-set")
        return ActRegSet(json, args);
    if (command == L"reg-delete")
        return ActRegDelete(json, args);
    throw UsageError("unknown command: " + Utf8(command));
}

// Queries go straight into the top-level object; registry queries and actions are collected
// apart, under "reg" and "actions", so several of them can share one call.
bool RunQuery(Json& json, const std::wstring& command)
{
    if (command == L"windows")
        QueryWindows(json);
    else if (command == L"foreground")
        json.Key("foreground"), json.Handle(GetForegroundWindow());
    else if (command == L"workarea")
        QueryWorkArea(json);
    else if (command == L"monitors")
        QueryMonitors(json);
    else if (command == L"cursor")
        QueryCursor(json);
    else if (command == L"menu-items")
        QueryMenuItems(json);
    else
        return false;
    return true;
}

// Returns true when the word was reg and its key path has been consumed, false with the queue
// untouched.
bool RunRegistryQuery(Json& regs, Args& args, const std::wstring& command)
{
    if (command == L"reg")
        QueryRegistry(regs, args.Next("key"));
    else
        return false;
    return true;
}

void WriteOutput(const std::string& text, const std::wstring& file)
{
    if (file.empty()) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Written beside and renamed, so a reader polling for the file never sees half of it.
    const std::wstring temp = file + L".part";
    // The sharing mode of 0 keeps other programs from opening the temporary file while it is being
    // written.
    HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // Must come before the rename, which the unshared open handle would block.
    CloseHandle(handle);
    MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

// Runs the commands strictly from left to right in one process, so a query placed after an action
// sees the desktop as that action left it.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Args args;
    std::wstring out;
    if (args.Peek(L"--out")) {
        args.Next("--out");
        out = args.Next("output file");
    }
    // Three writers, because queries, registry queries and actions can be mixed on the command
    // line while each group needs one container of its own.
    Json json, regs, actions;
    int status = 0;
    json.BeginObject();
    regs.BeginObject();
    actions.BeginArray();
    try {
        while (!args.Empty()) {
            const std::wstring command = args.Next("command");
            // Stops at the first function that knows the word; only the registry query takes an
            // argument from the queue.
            if (RunQuery(json, command) || RunRegistryQuery(regs, args, command))
                continue;
            actions.BeginObject();
            actions.Key("cmd"), actions.String(command);
            // A failed action sets the exit code for good, but the commands after it still run and
            // report.
            if (!RunAction(actions, args, command))
                status = 1;
            actions.EndObject();
        }
        regs.EndObject();
        actions.EndArray();
        json.Key("reg"), json.Raw(regs.text);
        json.Key("actions"), json.Raw(actions.text);
    } catch (const UsageError& error) {
        // An error can leave regs and actions half written, so neither is spliced in. The main
        // object is between members at this point and stays valid: it holds the queries that ran,
        // plus the error. Actions already performed keep their effect but are not listed.
        json.Key("error"), json.String(std::string(error.what()));
        status = 2;
    }
    json.EndObject();
    WriteOutput(json.text + "\n", out);
    return status;
}
