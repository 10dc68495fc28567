/*
 * Defines the global configuration objects and the pool's fill, move and clear operations, which
 * keep the used entries in the slots below count.
 */
#include "Settings.h"

#include <utility>

#include "InitOrder.h"

// Constructed right after the message-box word is captured, in this order, and destroyed in the
// reverse order at process exit.
__attribute__((init_priority(SettingsInitPriority))) PluginSettings Settings;
__attribute__((init_priority(MessagePoolInitPriority))) TemplatePool MessagePool;

TemplatePool::TemplatePool(std::initializer_list<const char*> texts) noexcept {
    for (const char* text : texts) {
        if (count == MaxPoolEntries) {
            break;
        }
        entries[count++] = ByteString(text);
    }
}

TemplatePool& TemplatePool::operator=(TemplatePool&& other) noexcept {
    // Every slot moves, not just the used ones, so old entries beyond other.count are replaced
    // too.
    for (std::size_t i = 0; i < MaxPoolEntries; ++i) {
        entries[i] = std::move(other.entries[i]);
    }
    count = other.count;
    other.count = 0;
    return *this;
}

bool TemplatePool::Append(std::string_view text) noexcept {
    // The count is tested first, since entries[99] would lie past the array.
    if (count == MaxPoolEntries || !entries[count].Assign(text)) {
        return false;
    }
    ++count;
    return true;
}

void TemplatePool::clear() noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        // Runs before count is zeroed, which bounds the loop.
        entries[i].clear();
    }
    count = 0;
}
