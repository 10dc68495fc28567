// The order in which the module's static objects are built when the DLL is mapped, across
// files: the message-box word is captured first, then the settings texts, then the pool.
#pragma once

inline constexpr int MessageBoxWordInitPriority = 101;
inline constexpr int SettingsInitPriority = 102;
inline constexpr int MessagePoolInitPriority = 103;
