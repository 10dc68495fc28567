// The runtime's malloc, replaced in the running process so that memory can run out on request.
// The test program and the DLL it loads take their memory from the same runtime (msvcrt.dll), so
// the plugin's calls of malloc inside the DLL meet the fault as well.
#pragma once

namespace reliability {

// From now on the allocation after the next `allowed` ones fails, and all others succeed, until
// RestoreMalloc; the memory that the test's own code needs after the failure is still there, as
// it is when a large request fails. Meant for a few calls on one thread: each allocation that
// succeeds puts the runtime's own code back for the length of the call.
void FailMallocAfter(long allowed);
void RestoreMalloc();

// The allocations asked for since FailMallocAfter, the failed one included.
long MallocCalls();

} // namespace reliability
