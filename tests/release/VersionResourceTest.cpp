// The version resources of the shipped programs, tamsorrel.dll and tamsorrel-preview.exe, as built
// and as unpacked from their archives, read as Windows and mod tools read them; and the preview's
// manifest, read as Windows reads it when it starts the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "UnixPaths.h"

namespace {

// An empty vector stands for a file whose version resource is missing or cannot be read. The block
// owns the memory that Find points into, so it has to outlive every pointer taken from it.
struct VersionBlock {
    std::vector<char> bytes;

    // Gives nullptr and a size of 0 for a path that the block lacks. Nothing checks that T fits
    // the value, so callers compare the size before they read numbers; Windows counts it in
    // characters for texts and in bytes for the other values.
    template <typename T> const T* Find(const std::string& path, UINT& size) const {
        void* value = nullptr;
        size = 0;
        if (!VerQueryValueA(bytes.data(), path.c_str(), &value, &size)) {
            return nullptr;
        }
        return static_cast<const T*>(value);
    }
};

VersionBlock ReadVersionBlock(const std::string& file) {
    DWORD ignored = 0;
    // Windows reports a size of 0 for a file without a version resource, which makes the vector
    // empty and skips the read below.
    VersionBlock block{std::vector<char>(GetFileVersionInfoSizeA(file.c_str(), &ignored))};
    if (!block.bytes.empty() &&
        !GetFileVersionInfoA(file.c_str(), 0, block.bytes.size(), block.bytes.data())) {
        // A failed read would leave a vector of zeros that looks like a block; emptied, it is
        // caught by the same check as a missing resource.
        block.bytes.clear();
    }
    return block;
}

// A shipped program and what its version block says of it.
struct Program {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    std::string path; // as the ANSI functions take it, wherever the checkout lies
    DWORD fileType;
    const char* description;
    const char* internalName;
    const char* originalFilename;
};
// GoogleTest finds this overload by the argument's type; without it, a failure would print the raw
// bytes of the struct.
void PrintTo(const Program& p, std::ostream* out) {
    *out << p.name;
}

constexpr const char* PreviewDescription =
    "tamsorrel preview: what the plugin does with a settings file";

const Program BuiltDll{"BuiltDll",  sim::ShortPath(TAMSORREL_DLL),
                       VFT_DLL,     TAMSORREL_DESCRIPTION,
                       "tamsorrel", "tamsorrel.dll"};
// Expects the same as BuiltDll and differs only in its path, so a failure of this one alone points
// to the packing and not to the resource.
const Program ArchivedDll{
    "ArchivedDll",
    sim::ShortPath(std::string(TAMSORREL_MOD_FOLDER) + "/SKSE/Plugins/tamsorrel.dll"),
    VFT_DLL,
    TAMSORREL_DESCRIPTION,
    "tamsorrel",
    "tamsorrel.dll"};
const Program BuiltPreview{"BuiltPreview",
                           sim::ShortPath(TAMSORREL_PREVIEW),
                           VFT_APP,
                           PreviewDescription,
                           "tamsorrel-preview",
                           "tamsorrel-preview.exe"};
const Program ArchivedPreview{
    "ArchivedPreview",
    sim::ShortPath(std::string(TAMSORREL_PREVIEW_FOLDER) + "/tamsorrel-preview.exe"),
    VFT_APP,
    PreviewDescription,
    "tamsorrel-preview",
    "tamsorrel-preview.exe"};

std::string CaseName(const testing::TestParamInfo<Program>& info) {
    return info.param.name;
}

class VersionResource : public testing::TestWithParam<Program> {};

TEST_P(VersionResource, CarriesTheProjectVersionAsNumbers) {
    const Program& program = GetParam();
    const VersionBlock block = ReadVersionBlock(program.path);
    ASSERT_FALSE(block.bytes.empty()) << "no version resource in " << program.path;
    UINT size = 0;
    const auto* fixed = block.Find<VS_FIXEDFILEINFO>("\\", size);
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first. Version 1.2.3 gives 0x00010002 here and 0x00030000 below,
    // where the unused fourth number is the low word 0.
    const DWORD high = MAKELONG(TAMSORREL_VERSION_MINOR, TAMSORREL_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, TAMSORREL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, program.fileType);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    // Only the bits set in the mask are valid. None of them may be on, so a build marked as debug
    // or prerelease fails.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

// The texts are looked up through the translation table, as Windows' file properties do: a
// string block that the table does not name would show nothing.
TEST_P(VersionResource, NamesTheProductInTheBlockItsTranslationNames) {
    const Program& program = GetParam();
    const VersionBlock block = ReadVersionBlock(program.path);
    ASSERT_FALSE(block.bytes.empty()) << "no version resource in " << program.path;
    UINT size = 0;
    const auto* translation = block.Find<WORD>("\\VarFileInfo\\Translation", size);
    ASSERT_NE(translation, nullptr);
    // One language and code page pair exactly; a second pair would promise another string block,
    // which this test would not look at.
    ASSERT_EQ(size, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0409); // U.S. English
    EXPECT_EQ(translation[1], 1200);   // Unicode
    char prefix[64];
    // Both numbers go in as four hexadecimal digits: 1200 is 0x04b0, so the prefix becomes
    // \StringFileInfo\040904b0\.
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translation[0],
                  translation[1]);

    const struct {
        const char* name;
        const char* value;
    } expected[] = {
        {"FileVersion", TAMSORREL_VERSION},
        {"ProductVersion", TAMSORREL_VERSION},
        {"ProductName", "tamsorrel"},
        {"FileDescription", program.description},
        {"OriginalFilename", program.originalFilename},
        {"InternalName", program.internalName},
        {"CompanyName", "the tamsorrel authors"},
        {"LegalCopyright", "Copyright (c) 2026 the tamsorrel authors"},
    };
    for (const auto& entry : expected) {
        const char* text = block.Find<char>(prefix + std::string(entry.name), size);
        ASSERT_NE(text, nullptr) << entry.name;
        EXPECT_STREQ(text, entry.value) << entry.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, VersionResource,
                         testing::Values(BuiltDll, ArchivedDll, BuiltPreview, ArchivedPreview),
                         CaseName);

// The activation context that Windows makes of a program's manifest when it starts it: resource 1
// of type RT_MANIFEST.
struct ManifestContext {
    HANDLE handle;
    explicit ManifestContext(const std::string& program) {
        ACTCTXA context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = program.c_str();
        context.lpResourceName = MAKEINTRESOURCEA(1);
        // Failure gives INVALID_HANDLE_VALUE and not null; the destructor and the test both
        // compare with that.
        handle = CreateActCtxA(&context);
    }
    ~ManifestContext() {
        if (handle != INVALID_HANDLE_VALUE) {
            ReleaseActCtx(handle);
        }
    }
};

// The Windows versions of the manifest, by the identifiers that Windows gives them. Windows 10 from
// version 1903 on, and Wine, add a 64-bit field to each element behind its type, which the
// compiler's headers do not know; older Windows give the identifier and the type alone. The size of
// the answer tells which.
std::set<std::string> SupportedSystems(HANDLE context) {
    SIZE_T size = 0;
    // Asked without a buffer, the call fails by design and only fills in the size, so its result
    // is not looked at.
    QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
                 &size);
    std::vector<unsigned char> bytes(size);
    std::set<std::string> systems;
    if (size < sizeof(DWORD) ||
        !QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                      bytes.data(), bytes.size(), nullptr)) {
        return systems;
    }
    DWORD count;
    std::memcpy(&count, bytes.data(), sizeof count);
    // The longer form has 4 bytes of padding behind the count and 32 bytes for each element: 16
    // for the identifier, 4 for the type, 4 of padding, 8 for the new field. Five elements make
    // 168 bytes, against 4 + 5 * 20 = 104 in the older form, so the two sizes cannot be confused.
    const bool withVersionTested = size == 8 + count * 32;
    const std::size_t first = withVersionTested ? 8 : 4;
    const std::size_t stride = withVersionTested ? 32 : sizeof(COMPATIBILITY_CONTEXT_ELEMENT);
    // Keeps the loop inside the buffer if the answer fits neither form; the empty set then fails
    // the comparison in the test.
    if (size < first + count * stride) {
        return systems;
    }
    for (DWORD i = 0; i < count; ++i) {
        GUID id;
        DWORD type;
        std::memcpy(&id, &bytes[first + i * stride], sizeof id);
        std::memcpy(&type, &bytes[first + i * stride + sizeof id], sizeof type);
        // The list can also hold elements of other types, which name no Windows version.
        if (type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) {
            char text[40];
            // Writes 36 characters in lower case, so the identifiers expected by the test must be
            // in lower case too.
            std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                          id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                          id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
            systems.insert(text);
        }
    }
    return systems;
}

