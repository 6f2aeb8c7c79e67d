#include "settings/AppIniFileStorage.h"

#include <windows.h>

#include "framework/Exceptions.h"
#include "settings/ExecutableFolder.h"
#include "settings/FileContents.h"
#include "settings/SettingsText.h"
#include "settings/StoreErrors.h"

namespace settings {

AppIniFileStorage::~AppIniFileStorage()
{
    try {
        Flush();
    } catch (...) {
        ShowCaughtError();
    }
}

void AppIniFileStorage::SetFileName(const std::string& fileName) { SetFileName(fileName, ExecutableFolder()); }

void AppIniFileStorage::SetFileName(const std::string& fileName, const std::string& folder)
{
    fullFileName_ = WithTrailingDelimiter(folder) + fileName;
    const DWORD attributes = GetFileAttributesA(fullFileName_.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    readOnly_ = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    document_ = exists ? IniDocument::Parse(ReadFileContents(fullFileName_)) : IniDocument();
}

void AppIniFileStorage::Flush()
{
    if (fullFileName_.empty() || readOnly_)
        return;
    ReplaceFileContents(fullFileName_, document_.Serialize());
}

std::int32_t AppIniFileStorage::ReadInteger(const std::string& path, std::int32_t defaultValue)
{
    const std::optional<std::string> text = ReadString(path);
    return text ? TextToInteger(*text).value_or(defaultValue) : defaultValue;
}

void AppIniFileStorage::WriteInteger(const std::string& path, std::int32_t value)
{
    WriteString(path, FormatInteger(value));
}

std::optional<std::string> AppIniFileStorage::ReadString(const std::string& path)
{
    return document_.Get(ParentOf(path), NameOf(path));
}

void AppIniFileStorage::WriteString(const std::string& path, const std::string& value)
{
    if (readOnly_)
        return;
    document_.Set(ParentOf(path), NameOf(path), value);
}

std::optional<std::int32_t> AppIniFileStorage::TextToInteger(const std::string& text) const
{
    if (text.empty())
        return 0;
    if (const std::optional<std::int32_t> number = ParseInteger(text))
        return number;
    throw fw::Exception("'" + text + "' is not a valid integer value");
}

} // namespace settings
