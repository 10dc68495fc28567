#include "Settings.h"

#include "InitOrder.h"

// Constructed right after the message-box word is captured, in this order, and destroyed in the
// reverse order at process exit.
__attribute__((init_priority(SettingsInitPriority))) PluginSettings Settings;
__attribute__((init_priority(MessagePoolInitPriority))) std::vector<std::string> MessagePool;
