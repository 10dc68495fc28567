// The log's detail lines from game threads refusing at once through the real DLL: each line in the
// file and on standard output is one thread's whole line, one for each notice it composed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"
#include "LoadThreads.h"
#include "PluginUnderLoad.h"

namespace {

using namespace testing_load;

class DetailLinesUnderLoad : public PluginUnderLoad {
  protected:
    bool DetailedLog() const override { return true; }
};

// The composed notices among a thread's refusals, by the item's world: the claw's, the
// nameless item's.
struct Composed {
    std::uint64_t claw = 0, nameless = 0;
};
Composed ComposedIn(std::uint32_t first, std::uint64_t refusals) {
    Composed composed;
    for (std::uint64_t i = 0; i < refusals; ++i) {
        const auto path = static_cast<Path>((first + i) % PathCount);
        composed.claw += path == Path::ClawHeld;
        composed.nameless += path == Path::NamelessHeld;
    }
    return composed;
}

// Every line of `text` (each ended by lineEnd) is one thread's whole detail line, and each
// thread has exactly one for each notice it composed.
void ExpectWholeDetailLines(const char* where, const std::string& text, const std::string& lineEnd,
                            const std::vector<World>& worlds, const Round& round) {
    const std::size_t threads = round.refusals.size();
    std::vector<Composed> found(threads);
    std::size_t damaged = 0, lines = 0;
    std::string firstDamaged;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        std::size_t end = text.find(lineEnd, at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + lineEnd.size();
        bool whole = end != std::string::npos;
        for (std::size_t t = 0; whole && t < threads; ++t) {
            found[t].claw += line == worlds[t].clawDetail;
            found[t].nameless += line == worlds[t].namelessDetail;
        }
        const auto isDetail = [&](const World& w) {
            return line == w.clawDetail || line == w.namelessDetail;
        };
        if (!whole || std::none_of(worlds.begin(), worlds.begin() + threads, isDetail)) {
            firstDamaged = firstDamaged.empty() ? line : firstDamaged;
            ++damaged;
        }
    }
    std::printf("figures: %zu threads, detail lines %s: %zu, %zu of them damaged\n", threads, where,
                lines, damaged);
    EXPECT_EQ(damaged, 0u) << "the first damaged line: " << firstDamaged;
    for (std::size_t t = 0; t < threads; ++t) {
        const Composed composed =
            ComposedIn(FirstRefusalOf(static_cast<int>(t)), round.refusals[t]);
        EXPECT_EQ(found[t].claw, composed.claw) << "thread " << t;
        EXPECT_EQ(found[t].nameless, composed.nameless) << "thread " << t;
    }
}

TEST_P(DetailLinesUnderLoad, AreEachOneThreadsWholeLineInTheFileAndOnStandardOutput) {
    const std::vector<World> worlds = ThreadWorlds();
    for (const int threads : {4, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string logBefore = Log();
        testing_files::BeginStdoutCapture(
            testing_files::Join(folder, "stdout" + std::to_string(threads) + ".txt"));
        const Round round = RunThreads(expected, worlds, threads, {Clock::duration::zero(), 2000});
        const std::string printed = testing_files::EndStdoutCapture();
        const std::string log = Log();

        CheckAndSum(round);
        ASSERT_EQ(log.compare(0, logBefore.size(), logBefore), 0) << "the log was not added to";
        ExpectWholeDetailLines("in the file", log.substr(logBefore.size()), "\r\n", worlds, round);
        ExpectWholeDetailLines("on standard output", printed, "\n", worlds, round);
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, DetailLinesUnderLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InAMessageBox" : "AsTheGamesNotice");
                         });

} // namespace
