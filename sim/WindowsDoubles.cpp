/*
 * Holds the doubles that stand in for Windows functions, with the state that steers them and the
 * records they keep. A Replace function patches the entry, the setters then choose the answers,
 * and a Restore function takes the patch out. Doubles that carry a call out do so through a
 * different function, since the replaced entry would lead back to the double. Protection and flush
 * records are cleared on replacement, not on restoring, so they can still be read afterwards; the
 * record of keys asked is cleared on restoring.
 */
#include "WindowsDoubles.h"

#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <set>

#include <shlobj.h>
#include <windows.h>

#include "EntryPatch.h"

namespace sim {
namespace {

// A replacement in place, or none; replacing twice keeps the first.
void Replace(EntryPatch& patch, const char* module, const char* function, const void* target) {
    if (!patch.entry) {
        patch = PatchEntry(module, function, target);
    }
}

EntryPatch KeyStateReplacement;
std::set<int> KeysDown;
std::vector<int> Asked;

// A thread holds its own keys while its generation is the current one; RestoreKeyState starts a
// new generation, which ends every thread's holding at once.
std::atomic<unsigned> KeyGeneration{1};
// Generation 0 is never current at the start, as the count begins at 1, so a thread uses the
// shared keys until it calls HoldOwnKeys.
thread_local unsigned OwnKeysGeneration = 0;
thread_local std::bitset<256> OwnKeysDown;

SHORT WINAPI KeyStateDouble(int virtualKey) {
    bool down;
    if (OwnKeysGeneration == KeyGeneration.load()) {
        // The range is tested first because bitset's test throws for an index past its end.
        down = virtualKey >= 0 && virtualKey < 256 && OwnKeysDown.test(virtualKey);
    } else {
        Asked.push_back(virtualKey);
        down = KeysDown.count(virtualKey) != 0;
    }
    // Down now, and (the bit the plugin must ignore) pressed since the last query.
    return down ? static_cast<SHORT>(0x8001) : 0x0001;
}

EntryPatch FolderReplacement;
std::string DocumentsFolder = "C:\\users\\player\\Documents";
HRESULT FolderResult = S_OK;
DWORD FolderLastError = 0;

HRESULT WINAPI FolderLookupDouble(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    // Only the Documents folder is known here. A request for another folder fails with
    // E_INVALIDARG even when no failure has been set.
    if (folder != CSIDL_PERSONAL || FolderResult != S_OK) {
        SetLastError(FolderLastError);
        return folder != CSIDL_PERSONAL ? E_INVALIDARG : FolderResult;
    }
    std::snprintf(path, MAX_PATH, "%s", DocumentsFolder.c_str());
    return S_OK;
}

EntryPatch ProtectReplacement;
std::vector<ProtectCall> Protections;
int RefusedCall = 0;
bool RefusedForGood = false;

BOOL WINAPI ProtectDouble(LPVOID address, SIZE_T size, DWORD protection, PDWORD previous) {
    // The call is numbered before it is recorded, so the first is 1. With RefusedCall at 3, call 3
    // alone is refused, or with RefusedForGood also 4, 5 and so on.
    const int number = static_cast<int>(Protections.size()) + 1;
    const bool refused =
        RefusedCall != 0 && (number == RefusedCall || (RefusedForGood && number > RefusedCall));
    Protections.push_back({reinterpret_cast<std::uintptr_t>(address), size, protection, refused});
    if (refused) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return VirtualProtectEx(GetCurrentProcess(), address, size, protection, previous);
}

EntryPatch ModuleFileNameReplacement;
std::string ModulePath; // empty: there is no file name to be had
PVOID WatchHandler = nullptr;
// The code behind the call that asked for the name, and the writes into the watched byte made by
// it; once another code writes there, the asker has returned and its buffer is gone.
std::uintptr_t AskedFrom = 0;
unsigned WritesBehind = 0;
bool AskerGone = false;
// How far behind the call the asker's own code is looked for.
constexpr std::uintptr_t AskerCodeBytes = 0x100;

// The processor's first data breakpoint on writes of the byte at address, or none for 0.
void WatchByte(std::uintptr_t address) {
    CONTEXT context{};
    context.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    GetThreadContext(GetCurrentThread(), &context);
    context.Dr0 = address;
    context.Dr7 = address ? 0x00010001 : 0; // enabled for this thread, writes, one byte
    SetThreadContext(GetCurrentThread(), &context);
}

LONG CALLBACK WriteWatched(EXCEPTION_POINTERS* exception) {
    // Bit 0 of Dr6 tells that the first breakpoint fired; other exceptions are left to the
    // handlers that follow.
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP ||
        !(exception->ContextRecord->Dr6 & 1)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    // The subtraction is unsigned, so code before the call falls outside too. With AskedFrom at
    // 0x10001000, a write from 0x10001080 gives 0x80 and counts, while one from 0x10000FF0 gives
    // 0xFFFFFFF0 and ends the counting until a name next fills its buffer.
    if (!AskerGone && exception->ContextRecord->Eip - AskedFrom < AskerCodeBytes) {
        ++WritesBehind;
    } else {
        AskerGone = true;
    }
    // The processor does not clear these bits itself; left set, they would make a later single
    // step look like a watched write.
    exception->ContextRecord->Dr6 = 0;
    return EXCEPTION_CONTINUE_EXECUTION;
}

DWORD WINAPI ModuleFileNameDouble(HMODULE, LPSTR buffer, DWORD size) {
    if (ModulePath.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // A path of 10 characters in a buffer of 16 is copied with a zero at index 10. In a buffer of
    // 10 it fills every byte, gets no zero, and the byte at index 10 is watched; both calls return
    // 10.
    const DWORD length = ModulePath.size() < size ? static_cast<DWORD>(ModulePath.size()) : size;
    std::memcpy(buffer, ModulePath.data(), length);
    if (length < size) {
        buffer[length] = '\0';
        return length;
    }
    AskedFrom = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    AskerGone = false;
    WatchByte(reinterpret_cast<std::uintptr_t>(buffer) + size);
    return length;
}

EntryPatch FlushReplacement;
std::vector<FlushCall> Flushes;
// The function that FlushInstructionCache itself calls, which is not replaced.
using NtFlushRoutine = LONG(WINAPI*)(HANDLE, const void*, SIZE_T);

BOOL WINAPI FlushDouble(HANDLE process, LPCVOID address, SIZE_T size) {
    Flushes.push_back({reinterpret_cast<std::uintptr_t>(address), size});
    static const auto flush = reinterpret_cast<NtFlushRoutine>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtFlushInstructionCache")));
    // The native function returns a status, negative on failure, which becomes the BOOL that
    // callers expect.
    return flush(process, address, size) >= 0;
}

} // namespace

void ReplaceKeyState() {
    Replace(KeyStateReplacement, "user32.dll", "GetAsyncKeyState",
            reinterpret_cast<const void*>(KeyStateDouble));
}
void RestoreKeyState() {
    UnpatchEntry(KeyStateReplacement);
    KeysDown.clear();
    Asked.clear();
    ++KeyGeneration;
}
void SetKeyDown(int virtualKey, bool down) {
    if (down) {
        KeysDown.insert(virtualKey);
    } else {
        KeysDown.erase(virtualKey);
    }
}
const std::vector<int>& KeysAsked() {
    return Asked;
}
// Starts with no key down, so SetOwnKeyDown must come after this call, on the same thread.
void HoldOwnKeys() {
    OwnKeysDown.reset();
    OwnKeysGeneration = KeyGeneration.load();
}
void SetOwnKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256) {
        OwnKeysDown.set(static_cast<std::size_t>(virtualKey), down);
    }
}

