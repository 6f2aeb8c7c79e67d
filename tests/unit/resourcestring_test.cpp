#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/ResourceString.h"

namespace {
// What the system's own reader gives for the same id.
std::string ByLoadString(unsigned id)
{
    char buffer[256] = {};
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof(buffer));
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}
} // namespace

TEST(LoadResourceString, ReadsTheTestProgramsStringsAsLoadStringADoes)
{
    const HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_EQ(LoadResourceString(self, 1), "Kestu Glimmerhood");
    for (unsigned id : {1u, 2u, 17u, 40u, 65535u}) {
        EXPECT_FALSE(LoadResourceString(self, id).empty()) << id;
        EXPECT_EQ(LoadResourceString(self, id), ByLoadString(id)) << id;
    }
}

TEST(LoadResourceString, AMissingStringOrBlockIsEmpty)
{
    const HMODULE self = GetModuleHandleA(nullptr);
    for (unsigned id : {0u, 3u, 16u, 18u, 1000u}) {
        EXPECT_EQ(LoadResourceString(self, id), "") << id;
        EXPECT_EQ(ByLoadString(id), "") << id;
    }
}
