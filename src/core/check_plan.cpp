#include "core/check_plan.hpp"

#include "core/check_command.hpp"
#include "core/paths.hpp"
#include "core/project_paths.hpp"
#include "core/shebang_switches.hpp"

#include <utility>

namespace vantrel::core {

namespace {

std::string ScriptFolder(const CheckRequest& request) {
    const std::string folder = FolderOf(request.scriptPath, request.style.separators);
    // A bare file name lives in the folder the program runs in.
    return folder.empty() ? std::string(".") : TrimFolder(folder, request.style);
}

void AddPerl5Lib(std::vector<IncludeFolder>& includes, const CheckRequest& request) {
    const std::string_view list = request.perl5lib;
    std::size_t start = 0;
    // The bound includes the end, so an empty list or a trailing separator gives one last empty
    // folder, which is dropped. With "a:b" split at ":", start goes 0, 2, 4 and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(request.style.listSeparator, start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view folder = list.substr(start, end - start);
        bool listed = folder.empty();
        // The list being compared grows with each addition, so a folder repeated within PERL5LIB
        // is also added only once, and the project's folders keep their earlier place.
        for (const IncludeFolder& include : includes)
            listed = listed || SameFolder(include.folder, folder, request.style);
        if (!listed)
            includes.push_back({std::string(folder), "PERL5LIB, which taint mode ignores"});
        start = end + 1;
    }
}

} // namespace

CheckPlan PlanCheck(const ProjectFiles& files, const CheckRequest& request) {
    CheckPlan plan;
    plan.interpreter = request.interpreter.empty() ? std::string("perl") : request.interpreter;
    const std::string scriptFolder = ScriptFolder(request);
    plan.project = FindProjectRoot(files, scriptFolder, request.home, request.style);
    plan.workingFolder = plan.project ? plan.project->folder : scriptFolder;
    plan.includes = ProjectIncludeFolders(files, request.scriptPath, plan.project, request.archname,
                                          request.style);
    // A script that cannot be read leaves the switch empty, and the check is planned without
    // taint.
    if (const auto head = files.Head(request.scriptPath, kFirstLineLimit))
        plan.taintSwitch = TaintSwitchOfFirstLine(FirstLineOf(*head));
    if (!plan.taintSwitch.empty())
        AddPerl5Lib(plan.includes, request);

    // The option's words as the plain check takes them: its list without "--" and the path.
    std::vector<std::string> words =
        MakeCheckCommandLine(request.option, request.scriptPath).arguments;
    // Drops "--" and the path, which must come after the switches added below. Option "-w -c"
    // gives five arguments, of which "perl", "-w" and "-c" remain; the copy then skips "perl", as
    // plan.interpreter takes its place. An empty option leaves "perl" alone and copies nothing.
    words.resize(words.size() - 2);
    plan.arguments.push_back(plan.interpreter);
    plan.arguments.insert(plan.arguments.end(), std::make_move_iterator(words.begin() + 1),
                          std::make_move_iterator(words.end()));
    // Perl refuses a script whose "#!" line asks for -T unless the command line has it too.
    if (!plan.taintSwitch.empty())
        plan.arguments.push_back(plan.taintSwitch);
    for (const IncludeFolder& include : plan.includes)
        plan.arguments.push_back("-I" + include.folder);
    plan.arguments.emplace_back("--");
    plan.arguments.push_back(request.scriptPath);
    return plan;
}

std::vector<std::string> InterpreterCandidates(std::string_view configured,
                                               const PathStyle& style) {
    // A configured interpreter gets no fallback.
    if (!configured.empty())
        return {std::string(configured)};
    if (!style.windows)
        return {"perl"};
    return {"perl", R"(C:\Strawberry\perl\bin\perl.exe)", R"(C:\Perl64\bin\perl.exe)",
            R"(C:\Perl\bin\perl.exe)"};
}

std::string DescribePlan(const CheckPlan& plan) {
    std::string text = "Interpreter: " + plan.interpreter + "\n";
    text += "Working folder: " + plan.workingFolder;
    text += plan.project ? " (project root, found by " + plan.project->marker + ")\n"
                         : " (the script's folder; no project found)\n";
    if (plan.includes.empty()) {
        text += "Include folders added: none\n";
    } else {
        text += "Include folders added:\n";
        for (const IncludeFolder& include : plan.includes)
            text += "  " + include.folder + " (" + include.reason + ")\n";
    }
    text += plan.taintSwitch.empty() ? "Taint: off"
                                     : "Taint: " + plan.taintSwitch + ", from the #! line";
    return text;
}

std::string FolderToRunIn(const ProjectFiles& files, const CheckPlan& plan) {
    return files.IsFolder(plan.workingFolder) ? plan.workingFolder : std::string();
}

} // namespace vantrel::core
