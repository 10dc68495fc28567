// The simulated game itself: where it lies, the code it holds at the refusal sites, what its
// routines answer, and how it resumes the test after running its own code. The simulated game
// keeps its own copy of the game's addresses and code; here they are looked for where the
// plugin's headers say (game/GameAddresses.h, plugin/PatchSites.h), so that the two copies agree.
#include <gtest/gtest.h>

#include "GameAddresses.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "PatchRows.h"
#include "RefusalSites.h"

namespace {

using namespace GameAddress;
using testing_plugin::Bytes;
using testing_plugin::CodeBytes;

TEST(SimulatedGame, HoldsTheUnpatchedCodeAtAllFourSites) {
    const Bytes load = CodeBytes(LoadNoticeTextCode);
    const Bytes pushes = CodeBytes(PushNoticeArgumentsCode);
    EXPECT_EQ(sim::ReadCode(SiteA, 5), load);
    EXPECT_EQ(sim::ReadCode(SiteB, 5), load);
    EXPECT_EQ(sim::ReadCode(SiteAFollowOn, 5), pushes);
    EXPECT_EQ(sim::ReadCode(SiteBFollowOn, 5), pushes);
}

TEST(SimulatedGame, RestoresTheSiteCodeAfterItWasOverwritten) {
    sim::WriteCode(SiteA, {0xE9, 1, 2, 3, 4});
    sim::RestoreSiteCode();
    EXPECT_EQ(sim::ReadCode(SiteA, 5), CodeBytes(LoadNoticeTextCode));
}

// The tests' table of the game's refusals, which holds the simulated game's addresses, against the
// plugin's: where the game refuses, the follow-on site, the continuations.
TEST(SimulatedGame, RefusesWhereThePluginsAddressesSay) {
    const std::uintptr_t plugin[2][4] = {
        {SiteA, SiteAFollowOn, SiteABehindNotice, SiteAOverride},
        {SiteB, SiteBFollowOn, SiteBBehindNotice, SiteBOverride},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const testing_run::RefusalSite& site = testing_run::RefusalSites[i];
        EXPECT_EQ(site.address, plugin[i][0]) << site.name;
        EXPECT_EQ(site.followOn, plugin[i][1]) << site.name;
        EXPECT_EQ(site.behindNotice, plugin[i][2]) << site.name;
        EXPECT_EQ(site.pastNotice, plugin[i][3]) << site.name;
    }
}

class UnpatchedGame : public testing::TestWithParam<testing_run::RefusalSite> {};

// Unpatched, the game loads its own text and shows it with its notice call.
TEST_P(UnpatchedGame, ShowsItsOwnNoticeAndKeepsItsRegisters) {
    sim::ClearCalls();
    const sim::Registers registers{0x11111111, 0x22222222, 0x33333333, 0x44444444};
    const sim::Resumed resumed = sim::RunGameAt(GetParam().address, registers);

    testing_run::ExpectResumed(resumed, GetParam(), registers,
                               testing_run::WayBack::BehindTheNotice);
    ASSERT_EQ(sim::Calls().notices.size(), 1u);
    EXPECT_EQ(sim::Calls().notices[0].text, sim::GameNoticeText);
    EXPECT_EQ(sim::Calls().notices[0].second, 0u);
    EXPECT_EQ(sim::Calls().notices[0].third, 1u);
    // Three arguments and the return address lie on the stack at the call.
    const sim::CallerRegisters& caller = sim::Calls().notices[0].caller;
    EXPECT_EQ(caller.esp + 16, resumed.espAtSite);
    testing_run::ExpectCallerRegisters(caller, registers);
}

INSTANTIATE_TEST_SUITE_P(BothSites, UnpatchedGame, testing::ValuesIn(testing_run::RefusalSites),
                         [](const testing::TestParamInfo<testing_run::RefusalSite>& info) {
                             return std::string("Site") + info.param.name;
                         });

using CastRoutine = void*(__cdecl*)(const void*, std::int32_t, const void*, const void*,
                                    std::int32_t);

void* CastAtGameAddress(const void* object, std::uintptr_t source, std::uintptr_t target,
                        std::int32_t vfDelta = 0) {
    const auto cast = reinterpret_cast<CastRoutine>(GameDynamicCast);
    return cast(object, vfDelta, reinterpret_cast<const void*>(source),
                reinterpret_cast<const void*>(target), 0);
}

TEST(SimulatedGame, DynamicCastAnswersByClass) {
    const ExtraData* array = sim::AliasInstances({});
    const ExtraData* derived = sim::AliasInstances({}, sim::DerivedAliasInstanceArrayClass);
    const ExtraData* other = sim::OtherExtraData();
    const GameForm* named = sim::NamedItem(0x10, "Amulet");
    const GameForm* unnamed = sim::UnnamedItem(0x11);
    constexpr std::uintptr_t extra = ExtraDataDescriptor, aliases = AliasInstanceArrayDescriptor;
    constexpr std::uintptr_t form = FormDescriptor, fullName = FullNameComponentDescriptor;

    EXPECT_EQ(CastAtGameAddress(array, extra, aliases), sim::AliasInstanceArrayCastResult());
    EXPECT_EQ(CastAtGameAddress(derived, extra, aliases), sim::AliasInstanceArrayCastResult());
    EXPECT_EQ(CastAtGameAddress(other, extra, aliases), nullptr);
    EXPECT_EQ(CastAtGameAddress(array, form, aliases), nullptr); // wrong source type
    EXPECT_EQ(CastAtGameAddress(array, extra, aliases, 4), nullptr);
    EXPECT_EQ(CastAtGameAddress(nullptr, extra, aliases), nullptr);

    const auto* component =
        static_cast<const FullNameComponent*>(CastAtGameAddress(named, form, fullName));
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->name, "Amulet");
    EXPECT_EQ(CastAtGameAddress(unnamed, form, fullName), nullptr);
}

TEST(SimulatedGame, RecordsEveryCastWithItsArguments) {
    sim::ClearCalls();
    const ExtraData* other = sim::OtherExtraData();
    CastAtGameAddress(other, ExtraDataDescriptor, AliasInstanceArrayDescriptor);
    ASSERT_EQ(sim::Calls().casts.size(), 1u);
    const sim::CastCall& call = sim::Calls().casts[0];
    EXPECT_EQ(call.object, other);
    EXPECT_EQ(call.vfDelta, 0);
    EXPECT_EQ(call.sourceType, ExtraDataDescriptor);
    EXPECT_EQ(call.targetType, AliasInstanceArrayDescriptor);
    EXPECT_EQ(call.isReference, 0);
}

} // namespace
