#include "settings/AppRegistryStorage.h"

#include "framework/Exceptions.h"
#include "framework/Handles.h"
#include "settings/SettingsText.h"

namespace settings {

void AppRegistryStorage::SetRoot(HKEY rootKey, const std::string& rootPath)
{
    rootKey_ = rootKey;
    rootPath_ = rootPath;
}

std::string AppRegistryStorage::KeyPathOf(const std::string& path) const
{
    const std::string parent = ParentOf(path);
    if (parent.empty())
        return rootPath_;
    return rootPath_.empty() ? parent : rootPath_ + '\\' + parent;
}

std::optional<AppRegistryStorage::RawValue> AppRegistryStorage::Query(const std::string& path) const
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(rootKey_, KeyPathOf(path).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const fw::RegKey key(opened);
    const std::string name = NameOf(path);
    RawValue raw;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    raw.data.resize(size);
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &raw.type, reinterpret_cast<BYTE*>(raw.data.data()), &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    raw.data.resize(size);
    return raw;
}

void AppRegistryStorage::Set(const std::string& path, DWORD type, const void* data, DWORD size)
{
    const std::string keyPath = KeyPathOf(path);
    HKEY created = nullptr;
    if (RegCreateKeyExA(rootKey_, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &created, nullptr)
        != ERROR_SUCCESS)
        throw fw::Exception("Unable to create key '" + keyPath + "'");
    const fw::RegKey key(created);
    const LONG result = RegSetValueExA(key.Get(), NameOf(path).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (result != ERROR_SUCCESS)
        fw::RaiseOsError(static_cast<std::uint32_t>(result));
}

std::int32_t AppRegistryStorage::ReadInteger(const std::string& path, std::int32_t defaultValue)
{
    const std::optional<RawValue> raw = Query(path);
    if (!raw)
        return defaultValue;
    if (raw->type == REG_DWORD && raw->data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        raw->data.copy(reinterpret_cast<char*>(&value), sizeof(value));
        return static_cast<std::int32_t>(value);
    }
    if (raw->type == REG_SZ || raw->type == REG_EXPAND_SZ) {
        const std::string text = raw->data.substr(0, raw->data.find('\0'));
        return TextToInteger(text).value_or(defaultValue);
    }
    return defaultValue;
}

void AppRegistryStorage::WriteInteger(const std::string& path, std::int32_t value)
{
    const DWORD data = static_cast<DWORD>(value);
    Set(path, REG_DWORD, &data, sizeof(data));
}

std::optional<std::string> AppRegistryStorage::ReadString(const std::string& path)
{
    const std::optional<RawValue> raw = Query(path);
    if (!raw || (raw->type != REG_SZ && raw->type != REG_EXPAND_SZ))
        return std::nullopt;
    return raw->data.substr(0, raw->data.find('\0'));
}

void AppRegistryStorage::WriteString(const std::string& path, const std::string& value)
{
    Set(path, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

std::optional<std::int32_t> AppRegistryStorage::TextToInteger(const std::string& text) const
{
    return ParseInteger(text);
}

} // namespace settings
