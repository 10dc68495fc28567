// The DLL as the script extender and a player's Windows see it: the name in its export
// directory, exactly the two entry points, nothing imported but Windows' own DLLs, and entry
// points that leave their arguments on the stack and answer in AL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include <windows.h>

#include "GameImage.h"
#include "PluginHost.h"
#include "PluginRun.h"

// Calls a cdecl entry point with two arguments, as the host does, and tells how far the entry
// point itself moved the stack pointer (0 when it leaves its arguments to the caller). Returns
// EAX as the entry point left it.
extern "C" std::uint32_t CallEntryPoint(const void* entry, const void* first, const void* second,
                                        std::int32_t* stackMoved);
asm(R"(
    .intel_syntax noprefix
    .text
    .globl _CallEntryPoint
_CallEntryPoint:
    push ebx
    push esi
    push edi
    push ebp
    mov eax, [esp + 20]
    mov ecx, [esp + 24]
    mov edx, [esp + 28]
    mov ebx, [esp + 32]
    mov esi, esp
    push edx
    push ecx
    mov edi, esp
    call eax
    mov ecx, esp
    sub ecx, edi
    mov [ebx], ecx
    mov esp, esi
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .att_syntax prefix
)");

namespace {

using namespace testing_plugin;

// The loaded DLL's headers, read in place.
class PluginImage : public PluginRun {
  protected:
    void SetUp() override {
        PluginRun::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        base = reinterpret_cast<std::uintptr_t>(plugin.module);
        const auto* dos = At<IMAGE_DOS_HEADER>(0);
        ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
        headers = At<IMAGE_NT_HEADERS32>(dos->e_lfanew);
        ASSERT_EQ(headers->Signature, IMAGE_NT_SIGNATURE);
        ASSERT_EQ(headers->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    }

    template <typename T> const T* At(std::uintptr_t rva) const {
        return reinterpret_cast<const T*>(base + rva);
    }
    const char* Text(std::uintptr_t rva) const { return At<char>(rva); }
    const IMAGE_DATA_DIRECTORY& Directory(int index) const {
        return headers->OptionalHeader.DataDirectory[index];
    }

    std::uintptr_t base = 0;
    const IMAGE_NT_HEADERS32* headers = nullptr;
};

TEST_F(PluginImage, ExportsExactlyTheTwoEntryPointsUnderTheModulesName) {
    const IMAGE_DATA_DIRECTORY& directory = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(directory.VirtualAddress, 0u);
    const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(directory.VirtualAddress);

    EXPECT_STREQ(Text(exports->Name), "tamsorrel.dll");
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
    ASSERT_EQ(exports->NumberOfNames, 2u);
    const auto* names = At<DWORD>(exports->AddressOfNames);
    const auto* ordinals = At<WORD>(exports->AddressOfNameOrdinals);
    const auto* functions = At<DWORD>(exports->AddressOfFunctions);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        exported.insert(Text(names[i]));
        // Code of the module, not a forwarder to another DLL.
        const DWORD function = functions[ordinals[i]];
        EXPECT_FALSE(function >= directory.VirtualAddress &&
                     function < directory.VirtualAddress + directory.Size)
            << Text(names[i]);
    }
    EXPECT_EQ(exported, (std::set<std::string>{"SKSEPlugin_Load", "SKSEPlugin_Query"}));
}

TEST_F(PluginImage, ImportsOnlyDllsThatEveryWindowsHas) {
    // The mingw runtime DLLs (libstdc++, libgcc, winpthread) are what a player would lack.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll",   "shell32.dll",
                                          "msvcrt.dll",   "advapi32.dll", "ntdll.dll"};
    const IMAGE_DATA_DIRECTORY& directory = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(directory.VirtualAddress, 0u);
    std::set<std::string> imported;
    for (const auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(directory.VirtualAddress); import->Name;
         ++import) {
        std::string name = Text(import->Name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        imported.insert(name);
    }
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported) {
        EXPECT_TRUE(system.count(name)) << name << " is not a Windows system DLL";
    }
    EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress, 0u);
}

TEST_F(PluginImage, EntryPointsLeaveTheirArgumentsToTheCallerAndAnswerInAL) {
    PluginDescription description{};
    std::int32_t moved = -1;
    const ExtenderInterface editor = sim::HostRecord(sim::RuntimeVersion, true);
    const std::uint32_t refused =
        CallEntryPoint(reinterpret_cast<const void*>(plugin.query), &editor, &description, &moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(refused & 0xFF, 0u);

    const ExtenderInterface game = sim::HostRecord();
    const std::uint32_t accepted =
        CallEntryPoint(reinterpret_cast<const void*>(plugin.query), &game, &description, &moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(accepted & 0xFF, 1u);

    const std::uint32_t loaded =
        CallEntryPoint(reinterpret_cast<const void*>(plugin.load), &game, nullptr, &moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(loaded & 0xFF, 1u);
}

} // namespace
