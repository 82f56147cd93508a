// The interpreter run directly on a script: what the check benchmarks hold the program's check
// against, and what its result pane must then show.
#pragma once

#include "core/pane_text.hpp"
#include "spawn_floor.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::bench {

struct DirectRun {
    std::vector<std::string> arguments; // perl, the option, the script
    Collected collected;                // what it wrote
    std::string pane;                   // its standard error as the result pane shows it
};

inline DirectRun RunDirectly(const std::string& option, const std::string& script) {
    DirectRun direct{{"perl", option, script}, {}, {}};
    direct.collected = SpawnAndCollect(direct.arguments);
    direct.pane = core::PaneTextFromBytes(
        std::string_view(direct.collected.error.Data(), direct.collected.error.Size()));
    return direct;
}

} // namespace vantrel::bench
