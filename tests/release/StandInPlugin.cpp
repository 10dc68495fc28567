// A stand-in for the plugin that refuses to run, for the preview's tests: it exports the two entry
// points under the names the script extender looks for, prints the name of each call it gets and
// refuses at the call that REFUSED_CALL names (1: the query, 2: the load).
#include <cstdio>

#include "ExtenderRecords.h"

extern "C" __attribute__((dllexport)) bool SKSEPlugin_Query(const ExtenderInterface*,
                                                            PluginDescription* info) {
    std::puts("query");
    info->infoVersion = PluginDescriptionLayoutVersion;
    info->name = "stand-in";
    info->version = 1;
    return REFUSED_CALL != 1;
}

extern "C" __attribute__((dllexport)) bool SKSEPlugin_Load(const ExtenderInterface*) {
    std::puts("load");
    return REFUSED_CALL != 2;
}
