#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/PrevInstance.h"

namespace {

std::string UniqueName(const char* what)
{
    return std::string("Glimmer test ") + what + " " + std::to_string(GetCurrentProcessId());
}

TEST(PrevInstance, TheFirstStartCreatesTheMutexAndASecondFindsIt)
{
    const std::string name = UniqueName("guard");
    SetInstanceName(name);
    EXPECT_FALSE(PrevInstanceExists());
    // The first "instance" holds the mutex from here on; the name now exists.
    HANDLE probe = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    ASSERT_NE(probe, nullptr) << "no mutex of that name after the first start";
    CloseHandle(probe);

    EXPECT_TRUE(PrevInstanceExists());
}

TEST(PrevInstance, AKernelObjectOfAnotherKindUnderTheNameMeansNoGuard)
{
    const std::string name = UniqueName("event");
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(event, nullptr);
    SetInstanceName(name);
    // CreateMutexA fails on a name held by an event: the program starts as a first instance.
    EXPECT_FALSE(PrevInstanceExists());
    EXPECT_FALSE(PrevInstanceExists());
    CloseHandle(event);
}

} // namespace