class PreviewManifest : public testing::TestWithParam<Program> {};

TEST_P(PreviewManifest, RunsAsItsUserOnEveryWindowsFromVistaWithLongPaths) {
    const ManifestContext context(GetParam().path);
    ASSERT_NE(context.handle, INVALID_HANDLE_VALUE)
        << "no manifest in " << GetParam().path << ", error " << GetLastError();

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    ASSERT_TRUE(QueryActCtxW(0, context.handle, nullptr, RunlevelInformationInActivationContext,
                             &runLevel, sizeof runLevel, nullptr));
    // As invoker, the program starts with the rights of whoever starts it, without a prompt for
    // elevation.
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(runLevel.UiAccess, 0u);

    // Sets are compared whole: a version too many fails as well as one missing, while the order in
    // the manifest does not matter.
    EXPECT_EQ(SupportedSystems(context.handle),
              (std::set<std::string>{
                  "e2011457-1546-43c5-a5fe-008deee3d3f0", // Vista
                  "35138b9a-5d96-4fbd-8e2d-a2440225f93a", // 7
                  "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", // 8
                  "1f676c76-80e1-4239-95bb-83d0f6d0da78", // 8.1
                  "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a", // 10, 11
              }));

    wchar_t value[16] = {};
    SIZE_T written = 0;
    // The buffer's length is counted in wide characters, not bytes; "true" with its end takes 5 of
    // the 16.
    ASSERT_TRUE(QueryActCtxSettingsW(0, context.handle,
                                     L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"longPathAware", value, 16, &written))
        << "error " << GetLastError();
    EXPECT_STREQ(value, L"true");
}

// The DLLs are left out, as the run level and the supported systems are settled by the manifest of
// the program that is started.
INSTANTIATE_TEST_SUITE_P(Shipped, PreviewManifest, testing::Values(BuiltPreview, ArchivedPreview),
                         CaseName);

} // namespace
