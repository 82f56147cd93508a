#include "scratch_folder.hpp"

#include "whole_file.hpp"

#include <random>
#include <stdexcept>
#include <system_error>

namespace vantrel::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    const fs::path temp = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = temp / (prefix + "-" + std::to_string(pick() % 1000000000ULL));
        // create_directory is false when the name is already taken: another try.
        if (fs::create_directory(candidate)) {
            path_ = std::move(candidate);
            fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
            return;
        }
    }
    throw std::runtime_error("no free scratch folder name under " + temp.string());
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A test may leave read-only folders and files behind (Windows removes no read-only file):
    // give each back its write permission. A link is left alone, or what it names would change.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored)) {
            fs::permissions(it->path(),
                            it->is_directory(ignored) ? fs::perms::owner_all
                                                      : fs::perms::owner_write,
                            fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::PathText() const {
    return Utf8FromPath(path_);
}

std::string ScratchFolder::File(const std::string& relative) const {
    return Utf8FromPath(path_ / PathFromUtf8(relative));
}

} // namespace vantrel::testing
