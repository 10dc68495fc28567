#include "WindowsDoubles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <shlobj.h>
#include <windows.h>

namespace sim {
namespace {

struct Replacement {
    std::uint8_t* entry = nullptr;
    std::uint8_t saved[5];
};

void WriteEntry(std::uint8_t* entry, const std::uint8_t* bytes) {
    DWORD previous;
    if (!VirtualProtectEx(GetCurrentProcess(), entry, 5, PAGE_EXECUTE_READWRITE, &previous)) {
        std::fprintf(stderr, "sim: cannot write the entry of a Windows function\n");
        std::abort();
    }
    std::memcpy(entry, bytes, 5);
    VirtualProtectEx(GetCurrentProcess(), entry, 5, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), entry, 5);
}

void Replace(Replacement& replacement, const char* module, const char* function,
             const void* target) {
    if (replacement.entry) {
        return;
    }
    auto* entry = reinterpret_cast<std::uint8_t*>(
        GetProcAddress(LoadLibraryA(module), function));
    if (!entry) {
        std::fprintf(stderr, "sim: %s has no %s\n", module, function);
        std::abort();
    }
    std::memcpy(replacement.saved, entry, 5);
    std::uint8_t jump[5] = {0xE9};
    const auto displacement = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(target) -
                                                         reinterpret_cast<std::uintptr_t>(entry + 5));
    std::memcpy(jump + 1, &displacement, 4);
    WriteEntry(entry, jump);
    replacement.entry = entry;
}

void Restore(Replacement& replacement) {
    if (replacement.entry) {
        WriteEntry(replacement.entry, replacement.saved);
        replacement.entry = nullptr;
    }
}

Replacement KeyStateReplacement;
std::set<int> KeysDown;
std::vector<int> Asked;

SHORT WINAPI KeyStateDouble(int virtualKey) {
    Asked.push_back(virtualKey);
    // Down now, and (the bit the plugin must ignore) pressed since the last query.
    return KeysDown.count(virtualKey) ? static_cast<SHORT>(0x8001) : 0x0001;
}

Replacement FolderReplacement;
std::string DocumentsFolder = "C:\\users\\player\\Documents";
HRESULT FolderResult = S_OK;
DWORD FolderLastError = 0;

HRESULT WINAPI FolderLookupDouble(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (folder != CSIDL_PERSONAL || FolderResult != S_OK) {
        SetLastError(FolderLastError);
        return folder != CSIDL_PERSONAL ? E_INVALIDARG : FolderResult;
    }
    std::snprintf(path, MAX_PATH, "%s", DocumentsFolder.c_str());
    return S_OK;
}

Replacement ProtectReplacement;
std::vector<ProtectCall> Protections;
int RefusedCall = 0;

BOOL WINAPI ProtectDouble(LPVOID address, SIZE_T size, DWORD protection, PDWORD previous) {
    const bool refused = static_cast<int>(Protections.size()) + 1 == RefusedCall;
    Protections.push_back({reinterpret_cast<std::uintptr_t>(address), size, protection, refused});
    if (refused) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return VirtualProtectEx(GetCurrentProcess(), address, size, protection, previous);
}

} // namespace

void ReplaceKeyState() {
    Replace(KeyStateReplacement, "user32.dll", "GetAsyncKeyState",
            reinterpret_cast<const void*>(KeyStateDouble));
}
void RestoreKeyState() {
    Restore(KeyStateReplacement);
    KeysDown.clear();
    Asked.clear();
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

void ReplaceFolderLookup() {
    Replace(FolderReplacement, "shell32.dll", "SHGetFolderPathA",
            reinterpret_cast<const void*>(FolderLookupDouble));
}
void RestoreFolderLookup() {
    Restore(FolderReplacement);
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

void ReplaceProtection() {
    Replace(ProtectReplacement, "kernel32.dll", "VirtualProtect",
            reinterpret_cast<const void*>(ProtectDouble));
    Protections.clear();
    RefusedCall = 0;
}
void RestoreProtection() {
    Restore(ProtectReplacement);
}
void RefuseProtectionCall(int number) {
    RefusedCall = number;
}
const std::vector<ProtectCall>& ProtectCalls() {
    return Protections;
}

} // namespace sim
