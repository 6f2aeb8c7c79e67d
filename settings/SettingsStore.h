#pragma once
// The choice of the settings back end, made once when the main form is created.
#include <string>

namespace settings {

class AppIniFileStorage;
class AppRegistryStorage;
class FormStorage;

constexpr const wchar_t* kIniFileName = L"VarazIveviduradu.ini";

// The INI back end when "VarazIveviduradu.ini" lies in the folder (it is read
// at once), else the registry. A file that is there but cannot be read is
// still the store, so the registry stays untouched; the error is shown in the
// standard error box and the file is never written. The folder is the
// executable's unless a test gives another (the narrow form in ANSI).
void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile);
void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile,
                         const std::wstring& exeFolder);
void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile,
                         const std::string& exeFolder);

} // namespace settings
