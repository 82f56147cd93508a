#include "platform/posix/child_process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <utility>

extern char** environ;

namespace vantrel::platform::posix {

namespace {

// The actions and attributes of one spawn, released on every way out.
class SpawnFileActions {
public:
    SpawnFileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnFileActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    bool Ok() const { return ok_; }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) {
            posix_spawnattr_destroy(&attributes_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool Ok() const { return ok_; }
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
    bool ok_ = false;
};

// The three standard descriptors are set with dup2, which leaves the copies open across exec
// while the originals, like every descriptor of this program, are closed on exec. Where the C
// library can, everything above 2 is closed as well, so that a descriptor opened elsewhere in
// the program without close-on-exec does not reach the child either.
bool SetStandardDescriptors(posix_spawn_file_actions_t* actions, int input, int output, int error) {
    return posix_spawn_file_actions_adddup2(actions, input, 0) == 0 &&
           posix_spawn_file_actions_adddup2(actions, output, 1) == 0 &&
           posix_spawn_file_actions_adddup2(actions, error, 2) == 0
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
           && posix_spawn_file_actions_addclosefrom_np(actions, 3) == 0
#endif
        ;
}

// A signal blocked here, or SIGPIPE ignored here, would otherwise carry over to the child.
bool SetCleanSignals(posix_spawnattr_t* attributes) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    return posix_spawnattr_setsigmask(attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(attributes, &sigpipe) == 0 &&
           posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
}

} // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Wait();
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (pid_ > 0) {
            Wait();
        }
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

ChildProcess ChildProcess::Spawn(const std::vector<std::string>& arguments, int input, int output,
                                 int error) {
    if (arguments.empty()) {
        return ChildProcess();
    }
    SpawnFileActions actions;
    SpawnAttributes attributes;
    if (!actions.Ok() || !attributes.Ok() ||
        !SetStandardDescriptors(actions.Get(), input, output, error) ||
        !SetCleanSignals(attributes.Get())) {
        return ChildProcess();
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The C library reports a failed exec as the result of the call and has reaped the
    // short-lived process by then, so a failure leaves nothing behind.
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ) != 0) {
        return ChildProcess();
    }
    return ChildProcess(pid);
}

std::optional<int> ChildProcess::Wait() {
    const pid_t pid = std::exchange(pid_, -1);
    if (pid <= 0) {
        return std::nullopt;
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        return std::nullopt;
    }
    return status;
}

} // namespace vantrel::platform::posix
