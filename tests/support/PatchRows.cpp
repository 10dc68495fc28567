/*
 * Pairs each patch address with the game's code there and derives from addresses the protection
 * calls that a test expects. The row order carries meaning, as FirstSites takes rows from the
 * front.
 */
#include "PatchRows.h"

#include <windows.h>

#include "RefusalSites.h"

namespace testing_plugin {

using testing_run::SiteA;
using testing_run::SiteB;

// As many rows as the plugin's table has, or the program does not compile.
const std::array<PatchRow, PatchSiteCount> PatchRows = std::to_array<PatchRow>({
    {SiteA.address, CodeBytes(LoadNoticeTextCode)},
    {SiteB.address, CodeBytes(LoadNoticeTextCode)},
    {SiteA.followOn, CodeBytes(PushNoticeArgumentsCode)},
    {SiteB.followOn, CodeBytes(PushNoticeArgumentsCode)},
});

std::vector<std::uintptr_t> FirstSites(std::size_t rows) {
    std::vector<std::uintptr_t> sites;
    // The index is not checked, so rows may be at most PatchSiteCount.
    for (std::size_t i = 0; i < rows; ++i) {
        sites.push_back(PatchRows[i].address);
    }
    return sites;
}

std::vector<sim::ProtectCall> ProtectionOfJumps(const std::vector<std::uintptr_t>& sites) {
    std::vector<sim::ProtectCall> calls;
    for (const std::uintptr_t site : sites) {
        // The opcode lies at the site and the displacement one byte on, yet both calls cover four
        // bytes. A site at 0x1000 gives four calls: 0x1000 writable and back, then 0x1001 writable
        // and back.
        for (const std::uintptr_t start : {site, site + 1}) {
            calls.push_back({start, 4, PAGE_EXECUTE_READWRITE, false});
            calls.push_back({start, 4, GameCodeProtection, false});
        }
    }
    return calls;
}

} // namespace testing_plugin
