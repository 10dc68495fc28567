// Counts the heap allocations of the whole program, and can make one fail: the program's
// operator new is replaced, for every caller in it, the plugin's code included.
#pragma once

#include <cstddef>

namespace allocations {

// Allocations made through operator new since the program started, on all threads.
std::size_t Count();

// The allocation after the next `allowed` ones throws std::bad_alloc; -1 lets all succeed.
void FailAfter(long allowed);

} // namespace allocations
