/*
 * Manages the one block that a string may own. The pointer owned decides what is freed, while
 * bytes may also point at characters held elsewhere; Allocate sets both to the same block, and
 * Assign builds on it and on the move assignment.
 */
#include "ByteString.h"

#include <cstdlib>
#include <cstring>
#include <utility>

ByteString::ByteString(ByteString&& other) noexcept
    : bytes(other.bytes), length(other.length), owned(other.owned) {
    other.bytes = nullptr;
    other.length = 0;
    // Without this both strings would free the same block.
    other.owned = nullptr;
}

ByteString& ByteString::operator=(ByteString&& other) noexcept {
    if (this != &other) {
        std::free(owned);
        bytes = other.bytes;
        length = other.length;
        owned = other.owned;
        other.bytes = nullptr;
        other.length = 0;
        other.owned = nullptr;
    }
    return *this;
}

ByteString::~ByteString() {
    std::free(owned);
}

bool ByteString::Assign(std::string_view value) noexcept {
    // A fresh block first: value may lie in the block that this replaces.
    ByteString copy;
    char* block = copy.Allocate(value.size());
    if (!block) {
        return false;
    }
    std::memcpy(block, value.data(), value.size());
    *this = std::move(copy);
    return true;
}

char* ByteString::Allocate(std::size_t size) noexcept {
    if (size == static_cast<std::size_t>(-1)) {
        return nullptr; // no room for the zero behind it
    }
    char* block = static_cast<char*>(std::malloc(size + 1));
    if (!block) {
        return nullptr;
    }
    block[size] = '\0';
    // Freed only once the new block is there, so a failed malloc leaves the old text in place.
    std::free(owned);
    owned = block;
    bytes = block;
    length = size;
    return block;
}

void ByteString::clear() noexcept {
    std::free(owned);
    owned = nullptr;
    bytes = nullptr;
    length = 0;
}

void ByteString::Shorten(std::size_t size) noexcept {
    // A string that points at a literal has no block and stays unchanged.
    if (owned && size <= length) {
        owned[size] = '\0';
        length = size;
    }
}
