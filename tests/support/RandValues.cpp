/*
 * Seeds the runtime's rand and collects its next values, which leaves the calling thread's
 * sequence count values past the seed.
 */
#include "RandValues.h"

#include <cstdlib>

namespace testing_settings {

std::vector<std::uint32_t> RandAfterSeed(std::uint32_t seed, std::size_t count) {
    std::srand(seed);
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(static_cast<std::uint32_t>(std::rand()));
    }
    return values;
}

} // namespace testing_settings
