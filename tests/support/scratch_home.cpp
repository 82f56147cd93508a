/*
 * Points the home variables and the reported program path into a per-process folder, and puts the
 * variables back at the end. All of this state belongs to the whole process, so lifetimes must not
 * overlap.
 */
#include "scratch_home.hpp"

#include <cstdlib>

#include <unistd.h>

#include "fake_program_file.hpp"

namespace fs = std::filesystem;

namespace vantrel::testing {
namespace {

// An unset variable and an empty one both give "", and Restore unsets either.
std::string Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Restore(const char* name, const std::string& value) {
    if (value.empty())
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
}

} // namespace

ScratchHome::ScratchHome(const std::string& name)
    : root_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
      savedHome_(Saved("HOME")), savedConfig_(Saved("XDG_CONFIG_HOME")),
      savedData_(Saved("XDG_DATA_HOME")) {
    // Clears what an earlier process with the same name and pid left behind.
    fs::remove_all(root_);
    fs::create_directories(Home());
    fs::create_directories(ProgramFolder());
    ::setenv("HOME", Home().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    FakeProgramFile() = (ProgramFolder() / "vantrel").string();
}

ScratchHome::~ScratchHome() {
    Restore("HOME", savedHome_);
    Restore("XDG_CONFIG_HOME", savedConfig_);
    Restore("XDG_DATA_HOME", savedData_);
    FakeProgramFile().clear();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

} // namespace vantrel::testing
