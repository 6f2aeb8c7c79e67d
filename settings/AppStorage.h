#pragma once
// A persistent store of named values, addressed by paths like
// "VarazIveviduradu\isActive": the part before the last "\" is the key or
// section, the rest the value's name. Missing values give the default.
#include <cstdint>
#include <optional>
#include <string>

namespace settings {

class AppStorage {
public:
    AppStorage() = default;
    virtual ~AppStorage() = default;
    AppStorage(const AppStorage&) = delete;
    AppStorage& operator=(const AppStorage&) = delete;

    virtual std::int32_t ReadInteger(const std::string& path, std::int32_t defaultValue) = 0;
    virtual void WriteInteger(const std::string& path, std::int32_t value) = 0;
    // The text stored at the path, or nothing when there is none or it is not text.
    virtual std::optional<std::string> ReadString(const std::string& path) = 0;
    virtual void WriteString(const std::string& path, const std::string& value) = 0;

    // A Boolean word, or else a number (non-zero is true).
    bool ReadBoolean(const std::string& path, bool defaultValue);
    // The first word of its list.
    void WriteBoolean(const std::string& path, bool value);

    // Puts what the writes changed on the disk now, for a back end that holds
    // them in memory until it is destroyed. A failure is raised.
    virtual void Flush() {}

protected:
    // The number in a stored text; nothing where the back end ignores such a
    // text, an exception where it rejects it.
    virtual std::optional<std::int32_t> TextToInteger(const std::string& text) const = 0;

    // "A\B\name" gives "A\B" and "name".
    static std::string ParentOf(const std::string& path);
    static std::string NameOf(const std::string& path);
};

} // namespace settings
