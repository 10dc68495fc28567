// Every fixed value of the Skyrim 1.9.32.0 executable that the plugin calls, reads or patches.
// The executable has a fixed image, so these are absolute addresses; nothing else in the plugin
// writes a game address as a number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The runtime version, as the script extender reports it, that these addresses belong to.
inline constexpr std::uint32_t GameRuntimeVersion = 0x09200000; // 1.9.32.0

namespace GameAddress {

// Routines (cdecl), declared in GameRoutines.h.
inline constexpr std::uintptr_t GameDynamicCast = 0x00F51DAE;
inline constexpr std::uintptr_t GameShowMessageBox = 0x0087AC60;

// The compiler runtime's type descriptors of the classes handed to the dynamic cast.
inline constexpr std::uintptr_t FormDescriptor = 0x0123B000;
inline constexpr std::uintptr_t FullNameComponentDescriptor = 0x0123B0D8;
inline constexpr std::uintptr_t ExtraDataDescriptor = 0x0123C200;
inline constexpr std::uintptr_t AliasInstanceArrayDescriptor = 0x0123D6B8;

// Data cells.
inline constexpr std::uintptr_t MessageBoxWordCell = 0x01B17F94;
// Holds the pointer to the game's own refusal text; the code at both sites loads it.
inline constexpr std::uintptr_t NoticeTextCell = 0x01B1950C;

// Site A: the load of the notice text, then the pushes of the notice call's arguments.
inline constexpr std::uintptr_t SiteA = 0x00869F87;
inline constexpr std::uintptr_t SiteAFollowOn = 0x00869F8C;
inline constexpr std::uintptr_t SiteABehindNotice = 0x00869F99;
inline constexpr std::uintptr_t SiteAOverride = 0x00869FA0;

// Site B: the same sequence at the game's second refusal.
inline constexpr std::uintptr_t SiteB = 0x0084ACC1;
inline constexpr std::uintptr_t SiteBFollowOn = 0x0084ACC6;
inline constexpr std::uintptr_t SiteBBehindNotice = 0x0084ACD3;
inline constexpr std::uintptr_t SiteBOverride = 0x0084ACDD;

} // namespace GameAddress

// The game's unchanged code at the patch sites: five bytes each, whole instructions.
inline constexpr std::size_t SiteCodeLength = 5;
using SiteCode = std::array<std::uint8_t, SiteCodeLength>;

// At sites A and B, mov eax, [notice text cell]: the opcode, then the cell's address in
// little-endian order. The game loads the pointer to its refusal text.
inline constexpr SiteCode LoadNoticeTextCode = {
    0xA1, static_cast<std::uint8_t>(GameAddress::NoticeTextCell),
    static_cast<std::uint8_t>(GameAddress::NoticeTextCell >> 8),
    static_cast<std::uint8_t>(GameAddress::NoticeTextCell >> 16),
    static_cast<std::uint8_t>(GameAddress::NoticeTextCell >> 24)};

// At their follow-on sites, push 1; push 0; push eax: the arguments of the game's notice call.
inline constexpr SiteCode PushNoticeArgumentsCode = {0x6A, 0x01, 0x6A, 0x00, 0x50};
