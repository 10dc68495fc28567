// Counts the heap allocations of the whole program, and can make one fail: the program's calls of
// the runtime's malloc, operator new's among them, reach a counter first. That takes in the
// plugin's code linked into the program, which allocates with malloc.
#pragma once

#include <cstddef>

namespace allocations {

// Allocations made through malloc since the program started, on all threads.
std::size_t Count();

// The allocation after the next `allowed` ones fails: malloc gives null, and operator new throws
// std::bad_alloc. -1 lets all succeed.
void FailAfter(long allowed);

} // namespace allocations
