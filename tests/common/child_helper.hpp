// The child program the runner's tests start. Its arguments are actions, done in order; every
// system's helper knows these:
//   out=N[/C]       writes N pattern bytes to standard output, C bytes per write (default: N)
//   err=N[/C]       the same on standard error
//   both=N/C        N pattern bytes to each of standard output and error, C bytes per write,
//                   alternating between the two
//   say=TEXT        writes TEXT to standard output; shout=TEXT to standard error
//   echo            copies standard input to standard output up to its end
//   sleep=MS        sleeps MS milliseconds; sleep=forever never wakes
//   grandchild[=sleep]
//                   starts a process of its own that keeps the helper's standard streams and
//                   sleeps; tells its id as "grandchild ID\n" on standard error
//   pid=PATH        writes its process id to the file PATH
//   args            writes every argument after this one, each followed by a NUL byte, and
//                   ends (they are not actions)
//   exit=CODE       ends with CODE
// With no exit action it ends with 0 after the last action. Each system's helper adds actions
// of its own (SystemAction) and brings the few calls below that the system makes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing::child {

enum class Stream { Output, Error };

// Does the actions `arguments[1...]` in order; the exit code when they end without an exit
// action (0).
int RunActions(const std::vector<std::string>& arguments);

// The decimal number `text`; ends the helper when it is none.
unsigned long long Number(std::string_view text);

// What each system's helper defines.

// Writes "child_helper: WHAT" to standard error as best it can and ends with 100.
[[noreturn]] void Fail(std::string_view what);
// Writes every byte, or fails the helper.
void WriteAll(Stream to, const char* data, std::size_t size);
// Reads what comes next on standard input, at most `size` bytes; 0 at its end.
std::size_t ReadInput(char* buffer, std::size_t size);
// Sleeps `milliseconds`; for ever without a number.
void Sleep(std::optional<unsigned long long> milliseconds);
// Starts a process that keeps this one's standard streams and goes on as `how` says
// ("sleep", and what the system adds); its process id.
unsigned long long StartGrandchild(std::string_view how);
unsigned long long OwnProcessId();
[[noreturn]] void EndWith(unsigned long long code);
// Does the system's own action `name`; false when the system has none of that name. `rest`:
// the arguments after the action.
bool SystemAction(std::string_view name, std::string_view value, std::span<const std::string> rest);

} // namespace vantrel::testing::child
