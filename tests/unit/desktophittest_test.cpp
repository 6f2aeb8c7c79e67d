// The desktop hit test against a scripted list view in a pretend shell process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "utils/DesktopHitTest.h"

namespace {

HWND FakeWnd(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(n)); }
HANDLE FakeProcess() { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x77)); }

const HWND kProgman = FakeWnd(0x100);
const HWND kDefView = FakeWnd(0x200);
const HWND kListView = FakeWnd(0x300);
const HWND kEmptyWorker = FakeWnd(0x400);
const HWND kWorker = FakeWnd(0x500);
const HWND kWorkerDefView = FakeWnd(0x600);
const HWND kWorkerListView = FakeWnd(0x700);
HANDLE SelfProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }
constexpr DWORD kPid = 4242;
constexpr std::uint32_t kBase = 0x00A10000;

struct Write {
    std::uint32_t target;
    std::vector<std::uint8_t> bytes;
};

// A shell process with one committed buffer and a list view answering the two messages.
class FakeShell : public RemoteProcessPort {
public:
    // Scripted desktop.
    bool hasProgman = true, hasChild = true, hasGrandchild = true;
    DWORD pid = kPid;
    std::int32_t hitIndex = -1;
    std::vector<std::string> captions;
    bool wineTextQuirk = false; // Wine: fills cchTextMax without a NUL and returns the full length
    // The shell of a 64-bit Windows: its list view reads the 64-bit LVITEMA.
    bool listView64 = false;
    // IsWow64Process: absent (a 32-bit Windows before XP SP2) unless set; its answers.
    bool hasIsWow64 = false, selfWow64 = false, shellWow64 = false;
    // Top-level "WorkerW" windows in z-order; the one at workerWithDefView holds the desktop's view.
    std::vector<HWND> workers;
    bool workerHasListView = true;
    // Logical-to-physical conversion: which of the two functions the system has, and its scale.
    bool hasPerMonitorConversion = false, hasSystemConversion = false, conversionFails = false;
    double scale = 1.0;
    POINT logicalClientOrigin{0, 0};
    // Messages whose answer does not come in time (a hung shell).
    std::set<UINT> timesOut;
    // Failure injection: the named call fails with this code.
    std::string failCall;
    DWORD failCode = 0;

    // What happened.
    std::vector<std::string> calls;
    std::vector<Write> writes;
    DWORD openedAccess = 0;
    BOOL openedInherit = TRUE;
    DWORD openedPid = 0;
    std::int32_t allocSize = 0;
    DWORD allocType = 0, allocProtect = 0, freeType = 0;
    std::vector<std::int32_t> readCounts;
    std::vector<std::uint32_t> readSources;
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<LPARAM> messageParams;
    std::vector<UINT> timeouts;
    std::vector<DWORD> opens;         // the access asked for at each OpenProcess
    std::vector<std::string> queries; // look-ups that touch no memory: bitness and coordinates
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(4096, 0xCC);

