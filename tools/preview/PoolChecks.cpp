// The checks of PoolChecks.h.
#include "PoolChecks.h"

#include <cstdlib>

#include "Spelling.h"

namespace preview {
namespace {

std::string PoolRange() {
    return PoolKey(1) + " to " + PoolKey(PoolKeys);
}

} // namespace

// Expects a name for which PoolNumber gives 0; it does not test that again, so Message05 would be
// called never read too.
std::string UnreadPoolKey(const std::string& name) {
    // Message01 in lower case without its two digits: "message", so that the spelling of upper and
    // lower case does not matter below.
    const std::string stem = LowerCase(PoolKey(1)).substr(0, PoolKey(1).size() - 2);
    const std::string lower = LowerCase(name);
    const std::string digits = lower.size() > stem.size() ? lower.substr(stem.size()) : "";
    const bool numbered = lower.compare(0, stem.size(), stem) == 0 && !digits.empty() &&
                          digits.find_first_not_of("0123456789") == std::string::npos;
    const std::string range = PoolRange();
    if (!numbered) {
        return "unknown key " + name + " in " + PoolName() + ": the plugin reads only " + range;
    }
    // Message5 gets the advice Message05. Message0 has no such counterpart, as the pool starts at
    // 1, and gets the range like Message00 or Message100.
    if (digits.size() == 1 && digits != "0") {
        return name + " is never read: pool keys have two digits, write " +
               PoolKey(std::atoi(digits.c_str()));
    }
    return name + " is never read: the plugin reads " + range + " only";
}

void CheckPoolUse(const IniFile& file, const PluginReading& reading, Warnings& warnings) {
    // Counted from the file, since reading.pool stays empty while random choice is off.
    const std::size_t pool = ReadPool(file).size();
    if (reading.PickRandomMessage && pool == 0) {
        warnings.Add(FindKey(file, MainSection, RandomChoiceKey)->line,
                     std::string(RandomChoiceKey) + " is on, but " + PoolName() +
                         " holds no message from " + PoolRange() +
                         ": the plugin logs an error and uses " + TemplateKey);
    } else if (!reading.PickRandomMessage && pool > 0) {
        // A message was counted, so ReadPool found this section and the pointer cannot be null.
        warnings.Add(FindSection(file, PoolSection)->line,
                     (pool == 1
                          ? "the message in " + PoolName() + " is"
                          : "the " + std::to_string(pool) + " messages in " + PoolName() + " are") +
                         " not used: " + RandomChoiceKey + " is off");
    }
}

} // namespace preview
