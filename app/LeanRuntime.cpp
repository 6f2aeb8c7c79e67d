// Replacements for the parts of the static C++ runtime that would otherwise bring along far more
// than this program uses. Linked into the exe only; the tests keep the full runtime.
#include <cstdlib>
#include <exception>
#include <new>

namespace __gnu_cxx {

// The runtime's default terminate handler prints the uncaught exception's demangled type to
// stderr, which a GUI program does not have, and drags in the demangler and the printf family
// (about 60 KB). The program catches its own failures; what reaches terminate ends it.
void __verbose_terminate_handler() { std::abort(); }

} // namespace __gnu_cxx

namespace {

// What the library's templates throw for a broken precondition (a length beyond max_size(), a
// position past the end, a null string) or a failed conversion. The runtime's own versions build
// std::logic_error and friends, whose reference-counted strings pull in a second string
// implementation and std::random_device with it (about 75 KB). These keep the text (the
// runtime passes literals) and stay std::exceptions for the program's handlers. All of the
// runtime's helpers are here: one missing would bring its object back, and the linker would
// then report these as defined twice.
class PreconditionError : public std::exception {
public:
    explicit PreconditionError(const char* message) : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

[[noreturn]] __attribute__((noinline)) void Fail(const char* message) { throw PreconditionError(message); }

} // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
// Only the locale and any_cast machinery, which the program does not use, ask for these three;
// naming the real types would link their objects for nothing.
void __throw_bad_cast() { Fail("std::bad_cast"); }
void __throw_bad_typeid() { Fail("std::bad_typeid"); }
void __throw_bad_exception() { Fail("std::bad_exception"); }
void __throw_logic_error(const char* message) { Fail(message); }
void __throw_domain_error(const char* message) { Fail(message); }
void __throw_invalid_argument(const char* message) { Fail(message); }
void __throw_length_error(const char* message) { Fail(message); }
void __throw_out_of_range(const char* message) { Fail(message); }
void __throw_out_of_range_fmt(const char* format, ...) { Fail(format); }
void __throw_runtime_error(const char* message) { Fail(message); }
void __throw_range_error(const char* message) { Fail(message); }
void __throw_overflow_error(const char* message) { Fail(message); }
void __throw_underflow_error(const char* message) { Fail(message); }

} // namespace std