    HWND FindTopLevel(const char* className) override
    {
        calls.push_back(std::string("FindTopLevel:") + className);
        return hasProgman ? kProgman : nullptr;
    }
    HWND FirstChild(HWND parent) override
    {
        calls.push_back("FirstChild");
        if (parent == kProgman)
            return hasChild ? kDefView : nullptr;
        if (parent == kDefView)
            return hasGrandchild ? kListView : nullptr;
        return nullptr;
    }
    HWND FindTopLevelAfter(HWND after, const char* className) override
    {
        calls.push_back(std::string("FindTopLevel:") + className);
        EXPECT_STREQ(className, "WorkerW");
        auto next = after ? std::find(workers.begin(), workers.end(), after) + 1 : workers.begin();
        return next < workers.end() ? *next : nullptr;
    }
    HWND FindChild(HWND parent, const char* className) override
    {
        calls.push_back(std::string("FindChild:") + className);
        if (parent == kWorker && std::string(className) == "SHELLDLL_DefView")
            return kWorkerDefView;
        if (parent == kWorkerDefView && std::string(className) == "SysListView32")
            return workerHasListView ? kWorkerListView : nullptr;
        return nullptr;
    }
    DWORD WindowProcessId(HWND wnd) override
    {
        calls.push_back("WindowProcessId");
        EXPECT_TRUE(wnd == kListView || wnd == kWorkerListView);
        return pid;
    }
    HANDLE CurrentProcess() override { return SelfProcess(); }
    OsCall IsWow64Process(HANDLE process, bool& wow64) override
    {
        queries.push_back(process == SelfProcess() ? "IsWow64Process:self" : "IsWow64Process:shell");
        if (!hasIsWow64)
            return OsCall::Absent;
        if (Fails(process == SelfProcess() ? "IsWow64Process:self" : "IsWow64Process:shell"))
            return OsCall::Failed;
        EXPECT_TRUE(process == SelfProcess() || process == FakeProcess());
        wow64 = process == SelfProcess() ? selfWow64 : shellWow64;
        return OsCall::Done;
    }
    POINT ClientOrigin(HWND) override
    {
        queries.push_back("ClientOrigin");
        return logicalClientOrigin;
    }
    OsCall LogicalToPhysicalPerMonitor(HWND, POINT& point) override
    {
        queries.push_back("LogicalToPhysicalPerMonitor");
        return Scale(hasPerMonitorConversion, point);
    }
    OsCall LogicalToPhysical(HWND, POINT& point) override
    {
        queries.push_back("LogicalToPhysical");
        return Scale(hasSystemConversion, point);
    }
    HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override
    {
        calls.push_back("OpenProcess");
        opens.push_back(access);
        if (access == PROCESS_QUERY_INFORMATION)
            return Fails("OpenProcess:query") ? nullptr : FakeProcess();
        openedAccess = access;
        openedInherit = inherit;
        openedPid = processId;
        return Fails("OpenProcess") ? nullptr : FakeProcess();
    }
    std::uint32_t VirtualAllocEx(HANDLE process, std::int32_t size, DWORD type, DWORD protect) override
    {
        calls.push_back("VirtualAllocEx");
        EXPECT_EQ(process, FakeProcess());
        allocSize = size;
        allocType = type;
        allocProtect = protect;
        return Fails("VirtualAllocEx") ? 0 : kBase;
    }
    bool WriteProcessMemory(HANDLE process, std::uint32_t target, const void* source, std::int32_t count) override
    {
        calls.push_back("WriteProcessMemory");
        EXPECT_EQ(process, FakeProcess());
        if (Fails("WriteProcessMemory"))
            return false;
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        writes.push_back({target, std::vector<std::uint8_t>(bytes, bytes + count)});
        std::memcpy(At(target), source, static_cast<std::size_t>(count));
        return true;
    }
    bool ReadProcessMemory(HANDLE process, std::uint32_t source, void* target, std::int32_t count,
                           std::int32_t& read) override
    {
        calls.push_back("ReadProcessMemory");
        EXPECT_EQ(process, FakeProcess());
        readCounts.push_back(count);
        readSources.push_back(source);
        if (Fails("ReadProcessMemory"))
            return false;
        std::memcpy(target, At(source), static_cast<std::size_t>(count));
        read = count;
        return true;
    }
    bool VirtualFreeEx(HANDLE process, std::uint32_t address, DWORD type) override
    {
        calls.push_back("VirtualFreeEx");
        EXPECT_EQ(process, FakeProcess());
        EXPECT_EQ(address, kBase);
        freeType = type;
        return !Fails("VirtualFreeEx");
    }
    void CloseHandle(HANDLE handle) override
    {
        calls.push_back("CloseHandle");
        EXPECT_EQ(handle, FakeProcess());
        lastError = 9999; // CloseHandle may well change the last error
    }
    std::optional<std::intptr_t> Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs) override
    {
        calls.push_back("Send");
        EXPECT_TRUE(wnd == kListView || wnd == kWorkerListView);
        messages.emplace_back(msg, wParam);
        messageParams.push_back(lParam);
        timeouts.push_back(timeoutMs);
        if (timesOut.count(msg))
            return std::nullopt;
        if (msg == 0x1012) {
            auto* hit = At(static_cast<std::uint32_t>(lParam));
            std::memcpy(hit + 12, &hitIndex, 4);
            return hitIndex;
        }
        if (msg == 0x102D)
            return GetItemText(static_cast<int>(wParam), static_cast<std::uint32_t>(lParam));
        return 0;
    }
    DWORD LastError() override { return lastError; }

    bool InBuffer(std::uint64_t address) const { return address >= kBase && address < kBase + memory.size(); }
    std::uint8_t* At(std::uint32_t address)
    {
        EXPECT_GE(address, kBase);
        EXPECT_LT(address, kBase + memory.size());
        return memory.data() + (address - kBase);
    }

