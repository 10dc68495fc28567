// The check that memory may be read, at the end of a region: a committed page with a page behind it
// that cannot be read at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include <windows.h>

#include "GameMemory.h"

namespace {

constexpr std::uintptr_t PageSize = 0x1000;

struct EdgeCase {
    const char* name;
    std::intptr_t fromEnd; // where the bytes start, counted from the end of the readable page
    std::size_t size;
    bool readable;
};
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

const EdgeCase EdgeCases[] = {
    {"LastFourBytes", -4, 4, true},
    {"LastByte", -1, 1, true},
    {"FourBytesReachingIntoTheNextPage", -3, 4, false},
    {"FirstByteOfTheNextPage", 0, 1, false},
};

class RegionEnd : public testing::TestWithParam<EdgeCase> {
  protected:
    void SetUp() override {
        pages = VirtualAlloc(nullptr, 2 * PageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        ASSERT_NE(pages, nullptr);
        end = reinterpret_cast<std::uintptr_t>(pages) + PageSize;
        DWORD previous;
        ASSERT_TRUE(
            VirtualProtect(reinterpret_cast<void*>(end), PageSize, PAGE_NOACCESS, &previous));
    }
    void TearDown() override { VirtualFree(pages, 0, MEM_RELEASE); }

    void* pages = nullptr;
    std::uintptr_t end = 0;
};

TEST_P(RegionEnd, IsReadableUpToItsLastByte) {
    const EdgeCase& c = GetParam();
    EXPECT_EQ(IsReadable(end + c.fromEnd, c.size), c.readable);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionEnd, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
