// The project rules' questions answered by this system's own calls, on both systems: folders
// and files told apart, a bounded read, a listing, and names that are not ASCII (UTF-8 in
// the program, UTF-16 at the Windows calls).
#include "core/check_plan.hpp"
#include "core/project_paths.hpp"
#include "platform/project_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace vantrel::core {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// A fresh temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(fs::temp_directory_path() /
                ("vantrel-files-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string Utf8Path() const { return Utf8(path_); }

private:
    fs::path path_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
}

TEST(ProjectFilesSystem, AnswersAboutRealFiles) {
    const ScratchFolder scratch;
    const auto& files = platform::ProjectFileSystem();
    const auto& style = platform::SystemPathStyle();
    const std::string project = JoinPath(scratch.Utf8Path(), "プロジェクト é", style);
    fs::create_directories(FromUtf8(JoinPath(project, "sub", style)));
    WriteFile(JoinPath(project, "cpanfile", style), "");
    WriteFile(JoinPath(project, "lib", style), "a file named lib");
    WriteFile(JoinPath(project, "long.pl", style),
              "#!/usr/bin/perl -w" + std::string(1 << 20, 'w') + "T\n");

    EXPECT_TRUE(files.IsFolder(project));
    EXPECT_TRUE(files.IsFolder(JoinPath(project, "sub", style)));
    EXPECT_FALSE(files.IsFolder(JoinPath(project, "lib", style)));
    EXPECT_TRUE(files.IsFile(JoinPath(project, "lib", style)));
    EXPECT_FALSE(files.IsFile(JoinPath(project, "sub", style)));
    EXPECT_FALSE(files.IsFile(JoinPath(project, "none", style)));
    EXPECT_EQ(files.Head(JoinPath(project, "long.pl", style), 18), "#!/usr/bin/perl -w");
    EXPECT_EQ(files.Head(JoinPath(project, "lib", style), 1000), "a file named lib");
    EXPECT_EQ(files.Head(JoinPath(project, "sub", style), 100), std::nullopt);
    EXPECT_EQ(files.Head(JoinPath(project, "none", style), 100), std::nullopt);

    const auto entries = files.ListFolder(scratch.Utf8Path());
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, "プロジェクト é");
    EXPECT_TRUE(entries->front().folder);
    std::map<std::string, bool> listed;
    const auto listing = files.ListFolder(project);
    ASSERT_TRUE(listing.has_value());
    for (const FolderEntry& entry : *listing)
        listed[entry.name] = entry.folder;
    EXPECT_EQ(listed, (std::map<std::string, bool>{
                          {"cpanfile", false}, {"lib", false}, {"long.pl", false}, {"sub", true}}));
    EXPECT_EQ(files.ListFolder(JoinPath(project, "none", style)), std::nullopt);

    // The plan of a script there: the project is found by its name in UTF-8, its lib is a
    // file and so no include folder, and the -T beyond the read limit is not seen.
    CheckRequest request;
    request.scriptPath = JoinPath(project, "long.pl", style);
    request.option = "-c";
    request.home = scratch.Utf8Path();
    request.style = style;
    const CheckPlan plan = PlanCheck(files, request);
    EXPECT_EQ(plan.project, (ProjectRoot{project, "cpanfile"}));
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"perl", "-c", "--", request.scriptPath}));
}

TEST(ProjectFilesSystem, HomeFolderIsAFolder) {
    const auto home = platform::UserHomeFolder();
    ASSERT_TRUE(home.has_value());
    EXPECT_TRUE(platform::ProjectFileSystem().IsFolder(*home)) << *home;
}

} // namespace
} // namespace vantrel::core