private:
    bool Fails(const std::string& call)
    {
        if (call != failCall)
            return false;
        lastError = failCode;
        return true;
    }

    OsCall Scale(bool present, POINT& point)
    {
        if (!present)
            return OsCall::Absent;
        if (conversionFails)
            return OsCall::Failed;
        point.x = static_cast<LONG>(std::lround(point.x * scale));
        point.y = static_cast<LONG>(std::lround(point.y * scale));
        return OsCall::Done;
    }

    // What a list view does with LVM_GETITEMTEXTA: follows pszText and cchTextMax of the
    // record, at the offsets of its own word size; a pointer outside our buffer copies nothing.
    std::intptr_t GetItemText(int index, std::uint32_t record)
    {
        std::uint64_t text = 0;
        std::int32_t max = 0;
        std::memcpy(&text, At(record) + (listView64 ? 24 : 20), listView64 ? 8 : 4);
        std::memcpy(&max, At(record) + (listView64 ? 32 : 24), 4);
        if (!InBuffer(text) || max <= 0)
            return 0;
        const std::string& caption = captions.at(static_cast<std::size_t>(index));
        if (wineTextQuirk) {
            const std::size_t n = std::min(caption.size(), static_cast<std::size_t>(max));
            std::memcpy(At(Text(text)), caption.data(), n);
            if (n < static_cast<std::size_t>(max))
                At(Text(text))[n] = 0;
            return static_cast<std::intptr_t>(caption.size());
        }
        const std::size_t n = std::min(caption.size(), static_cast<std::size_t>(max - 1));
        std::memcpy(At(Text(text)), caption.data(), n);
        At(Text(text))[n] = 0;
        return static_cast<std::intptr_t>(n);
    }

    static std::uint32_t Text(std::uint64_t address) { return static_cast<std::uint32_t>(address); }

    DWORD lastError = 0;
};

