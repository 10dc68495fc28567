#include "PatchSites.h"

#include <cstring>

#include <windows.h>

#include "DebugLog.h"
#include "GameAddresses.h"
#include "HookStubs.h"

namespace {

constexpr std::uint8_t JumpOpcode = 0xE9;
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

// Puts the game's own bytes back at a site. Only ever needed after a refused protection change.
bool RestoreSite(const PatchSite& site) {
    DWORD previous;
    if (!VirtualProtect(reinterpret_cast<void*>(site.address), PatchLength, PAGE_EXECUTE_READWRITE,
                        &previous)) {
        return false;
    }
    std::memcpy(reinterpret_cast<void*>(site.address), site.expected.data(), PatchLength);
    DWORD ignored;
    VirtualProtect(reinterpret_cast<void*>(site.address), PatchLength, previous, &ignored);
    return true;
}

} // namespace

const PatchSite PatchSites[4] = {
    {GameAddress::SiteA, LoadNoticeTextCode, RefusalStubA, false},
    {GameAddress::SiteB, LoadNoticeTextCode, RefusalStubB, false},
    {GameAddress::SiteAFollowOn, PushNoticeArgumentsCode, MessageBoxStubA, true},
    {GameAddress::SiteBFollowOn, PushNoticeArgumentsCode, MessageBoxStubB, true},
};

bool VerifyPatchSites() {
    bool unchanged = true;
    for (const PatchSite& site : PatchSites) {
        for (std::size_t i = 0; i < PatchLength; ++i) {
            const std::uintptr_t address = site.address + i;
            const unsigned found = *reinterpret_cast<const volatile std::uint8_t*>(address);
            const unsigned expected = site.expected[i];
            if (found != expected) {
                LogMessage("Unexpected memory value at 0x%8I32x: 0x%x, expected: 0x%x", address,
                           found, expected);
                unchanged = false;
            }
        }
    }
    return unchanged;
}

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
    return true;
}

bool InstallPatches(bool showMessageBox) {
    const PatchSite* written[4];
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
        LogMessage("ERROR: memory protection refused at 0x%08I32X, nothing was patched",
                   site.address);
        bool restored = RestoreSite(site);
        while (writtenCount > 0) {
            restored = RestoreSite(*written[--writtenCount]) && restored;
        }
        if (!restored) {
            LogMessage("ERROR: the game's code could not be put back");
        }
        return false;
    }
    return true;
}
