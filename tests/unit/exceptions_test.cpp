#include <windows.h>

#include <gtest/gtest.h>

#include "framework/Exceptions.h"

TEST(OsError, CarriesTheCodeAndTheSystemText)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
        fw::RaiseLastOsError();
        FAIL() << "no exception";
    } catch (const fw::OsError& e) {
        EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
        EXPECT_NE(std::string(e.what()).find("Code: 2"), std::string::npos) << e.what();
        EXPECT_FALSE(fw::SystemErrorText(ERROR_FILE_NOT_FOUND).empty());
        EXPECT_NE(std::string(e.what()).find(fw::SystemErrorText(ERROR_FILE_NOT_FOUND)), std::string::npos);
    }
}