int Count(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

std::vector<std::string> RemoteCalls(const std::vector<std::string>& calls)
{
    std::vector<std::string> result;
    for (const auto& c : calls)
        if (c != "FirstChild" && c.rfind("FindTopLevel", 0) != 0 && c != "WindowProcessId")
            result.push_back(c);
    return result;
}

void ExpectReleased(const FakeShell& shell)
{
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
    EXPECT_EQ(CurrentRemoteState().buffer, 0u);
    EXPECT_EQ(Count(shell.calls, "CloseHandle"), 1);
}

TEST(DesktopHitTest, WritesTheItemAndHitTestRecordsByteForByte)
{
    FakeShell shell;
    shell.hitIndex = 1;
    shell.captions = {"first", "Recycle Bin"};
    EXPECT_EQ(DesktopItemTextAt(0x0123, -2, shell), "Recycle Bin");

    ASSERT_EQ(shell.writes.size(), 2u);
    const std::vector<std::uint8_t> item = {
        0,    0,    0,    0,    // mask
        0,    0,    0,    0,    // iItem
        0,    0,    0,    0,    // iSubItem
        0,    0,    0,    0,    // state
        0,    0,    0,    0,    // stateMask
        0x28, 0x00, 0xA1, 0x00, // pszText = buffer + 40
        0xFF, 0x00, 0x00, 0x00, // cchTextMax = 255
        0,    0,    0,    0,    // iImage
        0,    0,    0,    0,    // lParam
        0,    0,    0,    0,    // iIndent
    };
    const std::vector<std::uint8_t> hit = {
        0x23, 0x01, 0x00, 0x00, // pt.x
        0xFE, 0xFF, 0xFF, 0xFF, // pt.y
        0,    0,    0,    0,    // flags
        0,    0,    0,    0,    // iItem
        0,    0,    0,    0,    // iSubItem
    };
    EXPECT_EQ(shell.writes[0].target, kBase);
    EXPECT_EQ(shell.writes[0].bytes, item);
    EXPECT_EQ(shell.writes[1].target, kBase + 40);
    EXPECT_EQ(shell.writes[1].bytes, hit);

    EXPECT_EQ(shell.openedAccess, static_cast<DWORD>(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ));
    EXPECT_EQ(shell.openedInherit, FALSE);
    EXPECT_EQ(shell.openedPid, kPid);
    EXPECT_EQ(shell.allocSize, 4095);
    EXPECT_EQ(shell.allocType, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(shell.allocProtect, static_cast<DWORD>(PAGE_READWRITE));
    EXPECT_EQ(shell.freeType, static_cast<DWORD>(MEM_RELEASE));

    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[0], std::make_pair(UINT{0x1012}, WPARAM{0}));
    EXPECT_EQ(shell.messageParams[0], static_cast<LPARAM>(kBase + 40));
    EXPECT_EQ(shell.messages[1], std::make_pair(UINT{0x102D}, WPARAM{1}));
    EXPECT_EQ(shell.messageParams[1], static_cast<LPARAM>(kBase));
    // The hit-test record comes back whole, then the caption and its NUL.
    EXPECT_EQ(shell.readCounts, (std::vector<std::int32_t>{20, 12}));

    EXPECT_EQ(
        RemoteCalls(shell.calls),
        (std::vector<std::string>{"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "WriteProcessMemory", "Send",
                                  "ReadProcessMemory", "Send", "ReadProcessMemory", "VirtualFreeEx", "CloseHandle"}));
    ExpectReleased(shell);
}

TEST(DesktopHitTest, EmptySpaceStillOpensCommitsAndReleases)
{
    FakeShell shell;
    shell.hitIndex = -1;
    shell.captions = {"only"};
    EXPECT_EQ(DesktopItemTextAt(500, 500, shell), "");
    EXPECT_EQ(RemoteCalls(shell.calls),
              (std::vector<std::string>{"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "WriteProcessMemory",
                                        "Send", "ReadProcessMemory", "VirtualFreeEx", "CloseHandle"}));
    EXPECT_EQ(shell.messages.size(), 1u);
    ExpectReleased(shell);
}

struct CaptionCase {
    const char* name;
    std::string caption;
    bool wineQuirk;
    std::string expected;
    std::int32_t expectedRead;
};

class CaptionLength : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionLength, ComesBackCutAndTerminated)
{
    const CaptionCase& c = GetParam();
    FakeShell shell;
    shell.hitIndex = 0;
    shell.captions = {c.caption};
    shell.wineTextQuirk = c.wineQuirk;
    EXPECT_EQ(DesktopItemTextAt(10, 10, shell), c.expected);
    ASSERT_EQ(shell.readCounts.size(), 2u);
    EXPECT_EQ(shell.readCounts[1], c.expectedRead);
    ExpectReleased(shell);
}

