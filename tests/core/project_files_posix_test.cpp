// The check's plan on a real project: the file-system questions answered by this system, and
// the plan's argument list run by the real perl in the plan's working folder.
#include "core/check_plan.hpp"
#include "core/missing_module.hpp"
#include "core/shell_quote.hpp"
#include "platform/project_files.hpp"

#include "sh_output.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace vantrel::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchname = "fake-archname";

// A copy of tests/fixtures/project in a fresh temporary folder, removed at the end. The copy's
// own folder is taken as the home folder, so that no marker above it (a checkout's .git) counts.
class FixtureCopy {
public:
    FixtureCopy() {
        root_ = fs::temp_directory_path() / ("vantrel-project-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::random_device{}()));
        fs::create_directories(root_);
        fs::copy(VANTREL_PROJECT_FIXTURE, root_, fs::copy_options::recursive);
    }
    ~FixtureCopy() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Home() const { return root_.string(); }

private:
    fs::path root_;
};

bool PerlRuns() {
    return std::system("perl -e 1 >/dev/null 2>&1") == 0;
}

CheckPlan Plan(const FixtureCopy& fixture, const std::string& script) {
    CheckRequest request;
    request.scriptPath = fixture.Path(script);
    request.option = "-wc";
    request.home = fixture.Home();
    request.archname = kArchname;
    request.style = platform::SystemPathStyle();
    return PlanCheck(platform::ProjectFileSystem(), request);
}

bool SaysSyntaxOk(const std::string& output) {
    return output.find("syntax OK") != std::string::npos;
}

TEST(ProjectFilesPosix, PlanOfTheFixture) {
    const FixtureCopy fixture;
    const CheckPlan app = Plan(fixture, "app/script/app.pl");
    EXPECT_EQ(app.project, (ProjectRoot{fixture.Path("app"), "cpanfile"}));
    EXPECT_EQ(app.workingFolder, fixture.Path("app"));
    const std::vector<std::string> expected = {
        "perl",
        "-wc",
        "-I" + fixture.Path("app/lib"),
        "-I" + fixture.Path("app/local/lib/perl5"),
        "-I" + fixture.Path("app/local/lib/perl5/fake-archname"),
        "--",
        fixture.Path("app/script/app.pl")};
    EXPECT_EQ(app.arguments, expected);
    EXPECT_EQ(Plan(fixture, "app/script/taint.pl").taintSwitch, "-T");
    const CheckPlan loose = Plan(fixture, "loose/check.pl");
    EXPECT_EQ(loose.project, std::nullopt);
    EXPECT_EQ(loose.workingFolder, fixture.Path("loose"));
}

TEST(ProjectFilesPosix, RealPerlSeesWhatARunSees) {
    if (!PerlRuns())
        GTEST_SKIP() << "no perl on the search path";
    const FixtureCopy fixture;
    for (const char* script : {"app/script/app.pl", "app/script/taint.pl", "app/t/basic.t",
                               "app/t/app/lib/Fake/App.pm", "loose/check.pl"}) {
        SCOPED_TRACE(script);
        const CheckPlan plan = Plan(fixture, script);
        const std::string output =
            testing::ShOutput(PosixShellLine(plan.workingFolder, plan.arguments));
        EXPECT_TRUE(SaysSyntaxOk(output)) << output;
        // The same check without the plan fails: the fixture needs each of its rules.
        const std::string plain =
            testing::ShOutput(PosixShellLine("/", {"perl", "-wc", fixture.Path(script)}));
        EXPECT_FALSE(SaysSyntaxOk(plain)) << plain;
    }
}

TEST(ProjectFilesPosix, MissingModuleNamedAndFound) {
    if (!PerlRuns())
        GTEST_SKIP() << "no perl on the search path";
    const FixtureCopy fixture;
    const auto& files = platform::ProjectFileSystem();
    const auto& style = platform::SystemPathStyle();

    const CheckPlan missing = Plan(fixture, "app/script/missing.pl");
    const auto nowhere = FindMissingModule(
        testing::ShOutput(PosixShellLine(missing.workingFolder, missing.arguments)));
    ASSERT_TRUE(nowhere.has_value());
    EXPECT_EQ(nowhere->module, "No::Such::Module");
    EXPECT_EQ(FindModuleInProject(files, missing.project->folder, *nowhere, {}, style),
              std::nullopt);

    CheckPlan vendored = Plan(fixture, "app/script/vendored.pl");
    const auto thing = FindMissingModule(
        testing::ShOutput(PosixShellLine(vendored.workingFolder, vendored.arguments)));
    ASSERT_TRUE(thing.has_value());
    const auto found =
        FindModuleInProject(files, vendored.project->folder, *thing, vendored.includes, style);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->relative, "vendor/lib");
    // With the folder found, the check passes.
    vendored.arguments.insert(vendored.arguments.begin() + 1, "-I" + found->folder);
    const std::string output =
        testing::ShOutput(PosixShellLine(vendored.workingFolder, vendored.arguments));
    EXPECT_TRUE(SaysSyntaxOk(output)) << output;
}

// What only POSIX systems have: a FIFO named like a script, and a link to a folder.
TEST(ProjectFilesPosix, FifosAndLinks) {
    const FixtureCopy fixture;
    const auto& files = platform::ProjectFileSystem();
    const std::string folder = fixture.Path("odd");
    fs::create_directories(folder + "/sub");
    ASSERT_EQ(::mkfifo((folder + "/fifo.pl").c_str(), 0600), 0);
    fs::create_directory_symlink(folder + "/sub", folder + "/link");

    EXPECT_FALSE(files.IsFile(folder + "/fifo.pl"));
    // A FIFO with no writer would hold a read for ever: it is no file to read.
    EXPECT_EQ(files.Head(folder + "/fifo.pl", 100), std::nullopt);
    // A link counts as what it leads to when asked about, but a listing does not enter it.
    EXPECT_TRUE(files.IsFolder(folder + "/link"));
    std::map<std::string, bool> listed;
    const auto listing = files.ListFolder(folder);
    ASSERT_TRUE(listing.has_value());
    for (const FolderEntry& entry : *listing)
        listed[entry.name] = entry.folder;
    EXPECT_EQ(listed,
              (std::map<std::string, bool>{{"fifo.pl", false}, {"link", false}, {"sub", true}}));

    CheckRequest request;
    request.scriptPath = folder + "/fifo.pl";
    request.option = "-c";
    request.home = fixture.Home();
    const CheckPlan plan = PlanCheck(files, request);
    EXPECT_EQ(plan.taintSwitch, "");
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"perl", "-c", "--", folder + "/fifo.pl"}));
}

} // namespace
} // namespace vantrel::core
