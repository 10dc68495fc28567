#include "PatchRows.h"

#include <windows.h>

#include "GameImage.h"

namespace testing_plugin {

// As many rows as the plugin's table has, or the program does not compile.
const std::array<PatchRow, PatchSiteCount> PatchRows = std::to_array<PatchRow>({
    {sim::SiteA, CodeBytes(LoadNoticeTextCode)},
    {sim::SiteB, CodeBytes(LoadNoticeTextCode)},
    {sim::SiteAFollowOn, CodeBytes(PushNoticeArgumentsCode)},
    {sim::SiteBFollowOn, CodeBytes(PushNoticeArgumentsCode)},
});

std::vector<std::uintptr_t> FirstSites(std::size_t rows) {
    std::vector<std::uintptr_t> sites;
    for (std::size_t i = 0; i < rows; ++i) {
        sites.push_back(PatchRows[i].address);
    }
    return sites;
}

std::vector<sim::ProtectCall> ProtectionOfJumps(const std::vector<std::uintptr_t>& sites) {
    std::vector<sim::ProtectCall> calls;
    for (const std::uintptr_t site : sites) {
        for (const std::uintptr_t start : {site, site + 1}) {
            calls.push_back({start, 4, PAGE_EXECUTE_READWRITE, false});
            calls.push_back({start, 4, GameCodeProtection, false});
        }
    }
    return calls;
}

} // namespace testing_plugin
