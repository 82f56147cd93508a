// A module the interpreter could not find, named the way a user installs or adds it.
#pragma once

#include "core/check_summary.hpp"
#include "core/project_files.hpp"
#include "core/project_rules.hpp"
#include "core/text_lines.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

struct MissingModule {
    std::string file;   // "Foo/Bar.pm", as perl looked for it
    std::string module; // "Foo::Bar"
    friend bool operator==(const MissingModule&, const MissingModule&) = default;
};

// The first module of the interpreter's text that perl reports with "Can't locate Foo/Bar.pm
// in @INC", on one line, starting in its first kLongestCatalogueText bytes. A file that is not
// a module's ("Can't locate config.pl", a name with blanks or "..") gives nothing, as does a
// text without such a line. `lineStarts`: the pane's index of the text's lines.
std::optional<MissingModule> FindMissingModule(std::string_view perlText,
                                               LineStarts lineStarts = {});

// "Foo::Bar not found", for the summary.
std::string MissingModuleSummary(const MissingModule& missing);
// The summary of a check that could not find `missing`: "1 error: Foo::Bar not found".
void NameMissingModule(CheckSummary& summary, const MissingModule& missing);

// "cpanm Foo::Bar", the command that installs it from CPAN.
std::string InstallHint(const MissingModule& missing);

// A folder of the project that holds the module: `folder` with the module's file below it.
struct ModuleFolder {
    std::string folder;   // absolute, to pass as -I<folder>
    std::string relative; // below the project's root ("vendor/lib")
    friend bool operator==(const ModuleFolder&, const ModuleFolder&) = default;
};

// Bounds of the search through a project: how deep below its root, and how many folders.
inline constexpr int kModuleSearchDepth = 8;
inline constexpr std::size_t kModuleSearchFolders = 2000;

// The nearest folder under `root` (fewest levels down, the root itself included) from which
// `missing.file` would load, leaving out the folders the check already puts on @INC
// (`included`, CheckPlan::includes) and never entering .git, node_modules, blib or local
// (whose folders the check already adds) or a link. The search reads at most kModuleSearchFolders
// folders down to kModuleSearchDepth levels; a folder that cannot be read is passed over.
std::optional<ModuleFolder> FindModuleInProject(const ProjectFiles& files, std::string_view root,
                                                const MissingModule& missing,
                                                const std::vector<IncludeFolder>& included,
                                                const PathStyle& style);

} // namespace vantrel::core
