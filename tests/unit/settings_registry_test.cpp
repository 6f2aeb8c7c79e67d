#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/Exceptions.h"
#include "settings/AppRegistryStorage.h"
#include "settings/FormStorage.h"
#include "settings_test_support.h"

using settings::AppRegistryStorage;
using settings::FormStorage;
using settings::SettingValue;
using settings_test::RegistryRoot;

namespace {
struct RegistryStore : ::testing::Test {
    RegistryStore()
    {
        registry.SetRoot(HKEY_CURRENT_USER, root.Path());
        store.SetAppStorage(&registry);
    }
    RegistryRoot root;
    AppRegistryStorage registry;
    FormStorage store;
};
} // namespace

TEST(AppRegistryStorageRoot, IsSoftwareUnderTheCurrentUserByDefault)
{
    EXPECT_EQ(AppRegistryStorage().RootPath(), "Software");
}

TEST_F(RegistryStore, FirstSaveCreatesTheKeyWithTheValueTypes)
{
    ASSERT_FALSE(root.SettingsKeyExists());
    store.SaveSettings();

    const auto version = root.Query("FormVersion");
    const auto active = root.Query("isActive");
    const auto color = root.Query("TransColor");
    const auto value = root.Query("TransValue");
    ASSERT_TRUE(version.exists && active.exists && color.exists && value.exists);
    EXPECT_EQ(version.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(version.AsDword(), 0u);
    EXPECT_EQ(active.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(active.data, std::string("TRUE", 5)) << "text with its terminator";
    EXPECT_EQ(color.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(color.AsDword(), 0u);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value.AsDword(), 150u);
}

TEST_F(RegistryStore, SaveWritesFalseAndTheColourBitsAsTheyAre)
{
    store.WriteSetting("isActive", SettingValue(false));
    store.WriteSetting("TransColor", SettingValue(static_cast<std::int32_t>(0xFF00000Fu)));
    store.WriteSetting("TransValue", SettingValue(static_cast<std::uint8_t>(255)));
    store.SaveSettings();
    EXPECT_EQ(root.Query("isActive").AsText(), "FALSE");
    EXPECT_EQ(root.Query("TransColor").AsDword(), 0xFF00000Fu);
    EXPECT_EQ(root.Query("TransValue").AsDword(), 255u);
}

TEST_F(RegistryStore, LoadWithoutAKeyKeepsTheDefaultsAndCreatesNothing)
{
    store.LoadSettings();
    EXPECT_TRUE(store.ReadSetting("isActive").AsBool());
    EXPECT_EQ(store.ReadSetting("TransColor").AsInt32(), 0);
    EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 150);
    EXPECT_FALSE(root.SettingsKeyExists());
}

TEST_F(RegistryStore, LoadReadsWhatASaveWrote)
{
    store.WriteSetting("isActive", SettingValue(false));
    store.WriteSetting("TransColor", SettingValue(0x00FF8040));
    store.WriteSetting("TransValue", SettingValue(33));
    store.SaveSettings();
    FormStorage fresh;
    fresh.SetAppStorage(&registry);
    fresh.LoadSettings();
    EXPECT_EQ(fresh.ReadSetting("isActive"), SettingValue(false));
    EXPECT_EQ(fresh.ReadSetting("TransColor"), SettingValue(0x00FF8040));
    EXPECT_EQ(fresh.ReadSetting("TransValue"), SettingValue(33));
}

struct BooleanTextCase {
    std::string text;
    std::optional<bool> expected; // nothing: the value in memory stays
};

class RegistryIsActiveText : public ::testing::TestWithParam<BooleanTextCase> {};

TEST_P(RegistryIsActiveText, ReadsWordsOrNumbersAndIgnoresOtherText)
{
    RegistryRoot root;
    root.SetString("isActive", GetParam().text);
    AppRegistryStorage registry;
    registry.SetRoot(HKEY_CURRENT_USER, root.Path());
    for (bool before : {true, false}) {
        FormStorage store;
        store.SetAppStorage(&registry);
        store.WriteSetting("isActive", SettingValue(before));
        store.LoadSettings();
        EXPECT_EQ(store.ReadSetting("isActive"), SettingValue(GetParam().expected.value_or(before)))
            << '"' << GetParam().text << "\" over " << before;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RegistryIsActiveText,
                         ::testing::Values(BooleanTextCase{"TRUE", true}, BooleanTextCase{"true", true},
                                           BooleanTextCase{"YES", true}, BooleanTextCase{"yes", true},
                                           BooleanTextCase{"Y", true}, BooleanTextCase{"y", true},
                                           BooleanTextCase{"FALSE", false}, BooleanTextCase{"false", false},
                                           BooleanTextCase{"NO", false}, BooleanTextCase{"no", false},
                                           BooleanTextCase{"N", false}, BooleanTextCase{"n", false},
                                           BooleanTextCase{"1", true}, BooleanTextCase{"0", false},
                                           BooleanTextCase{"-1", true}, BooleanTextCase{"$10", true},
                                           BooleanTextCase{"abc", std::nullopt}, BooleanTextCase{"", std::nullopt}));

TEST_F(RegistryStore, AnIsActiveThatIsNotTextLeavesTheValueUnchanged)
{
    root.SetDword("isActive", 0);
    store.LoadSettings();
    EXPECT_EQ(store.ReadSetting("isActive"), SettingValue(true));
}

struct IntegerValueCase {
    const char* label;
    DWORD type;
    std::string data;
    std::int32_t expected;
};

class RegistryIntegerValue : public ::testing::TestWithParam<IntegerValueCase> {};

TEST_P(RegistryIntegerValue, AcceptsDwordsAndNumbersInTextAndIgnoresTheRest)
{
    RegistryRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, root.SettingsKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "TransValue", 0, GetParam().type, reinterpret_cast<const BYTE*>(GetParam().data.data()),
                   static_cast<DWORD>(GetParam().data.size()));
    RegCloseKey(key);

    AppRegistryStorage registry;
    registry.SetRoot(HKEY_CURRENT_USER, root.Path());
    FormStorage store;
    store.SetAppStorage(&registry);
    store.WriteSetting("TransValue", SettingValue(99));
    store.LoadSettings();
    EXPECT_EQ(store.ReadSetting("TransValue"), SettingValue(GetParam().expected)) << GetParam().label;
}

namespace {
std::string Dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), sizeof(v)); }
std::string Sz(const std::string& s) { return s + '\0'; }
} // namespace

