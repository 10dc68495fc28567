// Parts of the C++ runtime that the DLL defines for itself, so that the statically linked
// library's own versions, and all that they drag in, stay out of it. Linked into the DLL only.
//
// The library keeps every helper that throws one of its standard errors in one object, and that
// object needs every error class with its message text, which is kept in a second, copy-on-write
// string type with all of its members. Its default terminate handler brings the symbol demangler
// and a printf. On this target the linker cannot drop the unused functions of an object it has
// taken in (each object's unwind table refers to all of them), so these were half of the DLL.
// Should the code ever call a helper that is not defined here, the library's object is taken in
// after all and the link fails on the doubly defined helpers: it never goes silently wrong.
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

namespace std {

// Failures of the standard containers. The plugin handles every exception the same way
// (catch (...)), so a programming error is thrown as a plain std::exception without a message.
void __throw_bad_alloc() {
    throw std::bad_alloc();
}

void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}

// A text or array asked to grow beyond what the address space can hold.
void __throw_length_error(const char*) {
    throw std::bad_alloc();
}

void __throw_logic_error(const char*) {
    throw std::exception();
}

void __throw_out_of_range(const char*) {
    throw std::exception();
}

void __throw_out_of_range_fmt(const char*, ...) {
    throw std::exception();
}

} // namespace std

namespace __gnu_cxx {

// An exception that reaches a noexcept boundary ends the process, as it would anyway, without
// naming the exception's type on an output that the player never sees.
void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
