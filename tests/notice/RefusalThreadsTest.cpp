// Game threads refusing at once inside the simulated game: a refusal whose composition is held up
// keeps its buffer while the others come round the ring, and threads that refuse at once each take
// the next turn of the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "QuietGame.h"
#include "RefusalFixture.h"
#include "RefusalSites.h"
#include "RelativeInstruction.h"

namespace {

using namespace testing_refusal;

// The notice that the game shows on each thread, and a composition held up in the game's dynamic
// cast until the test lets it go on: a game thread that the system puts to sleep while it
// composes.
thread_local const char* ShownOnThisThread;
const GameForm* HeldUpItem;
std::atomic<bool> HeldUp{false}, LetGo{false};

void __cdecl NoticeOnThisThread(const char* text, std::uint32_t, std::uint32_t) {
    ShownOnThisThread = text;
}

void* __cdecl HoldingUpCast(const void* object, std::int32_t, const void* sourceType,
                            const void* targetType, std::int32_t) {
    const auto target = reinterpret_cast<std::uintptr_t>(targetType);
    if (object == HeldUpItem && target == sim::FullNameComponentDescriptor) {
        HeldUp = true;
        while (!LetGo) {
            std::this_thread::yield();
        }
    }
    return sim::CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType), target);
}

void PointGameRoutineAt(std::uintptr_t routine, const void* target) {
    sim::WriteCode(routine,
                   sim::RelativeInstruction(routine, reinterpret_cast<std::uintptr_t>(target)));
}

// While one refusal's composition is held up, the other refusals come round the whole ring: they
// pass over the buffer it composes into, and its notice is its own when it goes on.
TEST_F(Refusal, PassesOverABufferThatAnotherRefusalIsComposingInto) {
    Install(false);
    Settings.Message = "{item name}";
    // The routines put back at the end are the recording ones.
    sim::QuietenGameRoutines();
    PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeOnThisThread));
    PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(HoldingUpCast));
    HeldUpItem = sim::NamedItem(0x200, "Held up");
    const InventoryEntry* heldUp = QuestHeld(HeldUpItem);
    const InventoryEntry* other = QuestHeld(sim::NamedItem(0x201, "On time"));

    HeldUp = false;
    LetGo = false;
    const char* heldUpText = nullptr;
    std::thread thread([&] {
        sim::RefuseAt(sim::SiteB, heldUp);
        heldUpText = ShownOnThisThread;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HeldUp && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    if (!HeldUp) {
        LetGo = true;
        thread.join();
        FAIL() << "the refusal on the other thread never reached its item's name";
    }
    std::vector<const char*> others;
    for (std::size_t i = 0; i < 2 * NoticeRingBuffers; ++i) {
        sim::RefuseAt(sim::SiteA, other);
        others.push_back(ShownOnThisThread);
        EXPECT_STREQ(ShownOnThisThread, "On time");
    }
    LetGo = true;
    thread.join();

    ASSERT_GE(RingBufferAt(heldUpText), 0);
    EXPECT_STREQ(heldUpText, "Held up");
    EXPECT_EQ(std::count(others.begin(), others.end(), heldUpText), 0);
}

// Threads refusing at once take the ring's turns one each: in rounds of 15 refusals on each of
// four threads at once, every refusal takes the turn after the last one, so that a refusal after
// a round takes the buffer as many behind the one before the round as the round's refusals and
// its own say. A round of 60 stays short of the ring's 64, so that no refusal comes round to a
// buffer that another one is still composing into.
TEST_F(Refusal, ThreadsRefusingAtOnceEachTakeTheNextTurnOfTheRing) {
    constexpr int Threads = 4, EachInARound = 15, Rounds = 2000;
    static_assert(Threads * EachInARound < static_cast<int>(NoticeRingBuffers));
    Install(false);
    Settings.Message = "{item name}";
    sim::QuietenGameRoutines();
    PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeOnThisThread));
    PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(HoldingUpCast));
    HeldUpItem = nullptr; // no composition is held up
    std::vector<const InventoryEntry*> entries;
    for (int t = 0; t <= Threads; ++t) {
        entries.push_back(QuestHeld(sim::NamedItem(0x300 + t, "Item")));
    }

    std::atomic<int> round{-1}, done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < Rounds; ++r) {
                while (round.load() != r) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < EachInARound; ++i) {
                    sim::RefuseAt(RefusalSites[t % 2].address, entries[t]);
                }
                ++done;
            }
        });
    }
    sim::RefuseAt(sim::SiteA, entries[Threads]);
    int last = RingBufferAt(ShownOnThisThread);
    int firstOff = -1;
    for (int r = 0; r < Rounds; ++r) {
        done = 0;
        round = r;
        while (done.load() != Threads) {
            std::this_thread::yield();
        }
        sim::RefuseAt(sim::SiteA, entries[Threads]);
        const int taken = RingBufferAt(ShownOnThisThread);
        if (firstOff < 0 &&
            taken != static_cast<int>((last + Threads * EachInARound + 1) % NoticeRingBuffers)) {
            firstOff = r;
        }
        last = taken;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(firstOff, -1) << "in round " << firstOff << ", a refusal after the round took a "
                            << "buffer other than the count of refusals says";
}

} // namespace
