#pragma once
// The single-instance guard: a named mutex held for the life of the process.
#include <string>

void SetInstanceName(const std::string& name);
// True when another instance already holds the named mutex.
bool PrevInstanceExists();
