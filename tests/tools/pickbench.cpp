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
//   pickbench split REPEATS OUTFILE TITLE_A TITLE_B
//       times the program's own pick code in this process, which owns none of the windows: its
//       enumeration with the reads but no message processing, then with the message processing
//       after each window, and its ActivateWindow on the windows titled TITLE_A and TITLE_B in
//       turn; writes "reads_median_ms messages_median_ms activation_median_ms windows", then the
//       medians of the activation's click stage in parts: "form_shown click_taken foreground destroyed".
//   pickbench picker READYFILE
//       the same-reads baseline of a whole pick: a layered window over the work area that,
//       for each click on it, enumerates the visible top-level windows with the reads a pick makes
//       (title, class, placement, the message queue after each), takes the first other window
//       under the cursor (passing over the program's overlays by the title and class it has
//       read), goes back over the window picked before and hands the new one to SetForegroundWindow.
//       Time its picks with "hold".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/WindowPicker.h"
#include "utils/ForegroundActivation.h"
#include "utils/WindowPort.h"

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

struct PickReads {
    char title[80];
    char cls[80];
};

// What a pick reads of each visible window: title, class and placement.
PickReads ReadAsAPick(HWND hwnd)
{
    PickReads reads{};
    GetWindowTextA(hwnd, reads.title, sizeof reads.title);
    GetClassNameA(hwnd, reads.cls, sizeof reads.cls);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    return reads;
}

void Pump();

BOOL CALLBACK CollectWithReads(HWND hwnd, LPARAM list)
{
    if (!IsWindowVisible(hwnd))
        return TRUE;
    ReadAsAPick(hwnd);
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    Pump();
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

// ---- split: the program's own code ---------------------------------------------------------------

// The picker's view of a program with none of its own windows on the desktop.
class BenchHost final : public PickerHost {
public:
    explicit BenchHost(bool pump) : pump_(pump) {}
    HWND ApplicationWindow() override { return nullptr; }
    HWND MainFormWindow() override { return nullptr; }
    HWND SecondFormWindow() override { return nullptr; }
    HWND OptionFormWindow() override { return nullptr; }
    HWND AboutFormWindow() override { return nullptr; }
    void ProcessMessages() override
    {
        if (!pump_)
            return;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

private:
    bool pump_;
};

double Median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

template <typename Step>
double MedianOf(int repeats, Step step)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        step(i);
        ms.push_back(MsSince(start));
    }
    return Median(ms);
}

int Split(int repeats, const char* outPath, const char* titleA, const char* titleB)
{
    CreateWindowList();
    // A point no window holds: every entry's rectangle is looked at, as at the worst pick.
    const POINT nowhere{-32000, -32000};
    BenchHost quiet(false), pumping(true);
    const double reads = MedianOf(repeats, [&](int) { TopWindowAt(nowhere, quiet); });
    const double messages = MedianOf(repeats, [&](int) { TopWindowAt(nowhere, pumping); });
    const std::size_t windows = WindowList->Count();
    const HWND targets[2] = {FindWindowA(nullptr, titleA), FindWindowA(nullptr, titleB)};
    const double activation = MedianOf(repeats, [&](int i) { ActivateWindow(targets[i % 2]); });
    // The click stage's parts through the same port, in its order.
    WindowPort& ws = SystemWindowPort();
    std::vector<double> show, click, foreground, destroy;
    for (int i = 0; i < repeats; ++i) {
        auto start = Clock::now();
        auto form = ws.ShowTemporaryTopmostForm(ws.CursorPos());
        show.push_back(MsSince(start));
        start = Clock::now();
        ws.MouseEvent(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        ws.MouseEvent(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        form->ConsumeClick();
        click.push_back(MsSince(start));
        start = Clock::now();
        ws.SetForegroundWindow(targets[i % 2]);
        foreground.push_back(MsSince(start));
        start = Clock::now();
        form.reset();
        destroy.push_back(MsSince(start));
    }
    DestroyWindowList();
    FILE* out = std::fopen(outPath, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%.3f %.3f %.3f %u %.3f %.3f %.3f %.3f\n", reads, messages, activation,
                 static_cast<unsigned>(windows), Median(show), Median(click), Median(foreground), Median(destroy));
    std::fclose(out);
    return 0;
}

// ---- picker: the same-reads baseline of a whole pick ------------------------------------------------

struct BaselinePick {
    HWND self = nullptr;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectForPick(HWND hwnd, LPARAM param)
{
    auto& pick = *reinterpret_cast<BaselinePick*>(param);
    if (hwnd == pick.self || !IsWindowVisible(hwnd))
        return TRUE;
    const PickReads reads = ReadAsAPick(hwnd);
    if (std::string(reads.cls) != "TForm" || std::string(reads.title) != "Kestu Glimmerhood")
        pick.found.push_back(hwnd);
    Pump();
    return TRUE;
}

LRESULT CALLBACK PickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (msg == WM_LBUTTONUP) {
        POINT at;
        GetCursorPos(&at);
        BaselinePick pick;
        pick.self = hwnd;
        EnumWindows(&CollectForPick, reinterpret_cast<LPARAM>(&pick));
        for (HWND candidate : pick.found) {
            RECT rect;
            if (GetWindowRect(candidate, &rect) && rect.left <= at.x && at.x <= rect.right && rect.top <= at.y
                && at.y <= rect.bottom) {
                // Back over the window picked before, as the program's overlays go.
                SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                SetForegroundWindow(candidate);
                break;
            }
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int Picker(HINSTANCE instance, const char* readyPath)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PickerProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "PickBenchPicker";
    RegisterClassA(&wc);
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    HWND hwnd =
        CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, "Pick Baseline", WS_POPUP, area.left,
                        area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    SetLayeredWindowAttributes(hwnd, 0, 150, LWA_ALPHA);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    Pump();
    if (FILE* ready = std::fopen(readyPath, "w")) {
        std::fprintf(ready, "ready\n");
        std::fclose(ready);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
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
        HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, title.c_str(), WS_POPUP, x,
                                    y, kSide, kSide, nullptr, nullptr, instance, nullptr);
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
    if (mode == "split" && __argc == 6)
        return Split(std::max(1, std::atoi(__argv[2])), __argv[3], __argv[4], __argv[5]);
    if (mode == "picker" && __argc == 3)
        return Picker(instance, __argv[2]);
    if (mode == "hold" && __argc >= 7) {
        const std::vector<std::string> titles(__argv + 6, __argv + __argc);
        return Hold(instance, std::atoi(__argv[2]), ParseArea(__argv[3]), __argv[4], __argv[5], titles);
    }
    return 2;
}
