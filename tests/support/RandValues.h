// What the Windows C runtime's rand gives, which the draw of a template from the pool follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_settings {

// rand's first values after srand(1), as the Windows C runtime gives them.
inline constexpr std::uint32_t RandAfterSeedOne[] = {41,    18467, 6334,  26500, 19169,
                                                     15724, 11478, 29358, 26962, 24464};

// What the runtime's own rand gives after srand(seed), on the calling thread.
std::vector<std::uint32_t> RandAfterSeed(std::uint32_t seed, std::size_t count);

} // namespace testing_settings
