#include "app/PrevInstance.h"

#include <windows.h>

namespace {
std::string gInstanceName;
// Owned by the user-interface thread until the process ends; the system
// closes and abandons it then, so even a killed instance frees the name.
HANDLE gMutex = nullptr;
} // namespace

void SetInstanceName(const std::string& name) { gInstanceName = name; }

bool PrevInstanceExists()
{
    gMutex = nullptr;
    gMutex = CreateMutexA(nullptr, TRUE, gInstanceName.c_str());
    if (gMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(gMutex);
        gMutex = nullptr;
        return true;
    }
    return false;
}
