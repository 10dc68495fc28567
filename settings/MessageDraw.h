// The random source for drawing a template from the pool. The C runtime keeps rand's state per
// thread, but the seed is set on the loading thread and the draws happen on game threads; so one
// process-wide generator with rand's own algorithm and range stands in for it.
#pragma once

#include <cstdint>

void SeedMessageDraw(std::uint32_t seed);

// The next value from 0 to 32767, as rand gives it.
std::uint32_t NextMessageDraw();
