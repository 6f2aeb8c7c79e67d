#include "settings/SettingsStore.h"

#include <windows.h>

#include "settings/AppIniFileStorage.h"
#include "settings/AppRegistryStorage.h"
#include "settings/ExecutableFolder.h"
#include "settings/FormStorage.h"

namespace settings {

void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile)
{
    SelectSettingsStore(store, registry, iniFile, ExecutableFolder());
}

void SelectSettingsStore(FormStorage& store, AppRegistryStorage& registry, AppIniFileStorage& iniFile,
                         const std::string& exeFolder)
{
    const std::string folder = WithTrailingDelimiter(exeFolder);
    const std::string fullName = folder + kIniFileName;
    const DWORD attributes = GetFileAttributesA(fullName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        iniFile.SetFileName(kIniFileName, folder);
        store.SetAppStorage(&iniFile);
    } else {
        store.SetAppStorage(&registry);
    }
}

} // namespace settings
