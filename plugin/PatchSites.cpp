#include "PatchSites.h"

#include <cstring>

#include <windows.h>

#include "DebugLog.h"
#include "GameAddresses.h"
#include "GameMemory.h"
#include "LogTexts.h"
#include "PatchTable.h"

namespace {

constexpr std::uint8_t JumpOpcode = 0xE9;
constexpr std::uint8_t CallOpcode = 0xE8;
// FF 25 addr32: a jump to the address held in the cell at addr32.
constexpr std::uint8_t IndirectOpcode = 0xFF;
constexpr std::uint8_t IndirectJumpModRm = 0x25;
// Hooking libraries relay a patched site through code in allocated memory; a few relays are
// followed on the way to the module behind them.
constexpr int RelaysFollowed = 4;
constexpr SIZE_T ProtectedRange = 4;

// Changes the protection of four bytes and hands back the one in force before.
bool MakeWritable(std::uintptr_t address, DWORD& previous) {
    return VirtualProtect(reinterpret_cast<void*>(address), ProtectedRange, PAGE_EXECUTE_READWRITE,
                          &previous) != 0;
}

void RestoreProtection(std::uintptr_t address, DWORD previous) {
    DWORD ignored;
    VirtualProtect(reinterpret_cast<void*>(address), ProtectedRange, previous, &ignored);
}

// Code that was changed in memory is made known to the processor, as Windows asks.
void FlushCode(std::uintptr_t site) {
    FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<const void*>(site), PatchLength);
}

// Puts the game's own bytes back at a site. Only ever needed after a refused protection change.
// A site whose opcode was never written holds them still and needs no change of protection, which
// may be refused as well: the load then does not report code that it could not put back when it
// changed none.
bool RestoreSite(const PatchSite& site) {
    if (std::memcmp(reinterpret_cast<const void*>(site.address), site.expected.data(),
                    PatchLength) == 0) {
        return true;
    }
    DWORD previous;
    if (!VirtualProtect(reinterpret_cast<void*>(site.address), PatchLength, PAGE_EXECUTE_READWRITE,
                        &previous)) {
        return false;
    }
    std::memcpy(reinterpret_cast<void*>(site.address), site.expected.data(), PatchLength);
    DWORD ignored;
    VirtualProtect(reinterpret_cast<void*>(site.address), PatchLength, previous, &ignored);
    FlushCode(site.address);
    return true;
}

// A read of memory that someone else may have changed: only where it can be read.
template <typename Value> bool ReadIfReadable(std::uintptr_t address, Value& value) {
    if (!IsReadable(address, sizeof value)) {
        return false;
    }
    std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
    return true;
}

// Where the instruction at an address leads: a jump (E9 rel32, FF 25 addr32) or, where calls
// count, a call (E8 rel32). False for any other instruction, and for a jump through a cell that
// cannot be read.
bool LeadsTo(std::uintptr_t at, bool callsCount, std::uintptr_t& target) {
    std::uint8_t opcode;
    if (!ReadIfReadable(at, opcode)) {
        return false;
    }
    if (opcode == JumpOpcode || (callsCount && opcode == CallOpcode)) {
        std::uint32_t displacement;
        if (!ReadIfReadable(at + 1, displacement)) {
            return false;
        }
        // Wraps around in 32 bits, as the processor does.
        target = at + PatchLength + displacement;
        return true;
    }
    std::uint8_t modRm;
    std::uint32_t cell, value;
    if (opcode != IndirectOpcode || !ReadIfReadable(at + 1, modRm) || modRm != IndirectJumpModRm ||
        !ReadIfReadable(at + 2, cell) || !ReadIfReadable(cell, value)) {
        return false;
    }
    target = value;
    return true;
}

HMODULE ModuleAt(std::uintptr_t address) {
    HMODULE module;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(address), &module)) {
        return nullptr;
    }
    return module;
}