void ReplaceFolderLookup() {
    Replace(FolderReplacement, "shell32.dll", "SHGetFolderPathA",
            reinterpret_cast<const void*>(FolderLookupDouble));
}
// The failure is forgotten, but the Documents folder last set stays for the next replacement.
void RestoreFolderLookup() {
    UnpatchEntry(FolderReplacement);
    FolderResult = S_OK;
}
void SetDocumentsFolder(const std::string& windowsPath) {
    DocumentsFolder = windowsPath;
    FolderResult = S_OK;
}
void SetFolderLookupFailure(long result, unsigned long lastError) {
    FolderResult = result;
    FolderLastError = lastError;
}

// A refused call for 5 bytes at 0x00869F87 with protection 0x40 gives the line "00869F87 5 40
// refused".
std::string DescribeProtectCalls(const std::vector<ProtectCall>& calls) {
    std::string text;
    for (const ProtectCall& call : calls) {
        char line[64];
        std::snprintf(line, sizeof line, "%08X %u %02lX%s\n", call.address,
                      static_cast<unsigned>(call.size), call.protection,
                      call.refused ? " refused" : "");
        text += line;
    }
    return text;
}

unsigned long ProtectionAt(std::uintptr_t address) {
    MEMORY_BASIC_INFORMATION region;
    VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region);
    return region.Protect;
}

// Resets the numbering and any refusal, even when the double is already in place, so refusals are
// to be set after this call.
void ReplaceProtection() {
    Replace(ProtectReplacement, "kernel32.dll", "VirtualProtect",
            reinterpret_cast<const void*>(ProtectDouble));
    Protections.clear();
    RefusedCall = 0;
    RefusedForGood = false;
}
void RestoreProtection() {
    UnpatchEntry(ProtectReplacement);
}
void RefuseProtectionCall(int number) {
    RefusedCall = number;
    RefusedForGood = false;
}
void RefuseProtectionCallsFrom(int number) {
    RefusedCall = number;
    RefusedForGood = true;
}
const std::vector<ProtectCall>& ProtectCalls() {
    return Protections;
}

void ReplaceModuleFileName() {
    ReplaceModuleFileNameWith("");
}
// Called again while the double is in place, this changes the path and restarts the count of
// writes, but adds no second handler.
void ReplaceModuleFileNameWith(const std::string& path) {
    ModulePath = path;
    WritesBehind = 0;
    if (!WatchHandler) {
        WatchHandler = AddVectoredExceptionHandler(1, WriteWatched);
    }
    Replace(ModuleFileNameReplacement, "kernel32.dll", "GetModuleFileNameA",
            reinterpret_cast<const void*>(ModuleFileNameDouble));
}
unsigned WritesBehindModuleFileName() {
    return WritesBehind;
}
void RestoreModuleFileName() {
    UnpatchEntry(ModuleFileNameReplacement);
    // The breakpoint goes before the handler: a watched write between the two would otherwise
    // raise a single-step exception that WriteWatched no longer takes.
    WatchByte(0);
    if (WatchHandler) {
        RemoveVectoredExceptionHandler(WatchHandler);
        WatchHandler = nullptr;
    }
}

void ReplaceInstructionCacheFlush() {
    Replace(FlushReplacement, "kernel32.dll", "FlushInstructionCache",
            reinterpret_cast<const void*>(FlushDouble));
    Flushes.clear();
}
void RestoreInstructionCacheFlush() {
    UnpatchEntry(FlushReplacement);
}
const std::vector<FlushCall>& FlushCalls() {
    return Flushes;
}

} // namespace sim
