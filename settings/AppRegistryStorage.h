#pragma once
// The registry back end: values under HKEY_CURRENT_USER\Software\<path>.
// Integers are REG_DWORD, texts REG_SZ; every write reaches the registry at once.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "settings/AppStorage.h"

namespace settings {

class AppRegistryStorage : public AppStorage {
public:
    AppRegistryStorage() = default;

    // The key all paths lie under; the key handle is not owned. Tests use
    // their own key here.
    void SetRoot(HKEY rootKey, const std::string& rootPath);
    const std::string& RootPath() const { return rootPath_; }

    std::int32_t ReadInteger(const std::string& path, std::int32_t defaultValue) override;
    void WriteInteger(const std::string& path, std::int32_t value) override;
    std::optional<std::string> ReadString(const std::string& path) override;
    void WriteString(const std::string& path, const std::string& value) override;

protected:
    // A text that is not a number is ignored: the value keeps its default.
    std::optional<std::int32_t> TextToInteger(const std::string& text) const override;

private:
    struct RawValue {
        DWORD type = REG_NONE;
        std::string data;
    };
    std::string KeyPathOf(const std::string& path) const;
    std::optional<RawValue> Query(const std::string& path) const;
    void Set(const std::string& path, DWORD type, const void* data, DWORD size);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    std::string rootPath_ = "Software";
};

} // namespace settings