// For a changed site that jumps or calls elsewhere, names the module it leads into: the player's
// way to find the other plugin. Only the module's file name, never its folder, which holds the
// player's user name.
void LogWhereSiteLeads(std::uintptr_t site) {
    std::uintptr_t target;
    if (!LeadsTo(site, true, target)) {
        return;
    }
    HMODULE module = ModuleAt(target);
    for (int relay = 0; !module && relay < RelaysFollowed && LeadsTo(target, false, target);
         ++relay) {
        module = ModuleAt(target);
    }
    if (!module) {
        LogMessage(LogText::LeadsOutsideAnyModule, site, target);
        return;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0) {
        // A module without a file name to be had: its place, by which a debugger can find it.
        LogMessage(LogText::LeadsIntoModuleAt, site, base, target - base);
        return;
    }
    path[length < sizeof path ? length : sizeof path - 1] = '\0';
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '\\' || *c == '/') {
            name = c + 1;
        }
    }
    LogMessage(LogText::LeadsIntoModule, site, name, target - base);
}

} // namespace

bool VerifyPatchSites() {
    bool unchanged = true;
    for (const PatchSite& site : PatchSites) {
        bool siteChanged = false;
        for (std::size_t i = 0; i < PatchLength; ++i) {
            const std::uintptr_t address = site.address + i;
            const unsigned found = *reinterpret_cast<const volatile std::uint8_t*>(address);
            const unsigned expected = site.expected[i];
            if (found != expected) {
                LogMessage(LogText::UnexpectedByte, address, found, expected);
                siteChanged = true;
            }
        }
        if (siteChanged) {
            LogWhereSiteLeads(site.address);
            unchanged = false;
        }
    }
    return unchanged;
}

// A jump is written in two stores, each under a protection change of its own, in this order: the
// opcode byte, then the displacement as one 32-bit store, so that its four bytes change together.
// Each change covers the four bytes from its store's address, the displacement's size, for the
// opcode as well, so that the two look alike; at every site both ranges lie in one page of the
// game's code. The protection in force before is put back right after each store, so that the
// game's code is writable only for the length of that store. The host loads the plugin before
// the game runs its refusal code, so no thread meets a site between the two stores. A refused
// change to writable stops the jump before the store it would have allowed: before the
// displacement, the opcode stands alone, and the installation puts the game's code back.
bool WriteRelativeJump(std::uintptr_t site, void (*target)()) {
    DWORD previous;
    if (!MakeWritable(site, previous)) {
        return false;
    }
    *reinterpret_cast<volatile std::uint8_t*>(site) = JumpOpcode;
    RestoreProtection(site, previous);

    const std::uintptr_t displacementAt = site + 1;
    if (!MakeWritable(displacementAt, previous)) {
        return false;
    }
    // Wraps around in 32 bits, so a stub below the site gives a negative displacement.
    const std::uint32_t displacement =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(target) - (site + PatchLength));
    *reinterpret_cast<volatile std::uint32_t*>(displacementAt) = displacement;
    RestoreProtection(displacementAt, previous);
    FlushCode(site);
    return true;
}

bool InstallPatches(bool showMessageBox) {
    const PatchSite* written[PatchSiteCount];
    std::size_t writtenCount = 0;
    for (const PatchSite& site : PatchSites) {
        if (site.onlyWithMessageBox && !showMessageBox) {
            continue;
        }
        if (WriteRelativeJump(site.address, site.target)) {
            written[writtenCount++] = &site;
            continue;
        }
        // A site is never left half-written, and the game never runs some jumps without the rest.
        LogMessage(LogText::ProtectionRefused, site.address);
        bool restored = RestoreSite(site);
        while (writtenCount > 0) {
            restored = RestoreSite(*written[--writtenCount]) && restored;
        }
        if (!restored) {
            LogMessage(LogText::CodeNotPutBack);
        }
        return false;
    }
    return true;
}
