// Windows functions that a test or tool must control, replaced in the running process: the code
// at the function's entry is overwritten with a jump to a double, so every caller in the process,
// the plugin included, reaches the double. Restoring puts the function's own bytes back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// GetAsyncKeyState: the keys held down, and the keys the plugin asked about.
void ReplaceKeyState();
void RestoreKeyState();
void SetKeyDown(int virtualKey, bool down);
const std::vector<int>& KeysAsked();
// A thread that holds its own keys is answered from them alone, apart from the keys above and
// from every other thread, and its questions are not kept: for game threads that refuse at once.
// The keys are those of the virtual-key range, 0 to 255; any other code is never down. Holding
// ends for every thread with RestoreKeyState.
void HoldOwnKeys();
void SetOwnKeyDown(int virtualKey, bool down);

// SHGetFolderPathA: the folder it answers with, or the failure it reports.
void ReplaceFolderLookup();
void RestoreFolderLookup();
void SetDocumentsFolder(const std::string& windowsPath);
void SetFolderLookupFailure(long result, unsigned long lastError);

// VirtualProtect: every call is recorded; the call with the given number (counted from 1 since
// the replacement) can be refused, or that call and every later one, and all others are carried
// out.
struct ProtectCall {
    std::uintptr_t address;
    std::size_t size;
    unsigned long protection;
    bool refused;
};
// One line per call: address, size, protection in hexadecimal, and " refused" for a refused one.
std::string DescribeProtectCalls(const std::vector<ProtectCall>& calls);
void ReplaceProtection();
// The protection now in force at an address.
unsigned long ProtectionAt(std::uintptr_t address);
void RestoreProtection();
void RefuseProtectionCall(int number);      // 0: refuse none
void RefuseProtectionCallsFrom(int number); // for good, from this one on
const std::vector<ProtectCall>& ProtectCalls();

// GetModuleFileNameA: fails for every module, as for a module mapped without a file; or names
// every module by the given path, as much of it as the caller's buffer holds, and, as Windows XP
// does, without a zero behind it when it fills the buffer. The byte behind a buffer so filled is
// watched for writes by the code that asked for the name, until that code has returned.
void ReplaceModuleFileName();
void ReplaceModuleFileNameWith(const std::string& path);
unsigned WritesBehindModuleFileName();
void RestoreModuleFileName();

// FlushInstructionCache: every call is recorded, then carried out.
struct FlushCall {
    std::uintptr_t address;
    std::size_t size;
};
void ReplaceInstructionCacheFlush();
void RestoreInstructionCacheFlush();
const std::vector<FlushCall>& FlushCalls();

} // namespace sim
