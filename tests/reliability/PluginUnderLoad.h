// The fixture of the load tests of the real DLL: the plugin started with the pool's settings, the
// text shown as the game's notice or in a message box (the parameter), the game's routines
// replaced by the recording ones, and where the plugin hands over its texts learnt first.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <windows.h>

#include "GameImage.h"
#include "LoadRefusals.h"
#include "PluginRun.h"
#include "WindowsDoubles.h"

namespace testing_load {

using testing_plugin::PluginRun;

class PluginUnderLoad : public PluginRun, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        PluginRun::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        WriteSettings(LoadSettings(GetParam(), DetailedLog()));
        ASSERT_TRUE(Query());
        ASSERT_TRUE(Load());

        PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeRoutine));
        PointGameRoutineAt(sim::ShowMessageBoxRoutine,
                           reinterpret_cast<const void*>(MessageBoxRoutine));
        PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(CastRoutine));
        sim::ReplaceKeyState();
        sim::HoldOwnKeys();
        world = BuildWorld(0);
        LearnWhereTheTextsLie();
    }
    virtual bool DetailedLog() const { return false; }

    // The text that one refusal at site A hands to the game.
    const char* ShownText(const InventoryEntry* entry) {
        ThisRefusal = {};
        sim::RefuseAt(sim::SiteA, entry);
        return GetParam() ? ThisRefusal.messageBox : ThisRefusal.notice;
    }

    // Refusals with a quest, one after another, show the ring: each takes a buffer that no
    // refusal before it in the round took, until the first comes round again. One without a quest
    // shows the fallback text.
    void LearnWhereTheTextsLie() {
        expected.messageBox = GetParam();
        std::vector<const char*> taken;
        for (std::size_t i = 0; i <= NoticeRingBuffers; ++i) {
            taken.push_back(ShownText(world.claw));
            ASSERT_NE(taken.back(), nullptr);
        }
        expected.ring.first = *std::min_element(taken.begin(), taken.end());
        for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
            ASSERT_TRUE(expected.ring.Holds(taken[i])) << "refusal " << i;
            ASSERT_EQ(std::count(taken.begin(), taken.begin() + NoticeRingBuffers, taken[i]), 1)
                << "refusal " << i << " took a buffer again before every other one was taken";
        }
        ASSERT_EQ(taken.back(), taken.front());
        expected.fallback = ShownText(nullptr);
        ASSERT_NE(expected.fallback, nullptr);
        // The buffers are the plugin's own; the fallback text is the setting's characters.
        const char* last = expected.ring.first + (NoticeRingBuffers - 1) * NoticeBufferBytes;
        for (const char* buffer : {expected.ring.first, last}) {
            MEMORY_BASIC_INFORMATION region;
            VirtualQuery(buffer, &region, sizeof region);
            ASSERT_EQ(region.AllocationBase, plugin.module) << "the ring lies outside the plugin";
        }
        ASSERT_STREQ(expected.fallback, Fallback);
    }

    World world{};
    Expectations expected{};
};

} // namespace testing_load
