// Everything a syntax check runs with, decided before it runs: the interpreter, the working
// folder, the include folders and the taint switch, and the argument list they make. The
// runner takes the folder and the list as they are; the copy of the command line and the
// tooltip are made from the same value, so they say exactly what ran.
#pragma once

#include "core/project_files.hpp"
#include "core/project_rules.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::core {

// What the check of one script starts from.
struct CheckRequest {
    std::string scriptPath;  // absolute, UTF-8
    std::string option;      // the option box's words ("-wc"), split as MakeCheckCommandLine does
    std::string interpreter; // the interpreter to run; empty: "perl"
    std::string home;        // the user's home folder; empty when unknown
    std::string perl5lib;    // the environment's PERL5LIB; empty when unset
    std::string archname;    // the interpreter's $Config{archname}; empty when unknown
    PathStyle style = kPosixPathStyle;
};

struct CheckPlan {
    std::string interpreter;
    std::string workingFolder;          // the project's root, else the script's own folder
    std::optional<ProjectRoot> project; // none: the script belongs to no project
    std::vector<IncludeFolder> includes;
    std::string taintSwitch; // "-T", "-t" or empty, from the script's "#!" line
    // interpreter, the option's words, the taint switch, "-I<folder>" for each include
    // folder, "--", the script's path.
    std::vector<std::string> arguments;
    friend bool operator==(const CheckPlan&, const CheckPlan&) = default;
};

// The plan for checking `request.scriptPath`. Under taint perl ignores PERL5LIB, so its
// folders (split at the style's list separator, empty ones left out) are then passed as
// include folders after the project's. Reads at most kFirstLineLimit bytes of the script and
// kPackageLineLimit of a module; never fails: what cannot be read is taken as absent.
CheckPlan PlanCheck(const ProjectFiles& files, const CheckRequest& request);

// The folder the check of `plan` starts in: its working folder, or empty (this program's own)
// when that folder does not exist, so that the interpreter says it cannot open the script.
std::string FolderToRunIn(const ProjectFiles& files, const CheckPlan& plan);

// The interpreters to try, in order, until one starts: the configured one alone when there
// is one; else "perl", and on Windows then the usual installation folders (Strawberry Perl,
// ActivePerl 64-bit, ActivePerl).
std::vector<std::string> InterpreterCandidates(std::string_view configured, const PathStyle& style);

// A few English lines for a tooltip: the interpreter, the working folder and why, each
// include folder and why, and the taint switch.
std::string DescribePlan(const CheckPlan& plan);

} // namespace vantrel::core
