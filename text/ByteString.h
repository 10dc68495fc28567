// The plugin's growable byte string: zero-terminated 8-bit text whose memory comes from malloc,
// checked. Where std::string would throw when memory runs out, these functions say so in their
// result and leave the string as it was, so that nothing in the DLL ever throws. A string either
// owns a block of its own or points at characters that outlive it, as the built-in texts point at
// their literals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ByteString {
  public:
    constexpr ByteString() noexcept = default;
    // Points at text without copying it: a literal, or characters that outlive the string.
    constexpr ByteString(const char* text) noexcept
        : bytes(text), length(std::char_traits<char>::length(text)) {}
    ByteString(ByteString&& other) noexcept;
    ByteString& operator=(ByteString&& other) noexcept;
    // A copy needs memory, which may run out: Assign says whether it got it.
    ByteString(const ByteString&) = delete;
    ByteString& operator=(const ByteString&) = delete;
    ~ByteString();

    // Makes the string a copy of value, in a block of its own; value may lie in the string
    // itself. False, with the string unchanged, when memory runs out.
    [[nodiscard]] bool Assign(std::string_view value) noexcept;

    // Gives the string a block of its own of size bytes, and the zero behind them, for the
    // caller to fill in; what it held before is dropped. Null, with the string unchanged, when
    // memory runs out.
    [[nodiscard]] char* Allocate(std::size_t size) noexcept;

    // The empty text.
    void clear() noexcept;

    // The bytes of the string's own block, to be changed in place; null when the string points at
    // characters that it does not own.
    char* OwnBytes() noexcept { return owned; }
    // Keeps the first size bytes of the string's own block (size at most the string's size) and
    // puts the zero behind them.
    void Shorten(std::size_t size) noexcept;

    // Always the same characters for the same string, the empty text too.
    const char* c_str() const noexcept { return bytes ? bytes : Empty; }
    std::size_t size() const noexcept { return length; }
    bool empty() const noexcept { return length == 0; }
    operator std::string_view() const noexcept { return {c_str(), length}; }

    friend bool operator==(const ByteString& text, std::string_view other) noexcept {
        return std::string_view(text) == other;
    }

  private:
    static constexpr char Empty[1] = "";
    // Null for the empty text, so that strings not yet set take no room in the DLL's file.
    const char* bytes = nullptr;
    std::size_t length = 0;
    char* owned = nullptr; // the block from malloc, when the string has one
};
