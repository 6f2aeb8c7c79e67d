// The desktop hit test against a scripted list view in a pretend shell process.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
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
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<LPARAM> messageParams;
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
    DWORD WindowProcessId(HWND wnd) override
    {
        calls.push_back("WindowProcessId");
        EXPECT_EQ(wnd, kListView);
        return pid;
    }
    HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override
    {
        calls.push_back("OpenProcess");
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
    std::intptr_t Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back("Send");
        EXPECT_EQ(wnd, kListView);
        messages.emplace_back(msg, wParam);
        messageParams.push_back(lParam);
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

    // What a list view does with LVM_GETITEMTEXTA: follows pszText and cchTextMax of the record.
    std::intptr_t GetItemText(int index, std::uint32_t record)
    {
        std::uint32_t text = 0;
        std::int32_t max = 0;
        std::memcpy(&text, At(record) + 20, 4);
        std::memcpy(&max, At(record) + 24, 4);
        const std::string& caption = captions.at(static_cast<std::size_t>(index));
        if (wineTextQuirk) {
            const std::size_t n = std::min(caption.size(), static_cast<std::size_t>(max));
            std::memcpy(At(text), caption.data(), n);
            if (n < static_cast<std::size_t>(max))
                At(text)[n] = 0;
            return static_cast<std::intptr_t>(caption.size());
        }
        const std::size_t n = std::min(caption.size(), static_cast<std::size_t>(max - 1));
        std::memcpy(At(text), caption.data(), n);
        At(text)[n] = 0;
        return static_cast<std::intptr_t>(n);
    }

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
    EXPECT_EQ(DesktopItemTextAt(shell, 0x0123, -2), "Recycle Bin");

    ASSERT_EQ(shell.writes.size(), 2u);
    const std::vector<std::uint8_t> item = {
        0, 0, 0, 0,             // mask
        0, 0, 0, 0,             // iItem
        0, 0, 0, 0,             // iSubItem
        0, 0, 0, 0,             // state
        0, 0, 0, 0,             // stateMask
        0x28, 0x00, 0xA1, 0x00, // pszText = buffer + 40
        0xFF, 0x00, 0x00, 0x00, // cchTextMax = 255
        0, 0, 0, 0,             // iImage
        0, 0, 0, 0,             // lParam
        0, 0, 0, 0,             // iIndent
    };
    const std::vector<std::uint8_t> hit = {
        0x23, 0x01, 0x00, 0x00, // pt.x
        0xFE, 0xFF, 0xFF, 0xFF, // pt.y
        0, 0, 0, 0,             // flags
        0, 0, 0, 0,             // iItem
        0, 0, 0, 0,             // iSubItem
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

    EXPECT_EQ(RemoteCalls(shell.calls),
              (std::vector<std::string>{"OpenProcess", "VirtualAllocEx", "WriteProcessMemory", "WriteProcessMemory",
                                        "Send", "ReadProcessMemory", "Send", "ReadProcessMemory", "VirtualFreeEx",
                                        "CloseHandle"}));
    ExpectReleased(shell);
}

TEST(DesktopHitTest, EmptySpaceStillOpensCommitsAndReleases)
{
    FakeShell shell;
    shell.hitIndex = -1;
    shell.captions = {"only"};
    EXPECT_EQ(DesktopItemTextAt(shell, 500, 500), "");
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
    EXPECT_EQ(DesktopItemTextAt(shell, 10, 10), c.expected);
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

INSTANTIATE_TEST_SUITE_P(
    DesktopHitTest, CaptionLength,
    testing::Values(CaptionCase{"Short", "My Computer", false, "My Computer", 12},
                    CaptionCase{"Empty", "", false, "", 1},
                    CaptionCase{"Exactly254", k300.substr(0, 254), false, k300.substr(0, 254), 255},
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
        DesktopItemTextAt(shell, 1, 1);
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
    EXPECT_EQ(DesktopItemTextAt(shell, 1, 1), "");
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
    RemoteWrite(shell, bytes, kBase, 4);
    EXPECT_EQ(RemoteRead(shell, kBase, bytes, 4), 0);
    RemoteFree(shell);
    EXPECT_TRUE(shell.calls.empty());
}

} // namespace