INSTANTIATE_TEST_SUITE_P(Values, RegistryIntegerValue,
                         ::testing::Values(IntegerValueCase{"dword", REG_DWORD, Dword(200), 200},
                                           IntegerValueCase{"dword high bit", REG_DWORD, Dword(0xFF000005u),
                                                            static_cast<std::int32_t>(0xFF000005u)},
                                           IntegerValueCase{"decimal text", REG_SZ, Sz("120"), 120},
                                           IntegerValueCase{"negative text", REG_SZ, Sz("-5"), -5},
                                           IntegerValueCase{"hex text", REG_SZ, Sz("$FF"), 255},
                                           IntegerValueCase{"bad text", REG_SZ, Sz("abc"), 99},
                                           IntegerValueCase{"empty text", REG_SZ, Sz(""), 99},
                                           IntegerValueCase{"boolean word", REG_SZ, Sz("TRUE"), 99},
                                           IntegerValueCase{"binary", REG_BINARY, Dword(7), 99}));

TEST_F(RegistryStore, NegativeFormVersionIgnoresTheStoredSettingsAndTheNextSaveWritesZero)
{
    root.SetDword("FormVersion", static_cast<DWORD>(-1));
    root.SetString("isActive", "FALSE");
    root.SetDword("TransValue", 10);
    store.LoadSettings();
    EXPECT_TRUE(store.ReadSetting("isActive").AsBool());
    EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 150);
    store.SaveSettings();
    EXPECT_EQ(root.Query("FormVersion").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(root.Query("FormVersion").AsDword(), 0u);
    EXPECT_EQ(root.Query("isActive").AsText(), "TRUE");
}

TEST(RegistrySaveFailure, NamesTheKeyThatCouldNotBeCreated)
{
    // A volatile key cannot hold a lasting subkey, so creating one under it fails.
    RegistryRoot root;
    HKEY volatileKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, root.Path().c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    AppRegistryStorage registry;
    registry.SetRoot(volatileKey, "Software");
    FormStorage store;
    store.SetAppStorage(&registry);
    try {
        store.SaveSettings();
        ADD_FAILURE() << "the save went through";
    } catch (const fw::Exception& e) {
        EXPECT_STREQ(e.what(), "Unable to create key 'Software\\VarazIveviduradu'");
    }
    EXPECT_FALSE(store.SavedSinceLoad());
    RegCloseKey(volatileKey);
}
