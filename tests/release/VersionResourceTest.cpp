// The version resource of the built tamsorrel.dll, read as Windows and mod tools read it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "UnixPaths.h"

namespace {

struct VersionBlock {
    std::vector<char> bytes;

    template <typename T> const T* Find(const std::string& path, UINT& size) const {
        void* value = nullptr;
        size = 0;
        if (!VerQueryValueA(bytes.data(), path.c_str(), &value, &size)) {
            return nullptr;
        }
        return static_cast<const T*>(value);
    }
};

VersionBlock ReadVersionBlock(const char* file) {
    DWORD ignored = 0;
    VersionBlock block{std::vector<char>(GetFileVersionInfoSizeA(file, &ignored))};
    if (!block.bytes.empty() &&
        !GetFileVersionInfoA(file, 0, block.bytes.size(), block.bytes.data())) {
        block.bytes.clear();
    }
    return block;
}

TEST(VersionResource, CarriesTheProjectVersionAsNumbers) {
    const VersionBlock block = ReadVersionBlock(sim::ShortPath(TAMSORREL_DLL).c_str());
    ASSERT_FALSE(block.bytes.empty()) << "no version resource in " << TAMSORREL_DLL;
    UINT size = 0;
    const auto* fixed = block.Find<VS_FIXEDFILEINFO>("\\", size);
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(TAMSORREL_VERSION_MINOR, TAMSORREL_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, TAMSORREL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

// The texts are looked up through the translation table, as Windows' file properties do: a
// string block that the table does not name would show nothing.
TEST(VersionResource, NamesTheProductInTheBlockItsTranslationNames) {
    const VersionBlock block = ReadVersionBlock(sim::ShortPath(TAMSORREL_DLL).c_str());
    ASSERT_FALSE(block.bytes.empty());
    UINT size = 0;
    const auto* translation = block.Find<WORD>("\\VarFileInfo\\Translation", size);
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(size, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0409); // U.S. English
    EXPECT_EQ(translation[1], 1200);   // Unicode
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translation[0],
                  translation[1]);

    const struct {
        const char* name;
        const char* value;
    } expected[] = {
        {"FileVersion", TAMSORREL_VERSION},
        {"ProductVersion", TAMSORREL_VERSION},
        {"ProductName", "tamsorrel"},
        {"FileDescription", TAMSORREL_DESCRIPTION},
        {"OriginalFilename", "tamsorrel.dll"},
        {"InternalName", "tamsorrel"},
        {"CompanyName", "the tamsorrel authors"},
        {"LegalCopyright", "Copyright (c) 2026 the tamsorrel authors"},
    };
    for (const auto& entry : expected) {
        const char* text = block.Find<char>(prefix + std::string(entry.name), size);
        ASSERT_NE(text, nullptr) << entry.name;
        EXPECT_STREQ(text, entry.value) << entry.name;
    }
}

} // namespace