const std::string k300 = [] {
    std::string s;
    for (int i = 0; i < 300; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}();

INSTANTIATE_TEST_SUITE_P(DesktopHitTest, CaptionLength,
                         testing::Values(CaptionCase{"Short", "My Computer", false, "My Computer", 12},
                                         CaptionCase{"Empty", "", false, "", 1},
                                         CaptionCase{"Exactly254", k300.substr(0, 254), false, k300.substr(0, 254),
                                                     255},
                                         CaptionCase{"Long300", k300, false, k300.substr(0, 254), 255},
                                         // Wine writes 255 characters with no NUL and returns 300.
                                         CaptionCase{"Long300WineQuirk", k300, true, k300.substr(0, 254), 255},
                                         CaptionCase{"EmptyWineQuirk", "", true, "", 1}),
                         [](const testing::TestParamInfo<CaptionCase>& p) { return std::string(p.param.name); });

TEST(DesktopHitTest, NegativeOrHugeTextCountsAreHeldToTheBuffer)
{
    EXPECT_EQ(desktop::TextReadCount(-5), 1);
    EXPECT_EQ(desktop::TextReadCount(0), 1);
    EXPECT_EQ(desktop::TextReadCount(17), 18);
    EXPECT_EQ(desktop::TextReadCount(254), 255);
    EXPECT_EQ(desktop::TextReadCount(100000), 255);
}

TEST(DesktopHitTest, CaptionStopsAtTheFirstNul)
{
    const std::uint8_t bytes[] = {'a', 'b', 0, 'c', 0};
    EXPECT_EQ(desktop::CaptionFromBytes(bytes, sizeof(bytes)), "ab");
    const std::uint8_t noNul[] = {'x', 'y', 'z'};
    EXPECT_EQ(desktop::CaptionFromBytes(noNul, sizeof(noNul)), "xyz");
}

struct FailureCase {
    const char* call;
    DWORD code;
    std::vector<std::string> expectedCalls;
};

class FailureAfterOpen : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureAfterOpen, RaisesThatCallsCodeAfterReleaseAndClose)
{
    const FailureCase& c = GetParam();
    FakeShell shell;
    shell.hitIndex = 0;
    shell.captions = {"doc.txt"};
    shell.failCall = c.call;
    shell.failCode = c.code;
    try {
        DesktopItemTextAt(1, 1, shell);
        FAIL() << "no error raised";
    } catch (const fw::OsError& e) {
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_NE(std::string(e.what()).find("Code: " + std::to_string(c.code)), std::string::npos) << e.what();
    }
    EXPECT_EQ(RemoteCalls(shell.calls), c.expectedCalls);
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
    EXPECT_EQ(CurrentRemoteState().buffer, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopHitTest, FailureAfterOpen,
    testing::Values(
        FailureCase{"OpenProcess", ERROR_ACCESS_DENIED, {"OpenProcess"}},
        FailureCase{"VirtualAllocEx", ERROR_NOT_ENOUGH_MEMORY, {"OpenProcess", "VirtualAllocEx", "CloseHandle"}},
        FailureCase{"WriteProcessMemory",
                    ERROR_PARTIAL_COPY,
                    {"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "VirtualFreeEx", "CloseHandle"}},
        FailureCase{"ReadProcessMemory",
                    ERROR_INVALID_HANDLE,
                    {"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "WriteProcessMemory", "Send",
                     "ReadProcessMemory", "VirtualFreeEx", "CloseHandle"}},
        FailureCase{"VirtualFreeEx",
                    ERROR_INVALID_PARAMETER,
                    {"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "WriteProcessMemory", "Send",
                     "ReadProcessMemory", "Send", "ReadProcessMemory", "VirtualFreeEx", "CloseHandle"}}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.call); });

struct MissingCase {
    const char* name;
    bool progman, child, grandchild;
    DWORD pid;
};

class NoListView : public testing::TestWithParam<MissingCase> {};

TEST_P(NoListView, GivesEmptyAndOpensNoProcess)
{
    const MissingCase& c = GetParam();
    FakeShell shell;
    shell.hasProgman = c.progman;
    shell.hasChild = c.child;
    shell.hasGrandchild = c.grandchild;
    shell.pid = c.pid;
    shell.hitIndex = 0;
    shell.captions = {"x"};
    EXPECT_EQ(DesktopItemTextAt(1, 1, shell), "");
    EXPECT_TRUE(RemoteCalls(shell.calls).empty());
    EXPECT_EQ(shell.calls.front(), "FindTopLevel:Progman");
}

INSTANTIATE_TEST_SUITE_P(DesktopHitTest, NoListView,
                         testing::Values(MissingCase{"NoProgman", false, true, true, kPid},
                                         MissingCase{"NoChild", true, false, true, kPid},
                                         MissingCase{"NoGrandchild", true, true, false, kPid},
                                         MissingCase{"ProcessIdZero", true, true, true, 0}),
                         [](const testing::TestParamInfo<MissingCase>& p) { return std::string(p.param.name); });

TEST(DesktopHitTest, FindStopsAtTheFirstMissingStep)
{
    FakeShell shell;
    shell.hasProgman = false;
    EXPECT_EQ(FindDesktopListView(shell), nullptr);
    EXPECT_EQ(Count(shell.calls, "FirstChild"), 0);
    FakeShell noChild;
    noChild.hasChild = false;
    EXPECT_EQ(FindDesktopListView(noChild), nullptr);
    EXPECT_EQ(Count(noChild.calls, "FirstChild"), 1);
    FakeShell full;
    EXPECT_EQ(FindDesktopListView(full), kListView);
}

TEST(DesktopHitTest, WriteAndReadDoNothingWhileNoProcessIsOpen)
{
    FakeShell shell;
    ASSERT_EQ(CurrentRemoteState().process, nullptr);
    std::uint8_t bytes[4] = {1, 2, 3, 4};
    RemoteWrite(bytes, kBase, 4, shell);
    EXPECT_EQ(RemoteRead(kBase, bytes, 4, shell), 0);
    RemoteFree(shell);
    EXPECT_TRUE(shell.calls.empty());
}

// -- 64-bit shells

std::int32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

struct WidthCase {
    const char* name;
    bool hasIsWow64, selfWow64, shellWow64;
    desktop::ShellWidth expected;
    std::vector<DWORD> opens; // before the memory is opened
};

class ShellWidthOf : public testing::TestWithParam<WidthCase> {};

TEST_P(ShellWidthOf, FollowsWhatIsWow64ProcessSaysOfBothProcesses)
{
    const WidthCase& c = GetParam();
    FakeShell shell;
    shell.hasIsWow64 = c.hasIsWow64;
    shell.selfWow64 = c.selfWow64;
    shell.shellWow64 = c.shellWow64;
    EXPECT_EQ(ShellProcessWidth(shell, kPid), c.expected);
    EXPECT_EQ(shell.opens, c.opens);
    EXPECT_EQ(Count(shell.calls, "CloseHandle"), static_cast<int>(c.opens.size()));

    // And the whole query, against a list view of that word size, finds the caption.
    FakeShell full;
    full.hasIsWow64 = c.hasIsWow64;
    full.selfWow64 = c.selfWow64;
    full.shellWow64 = c.shellWow64;
    full.listView64 = c.expected == desktop::ShellWidth::Bits64;
    full.hitIndex = 0;
    full.captions = {"Recycle Bin"};
    EXPECT_EQ(DesktopItemTextAt(10, 10, full), "Recycle Bin");
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopHitTest, ShellWidthOf,
    testing::Values(
        // Windows 2000 and XP before SP2 have no IsWow64Process: 32-bit systems.
        WidthCase{"NoIsWow64Process", false, false, false, desktop::ShellWidth::Bits32, {}},
        // A 32-bit program outside WoW64 runs on a 32-bit system: the shell is not asked.
        WidthCase{"ThirtyTwoBitSystem", true, false, false, desktop::ShellWidth::Bits32, {}},
        WidthCase{"SixtyFourBitShell", true, true, false, desktop::ShellWidth::Bits64, {PROCESS_QUERY_INFORMATION}},
        WidthCase{"ThirtyTwoBitShellOnSixtyFourBitSystem",
                  true,
                  true,
                  true,
                  desktop::ShellWidth::Bits32,
                  {PROCESS_QUERY_INFORMATION}}),
    [](const testing::TestParamInfo<WidthCase>& p) { return std::string(p.param.name); });

TEST(DesktopHitTest, WritesTheSixtyFourBitItemRecordForASixtyFourBitShell)
{
    FakeShell shell;
    shell.hasIsWow64 = true;
    shell.selfWow64 = true;
    shell.listView64 = true;
    shell.hitIndex = 1;
    shell.captions = {"first", "Recycle Bin"};
    EXPECT_EQ(DesktopItemTextAt(0x0123, -2, shell), "Recycle Bin");

    ASSERT_EQ(shell.writes.size(), 2u);
    std::vector<std::uint8_t> item(88, 0);
    const std::uint64_t text = kBase + 88;
    std::memcpy(item.data() + 24, &text, 8); // pszText, 8 bytes
    item[32] = 0xFF;                         // cchTextMax = 255
    EXPECT_EQ(shell.writes[0].target, kBase);
    EXPECT_EQ(shell.writes[0].bytes, item);
    const std::vector<std::uint8_t> hit = {
        0x23, 0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(shell.writes[1].target, kBase + 88);
    EXPECT_EQ(shell.writes[1].bytes, hit);

    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messageParams[0], static_cast<LPARAM>(kBase + 88));
    EXPECT_EQ(shell.messageParams[1], static_cast<LPARAM>(kBase));
    EXPECT_EQ(shell.readSources, (std::vector<std::uint32_t>{kBase + 88, kBase + 88}));
    EXPECT_EQ(shell.readCounts, (std::vector<std::int32_t>{20, 12}));
    // The bitness is read through a handle of its own, closed before the memory is opened.
    EXPECT_EQ(shell.opens, (std::vector<DWORD>{PROCESS_QUERY_INFORMATION,
                                               PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ}));
    EXPECT_EQ(RemoteCalls(shell.calls),
              (std::vector<std::string>{"OpenProcess", "CloseHandle", "OpenProcess", "VirtualAllocEx",
                                        "WriteProcessMemory", "WriteProcessMemory", "Send", "ReadProcessMemory", "Send",
                                        "ReadProcessMemory", "VirtualFreeEx", "CloseHandle"}));
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
    EXPECT_EQ(CurrentRemoteState().buffer, 0u);
}

TEST(DesktopHitTest, TheThirtyTwoBitRecordGetsNoCaptionFromASixtyFourBitListView)
{
    // What a program that does not ask for the bitness meets on 64-bit Windows: the list
    // view finds no text pointer in the record and copies nothing; what is read back is
    // what the buffer held before (here the first byte of the hit-test record, the x).
    FakeShell shell;
    shell.listView64 = true;
    shell.hitIndex = 0;
    shell.captions = {"Recycle Bin"};
    EXPECT_EQ(DesktopItemTextAt(10, 10, shell), "\n");
    ASSERT_EQ(shell.messages.size(), 2u);
    ExpectReleased(shell);
}

struct WidthFailureCase {
    const char* name;
    std::string failCall;
    std::size_t opens, closes;
};

class WidthFailure : public testing::TestWithParam<WidthFailureCase> {};

TEST_P(WidthFailure, RaisesTheCodeAndOpensNoMemory)
{
    FakeShell shell;
    shell.hasIsWow64 = true;
    shell.selfWow64 = true;
    shell.hitIndex = 0;
    shell.captions = {"x"};
    shell.failCall = GetParam().failCall;
    shell.failCode = ERROR_ACCESS_DENIED;
    try {
        DesktopItemTextAt(1, 1, shell);
        FAIL() << "no error raised";
    } catch (const fw::OsError& e) {
        EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(shell.opens, std::vector<DWORD>(GetParam().opens, PROCESS_QUERY_INFORMATION)) << "only the query handle";
    EXPECT_EQ(Count(shell.calls, "VirtualAllocEx"), 0);
    EXPECT_EQ(Count(shell.calls, "CloseHandle"), static_cast<int>(GetParam().closes));
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
}

INSTANTIATE_TEST_SUITE_P(DesktopHitTest, WidthFailure,
                         testing::Values(WidthFailureCase{"OwnBitness", "IsWow64Process:self", 0, 0},
                                         WidthFailureCase{"QueryHandle", "OpenProcess:query", 1, 0},
                                         WidthFailureCase{"ShellBitness", "IsWow64Process:shell", 1, 1}),
                         [](const testing::TestParamInfo<WidthFailureCase>& p) { return std::string(p.param.name); });

// -- the desktop under a top-level WorkerW

struct LookupCase {
    const char* name;
    bool progman, child;
    std::vector<HWND> workers;
    bool workerHasListView;
    HWND expected;
};

class DesktopLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(DesktopLookup, TakesProgmansPathFirstThenTheWorkerWThatHoldsTheView)
{
    const LookupCase& c = GetParam();
    FakeShell shell;
    shell.hasProgman = c.progman;
    shell.hasChild = c.child;
    shell.workers = c.workers;
    shell.workerHasListView = c.workerHasListView;
    EXPECT_EQ(FindDesktopListView(shell), c.expected);
    EXPECT_EQ(shell.calls.front(), "FindTopLevel:Progman");
    const bool progmanFound = c.progman && c.child;
    EXPECT_EQ(Count(shell.calls, "FindTopLevel:WorkerW") > 0, !progmanFound) << "WorkerW only when Progman has none";
}

INSTANTIATE_TEST_SUITE_P(
    DesktopHitTest, DesktopLookup,
    testing::Values(
        LookupCase{"ProgmansPathWins", true, true, {kEmptyWorker, kWorker}, true, kListView},
        LookupCase{"EmptyProgmanThenTheWorkerWithTheView", true, false, {kEmptyWorker, kWorker}, true, kWorkerListView},
        LookupCase{"NoProgmanAtAll", false, false, {kWorker}, true, kWorkerListView},
        LookupCase{"OnlyEmptyWorkers", true, false, {kEmptyWorker}, true, nullptr},
        LookupCase{"ViewWithoutAListView", true, false, {kEmptyWorker, kWorker}, false, nullptr},
        LookupCase{"NoWorkers", true, false, {}, true, nullptr}),
    [](const testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

TEST(DesktopHitTest, ReadsTheCaptionFromTheWorkerWsListView)
{
    FakeShell shell;
    shell.hasChild = false;
    shell.workers = {kEmptyWorker, kWorker};
    shell.hitIndex = 0;
    shell.captions = {"Project Notes"};
    EXPECT_EQ(DesktopItemTextAt(10, 10, shell), "Project Notes");
    ExpectReleased(shell);
}

// -- scaled displays

struct DpiCase {
    const char* name;
    bool perMonitor, system, fails;
    double scale;
    POINT origin; // the list view's client origin, as this program sees it
    POINT cursor;
    POINT expected; // in LVHITTESTINFO
};

class ScaledDisplay : public testing::TestWithParam<DpiCase> {};

TEST_P(ScaledDisplay, TheHitTestGetsThePhysicalClientPoint)
{
    const DpiCase& c = GetParam();
    FakeShell shell;
    shell.hasPerMonitorConversion = c.perMonitor;
    shell.hasSystemConversion = c.system;
    shell.conversionFails = c.fails;
    shell.scale = c.scale;
    shell.logicalClientOrigin = c.origin;
    shell.hitIndex = -1;
    EXPECT_EQ(DesktopItemTextAt(c.cursor.x, c.cursor.y, shell), "");
    ASSERT_EQ(shell.writes.size(), 2u);
    EXPECT_EQ(Get32(shell.writes[1].bytes, 0), c.expected.x);
    EXPECT_EQ(Get32(shell.writes[1].bytes, 4), c.expected.y);
    // The newest conversion the system has, and no other.
    EXPECT_EQ(Count(shell.queries, "LogicalToPhysical") > 0, !c.perMonitor);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopHitTest, ScaledDisplay,
    testing::Values(DpiCase{"PerMonitorAt150", true, true, false, 1.5, {0, 0}, {100, 100}, {150, 150}},
                    DpiCase{"VistaAt150", false, true, false, 1.5, {0, 0}, {100, 100}, {150, 150}},
                    DpiCase{"VistaAt125", false, true, false, 1.25, {0, 0}, {99, 201}, {124, 251}},
                    DpiCase{"NoConversionOnXp", false, false, false, 1.5, {0, 0}, {100, 100}, {100, 100}},
                    DpiCase{"ConversionFailsKeepsThePoint", true, true, true, 1.5, {0, 0}, {100, 100}, {100, 100}},
                    // A monitor left of the primary one: the desktop's client area starts at its left edge.
                    DpiCase{
                        "OriginLeftOfThePrimaryAt150", true, false, false, 1.5, {-1280, 0}, {100, 100}, {2070, 150}},
                    DpiCase{"OriginLeftOfThePrimaryAt96", false, false, false, 1.0, {-1024, -10}, {5, 6}, {1029, 16}}),
    [](const testing::TestParamInfo<DpiCase>& p) { return std::string(p.param.name); });

// -- a hung shell

TEST(DesktopHitTest, AListViewThatDoesNotAnswerInTimeIsNoItemAndEverythingIsReleased)
{
    const std::vector<std::string> opened = {"OpenProcess", "VirtualAllocEx", "WriteProcessMemory",
                                             "WriteProcessMemory", "Send"};
    const struct {
        UINT message;
        std::vector<std::string> after; // the calls after the hit test was sent
    } cases[] = {{0x1012, {"VirtualFreeEx", "CloseHandle"}},
                 {0x102D, {"ReadProcessMemory", "Send", "VirtualFreeEx", "CloseHandle"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FakeShell shell;
        shell.hitIndex = 0;
        shell.captions = {"Bundle.zip"};
        shell.timesOut = {c.message};
        EXPECT_EQ(DesktopItemTextAt(10, 10, shell), "");
        std::vector<std::string> expected = opened;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(RemoteCalls(shell.calls), expected);
        EXPECT_EQ(shell.timeouts, std::vector<UINT>(shell.messages.size(), 2000u));
        ExpectReleased(shell);
    }
}

} // namespace
