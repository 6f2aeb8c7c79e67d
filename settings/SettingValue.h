#pragma once
// One stored value in memory: a Boolean or an integer. Its kind decides how
// the back ends write and read it (a Boolean as a word, an integer as a number).
#include <concepts>
#include <cstdint>

namespace settings {

enum class SettingKind { Boolean, Integer };

class SettingValue {
public:
    SettingValue(bool value) : kind_(SettingKind::Boolean), value_(value ? 1 : 0) {}
    // Any integer of up to 32 bits, signed or unsigned, kept as its 32 bits.
    template <std::integral T>
    requires(!std::same_as<T, bool> && sizeof(T) <= sizeof(std::int32_t)) SettingValue(T value)
        : kind_(SettingKind::Integer), value_(static_cast<std::int32_t>(value))
    {}

    SettingKind Kind() const { return kind_; }
    bool IsBoolean() const { return kind_ == SettingKind::Boolean; }
    // An integer is true when it is not zero.
    bool AsBool() const { return value_ != 0; }
    // A Boolean gives 1 or 0.
    std::int32_t AsInt32() const { return value_; }

    friend bool operator==(const SettingValue&, const SettingValue&) = default;

private:
    SettingKind kind_;
    std::int32_t value_;
};

} // namespace settings
