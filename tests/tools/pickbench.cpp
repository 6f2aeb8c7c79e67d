// Benchmark of picks with many windows on the desktop.
//
//   pickbench hold COUNT x,y,w,h READYFILE OUTFILE TITLE...
//       shows COUNT small top-level windows ("Pick Bench 1" ...) in a grid inside the area, writes
//       "ready COUNT" to READYFILE, then times every real (not synthesized) left click: from the
//       button's release to the window titled TITLE whose rectangle holds the click being the
//       foreground window. One line per click, appended to OUTFILE: "pick MS HWND", "miss X Y"
//       (the click was on none of the titled windows) or "timeout HWND" (not in front in 5 s).
//   pickbench enumerate REPEATS OUTFILE
//       times REPEATS bare enumerations of the visible top-level windows with GetWindowRect of
//       each, as seen from a process that owns none of them, then REPEATS enumerations that also
//       read what a pick reads of each window (title, class, placement) and look at the message
//       queue after each; writes "bare_median_ms bare_p90_ms windows reads_median_ms reads_p90_ms".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCell = 8;
constexpr int kSide = 6;
constexpr double kPickTimeoutMs = 5000;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- enumerate ---------------------------------------------------------------------------------

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM list)
{
    if (IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectWithReads(HWND hwnd, LPARAM list)
{
    if (!IsWindowVisible(hwnd))
        return TRUE;
    char title[80], cls[80];
    GetWindowTextA(hwnd, title, sizeof title);
    GetClassNameA(hwnd, cls, sizeof cls);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return TRUE;
}

struct Timing {
    double median = 0, p90 = 0;
    std::size_t windows = 0;
};

Timing TimeEnumeration(int repeats, WNDENUMPROC collect)
{
    std::vector<double> ms;
    Timing timing;
    for (int i = 0; i < repeats; ++i) {
        std::vector<HWND> list;
        const auto start = Clock::now();
        EnumWindows(collect, reinterpret_cast<LPARAM>(&list));
        RECT rect;
        for (HWND hwnd : list)
            GetWindowRect(hwnd, &rect);
        ms.push_back(MsSince(start));
        timing.windows = list.size();
    }
    std::sort(ms.begin(), ms.end());
    timing.median = ms[ms.size() / 2];
    timing.p90 = ms[ms.size() * 9 / 10];
    return timing;
}

int Enumerate(int repeats, const char* outPath)
{
    const Timing bare = TimeEnumeration(repeats, &CollectVisible);
    const Timing reads = TimeEnumeration(repeats, &CollectWithReads);
    FILE* out = std::fopen(outPath, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%.3f %.3f %u %.3f %.3f\n", bare.median, bare.p90, static_cast<unsigned>(bare.windows),
                 reads.median, reads.p90);
    std::fclose(out);
    return 0;
}

// ---- hold --------------------------------------------------------------------------------------

struct Click {
    bool pending = false;
    POINT at{};
    Clock::time_point released;
};

Click lastClick;

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data)
{
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    // The program under test synthesizes a press and release of its own while it activates.
    if (code == HC_ACTION && message == WM_LBUTTONUP && !(info->flags & LLMHF_INJECTED)) {
        lastClick.pending = true;
        lastClick.at = info->pt;
        lastClick.released = Clock::now();
    }
    return CallNextHookEx(nullptr, code, message, data);
}

void ShowWindows(HINSTANCE instance, int count, const RECT& area)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "PickBenchWindow";
    RegisterClassA(&wc);
    const int columns = std::max(1, static_cast<int>((area.right - area.left) / kCell));
    for (int i = 0; i < count; ++i) {
        const std::string title = "Pick Bench " + std::to_string(i + 1);
        const int x = area.left + (i % columns) * kCell, y = area.top + (i / columns) * kCell;
        HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, title.c_str(), WS_POPUP,
                                    x, y, kSide, kSide, nullptr, nullptr, instance, nullptr);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

HWND TitledWindowAt(POINT at, const std::vector<std::string>& titles)
{
    for (const std::string& title : titles) {
        HWND hwnd = FindWindowA(nullptr, title.c_str());
        RECT rect;
        if (hwnd && GetWindowRect(hwnd, &rect) && PtInRect(&rect, at))
            return hwnd;
    }
    return nullptr;
}

void Append(const char* outPath, const std::string& line)
{
    if (FILE* out = std::fopen(outPath, "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

std::string HandleText(HWND hwnd) { return std::to_string(reinterpret_cast<UINT_PTR>(hwnd)); }

int Hold(HINSTANCE instance, int count, const RECT& area, const char* readyPath, const char* outPath,
         const std::vector<std::string>& titles)
{
    ShowWindows(instance, count, area);
    Pump();
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &MouseHook, instance, 0);
    if (!hook)
        return 1;
    if (FILE* ready = std::fopen(readyPath, "w")) {
        std::fprintf(ready, "ready %d\n", count);
        std::fclose(ready);
    }
    HWND expected = nullptr;
    Clock::time_point released;
    for (;;) {
        // Short waits: the hook must answer at once, and the foreground is sampled between them.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        Pump();
        if (lastClick.pending) {
            lastClick.pending = false;
            released = lastClick.released;
            expected = TitledWindowAt(lastClick.at, titles);
            if (!expected)
                Append(outPath, "miss " + std::to_string(lastClick.at.x) + " " + std::to_string(lastClick.at.y));
        }
        if (!expected)
            continue;
        const double ms = MsSince(released);
        if (GetForegroundWindow() == expected) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", ms);
            Append(outPath, std::string("pick ") + text + " " + HandleText(expected));
            expected = nullptr;
        } else if (ms > kPickTimeoutMs) {
            Append(outPath, "timeout " + HandleText(expected));
            expected = nullptr;
        }
    }
}

RECT ParseArea(const char* text)
{
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(text, "%d,%d,%d,%d", &x, &y, &w, &h);
    return {x, y, x + w, y + h};
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    const std::string mode = __argc > 1 ? __argv[1] : "";
    if (mode == "enumerate" && __argc == 4)
        return Enumerate(std::max(1, std::atoi(__argv[2])), __argv[3]);
    if (mode == "hold" && __argc >= 7) {
        const std::vector<std::string> titles(__argv + 6, __argv + __argc);
        return Hold(instance, std::atoi(__argv[2]), ParseArea(__argv[3]), __argv[4], __argv[5], titles);
    }
    return 2;
}
