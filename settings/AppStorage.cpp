#include "settings/AppStorage.h"

#include "settings/SettingsText.h"

namespace settings {

bool AppStorage::ReadBoolean(const std::string& path, bool defaultValue)
{
    const std::optional<std::string> text = ReadString(path);
    if (!text)
        return defaultValue;
    if (const std::optional<bool> word = ParseBooleanWord(*text))
        return *word;
    const std::optional<std::int32_t> number = TextToInteger(*text);
    return number ? *number != 0 : defaultValue;
}

void AppStorage::WriteBoolean(const std::string& path, bool value) { WriteString(path, FormatBoolean(value)); }

std::string AppStorage::ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string AppStorage::NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace settings
