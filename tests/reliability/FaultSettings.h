// What the fault tests of the real DLL share: the settings file they run with, the settings block
// it gives in the log, the notice that the held item gets and its detail line.
#pragma once

#include <string>

#include "RunChecks.h"
#include "SettingsBlock.h"

namespace reliability {

inline constexpr const char* Composed = "Golden Claw locked by: The Golden Claw";

// The settings of Settings(messageBox) as the settings block shows them.
inline std::string SettingsBlockOf(bool messageBox) {
    using namespace testing_settings;
    return SettingsBlock(
        {.main = Values({{"DetailedLog", "1"}, {"ShowMessageBox", FlagShown(messageBox)}})});
}

inline std::string Settings(bool messageBox) {
    return std::string("[Main]\r\nDetailedLog=1\r\nShowMessageBox=") + (messageBox ? "1" : "0") +
           "\r\n";
}

inline const std::string Detail = std::string(testing_run::HeldItemDetail) + "\n";

} // namespace reliability
