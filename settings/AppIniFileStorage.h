#pragma once
// The INI-file back end: the whole file is held in memory, read once when the
// file name is given and written back once, when the back end is destroyed.
// A read-only file is never changed, neither in memory nor on disk.
#include <cstdint>
#include <optional>
#include <string>

#include "settings/AppStorage.h"
#include "settings/IniDocument.h"

namespace settings {

class AppIniFileStorage : public AppStorage {
public:
    AppIniFileStorage() = default;
    // Writes the file; an error is shown in the standard error box.
    ~AppIniFileStorage() override;

    // Places the file in the folder (the executable's unless a test gives
    // another) and reads it into memory at once.
    void SetFileName(const std::string& fileName);
    void SetFileName(const std::string& fileName, const std::string& folder);
    const std::string& FullFileName() const { return fullFileName_; }
    bool ReadOnly() const { return readOnly_; }

    // Writes the memory copy to the file now; the destructor does this too.
    void Flush();

    std::int32_t ReadInteger(const std::string& path, std::int32_t defaultValue) override;
    void WriteInteger(const std::string& path, std::int32_t value) override;
    std::optional<std::string> ReadString(const std::string& path) override;
    void WriteString(const std::string& path, const std::string& value) override;

protected:
    // An empty text is 0; any other text that is not a number stops the load.
    std::optional<std::int32_t> TextToInteger(const std::string& text) const override;

private:
    std::string fullFileName_;
    bool readOnly_ = false;
    IniDocument document_;
};

} // namespace settings
