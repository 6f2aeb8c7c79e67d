#pragma once
// Failures are exceptions. An Exception carries the text shown in the standard
// error box; an OsError adds the system's last error code.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fw {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class OsError : public Exception {
public:
    OsError(std::uint32_t code, const std::string& message) : Exception(message), code_(code) {}
    std::uint32_t Code() const { return code_; }

private:
    std::uint32_t code_;
};

// The system's message text for an error code, without the trailing line break.
std::string SystemErrorText(std::uint32_t code);

// An OsError for the given code (with "System Error.  Code: N." and the system's text).
OsError MakeOsError(std::uint32_t code);

// Raises an OsError for GetLastError().
[[noreturn]] void RaiseLastOsError();
[[noreturn]] void RaiseOsError(std::uint32_t code);

} // namespace fw
