// The byte string under a failed allocation: whatever it held before, a copy or a block that
// cannot be had leaves it exactly as it was, so that a setting or a working text keeps its value.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "Allocations.h"
#include "ByteString.h"

namespace {

// What the string holds before the allocation fails.
enum class Start { Empty, Literal, OwnBlock };

struct FailedCase {
    const char* name;
    Start start;
    bool assign;      // Assign, else Allocate
    std::size_t size; // of the value assigned, or of the block asked for
    bool mallocFails; // else the size alone is too large for any block
};
void PrintTo(const FailedCase& c, std::ostream* out) {
    *out << c.name;
}

const FailedCase FailedCases[] = {
    {"AssignToAnEmptyString", Start::Empty, true, 5, true},
    {"AssignToALiteral", Start::Literal, true, 5, true},
    {"AssignToAnOwnBlock", Start::OwnBlock, true, 5, true},
    {"AllocateInAnEmptyString", Start::Empty, false, 5, true},
    {"AllocateInALiteral", Start::Literal, false, 5, true},
    {"AllocateInAnOwnBlock", Start::OwnBlock, false, 5, true},
    // No room for the zero behind it: no block is even asked for.
    {"AllocateTheWholeAddressSpace", Start::OwnBlock, false, SIZE_MAX, false},
};

class FailedAllocation : public testing::TestWithParam<FailedCase> {
  protected:
    void TearDown() override { allocations::FailAfter(-1); }
};

TEST_P(FailedAllocation, LeavesTheStringAsItWas) {
    const FailedCase& c = GetParam();
    ByteString text;
    if (c.start == Start::Literal) {
        text = ByteString("a literal");
    } else if (c.start == Start::OwnBlock) {
        ASSERT_TRUE(text.Assign("a block of its own"));
    }
    const char* bytes = text.c_str();
    const char* own = text.OwnBytes();
    const std::string before(text);
    const std::string value(c.assign ? c.size : 0, 'v');

    const std::size_t asked = allocations::Count();
    if (c.mallocFails) {
        allocations::FailAfter(0);
    }
    const bool succeeded = c.assign ? text.Assign(value) : text.Allocate(c.size) != nullptr;
    allocations::FailAfter(-1);

    EXPECT_FALSE(succeeded);
    EXPECT_EQ(allocations::Count() - asked, c.mallocFails ? 1u : 0u);
    EXPECT_EQ(text.c_str(), bytes);
    EXPECT_EQ(text.OwnBytes(), own);
    EXPECT_EQ(std::string(text), before);
    EXPECT_EQ(text.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedAllocation, testing::ValuesIn(FailedCases),
                         [](const testing::TestParamInfo<FailedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
