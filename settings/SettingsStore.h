#pragma once
// The choice of the settings back end, made once when the main form is created.
#include <string>

namespace settings {

class AppIniFileStorage;
class AppRegistryStorage;
class FormStorage;

constexpr const char* kIniFileName = "VarazIveviduradu.ini";

// The INI back end when "VarazIveviduradu.ini" lies in the folder (it is read
// at once), else the registry. The folder is the executable's unless a test
// gives another.
void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile);
void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile,
                         const std::string& exeFolder);

} // namespace settings
