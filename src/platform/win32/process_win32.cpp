// The child-process runner on Windows.
//
// Three anonymous pipes become the child's standard input, output and error. The whole input
// is written before the child is watched, and the input's write end is then closed. After
// that the runner polls: it waits up to 20 ms for the child's end, then takes whatever the
// output pipe and the error pipe hold, and goes round again until the wait reports the end
// (or fails). The pass that sees the end still drains both pipes, so every byte the child
// wrote before it ended is collected.
//
// The runner keeps its own copies of the child's pipe ends until it returns, so neither
// output pipe ever reports an end of data: each read asks only for what a peek has just
// reported and so never waits. The end of the run is decided by the wait alone.
//
// Ways out other than the normal one:
//  - no child could be started (or a pipe could not be made): launched is false and the
//    streams are untouched;
//  - waiting fails: the pass is finished, the exit code is queried all the same and
//    waitFailed is set;
//  - a stream raises: the exception passes on once every handle has been closed; the child
//    is neither waited for nor ended.
#include "platform/process.hpp"

#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vantrel::platform {

namespace {

using win32::UniqueHandle;

constexpr DWORD kPollMilliseconds = 20;
constexpr DWORD kIdleWaitMilliseconds = 1000;
constexpr DWORD kTransferBytes = static_cast<DWORD>(kTransferSize);

// Every handle of one run. Whichever way the run ends, they are closed in this order: the
// child's process and thread, the input pipe's read end (and its private write end, should it
// still be open); the error pipe's read and write ends; the output pipe's read and write ends.
struct RunHandles {
    UniqueHandle process;
    UniqueHandle thread;
    UniqueHandle inputRead;
    UniqueHandle inputWrite; // the runner's private, non-inheritable copy
    UniqueHandle errorRead;
    UniqueHandle errorWrite;
    UniqueHandle outputRead;
    UniqueHandle outputWrite;

    RunHandles() = default;
    RunHandles(const RunHandles&) = delete;
    RunHandles& operator=(const RunHandles&) = delete;
    ~RunHandles() {
        process.Reset();
        thread.Reset();
        inputRead.Reset();
        inputWrite.Reset();
        errorRead.Reset();
        errorWrite.Reset();
        outputRead.Reset();
        outputWrite.Reset();
    }
};

// Writes the stream from its position to its end, in transfers of at most kTransferSize
// bytes. The last write is shorter than a transfer: zero bytes for an empty stream or one
// whose rest is a whole number of transfers. A write waits while the pipe is full; a failed
// one does not stop the feeding.
void Feed(HANDLE pipe, core::ByteStream& input, char* buffer) {
    std::size_t got;
    do {
        got = input.Read(buffer, kTransferSize);
        DWORD written = 0;
        ::WriteFile(pipe, buffer, static_cast<DWORD>(got), &written, nullptr);
    } while (got == kTransferSize);
}

// Appends to `stream` as many bytes as the pipe holds now, in reads of at most kTransferSize
// bytes. A read delivering nothing ends the draining.
void DrainAvailable(HANDLE pipe, core::ByteStream& stream, char* buffer) {
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
        return;
    }
    while (available > 0) {
        DWORD got = 0;
        ::ReadFile(pipe, buffer, std::min(available, kTransferBytes), &got, nullptr);
        if (got == 0) {
            return;
        }
        stream.WriteBuffer(buffer, got);
        available -= std::min(got, available);
    }
}

bool EndsPolling(DWORD waitResult) {
    return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED || waitResult == WAIT_FAILED;
}

} // namespace

ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& input,
                  core::ByteStream& output, core::ByteStream& error) {
    ChildRun run;
    // One set of attributes for the three pipes and the child's process handle: every handle
    // made with it is inheritable.
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof(attributes);
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = TRUE;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kTransferSize);

    RunHandles handles;
    // The input's write end is written through a copy the child does not inherit: once the
    // runner closes that copy no write end is open anywhere, and the child reads the end.
    UniqueHandle inheritableInputWrite;
    const bool piped =
        ::CreatePipe(handles.inputRead.Put(), inheritableInputWrite.Put(), &attributes,
                     kTransferBytes) &&
        ::DuplicateHandle(::GetCurrentProcess(), inheritableInputWrite.Get(), ::GetCurrentProcess(),
                          handles.inputWrite.Put(), 0, FALSE, DUPLICATE_SAME_ACCESS);
    inheritableInputWrite.Reset();
    // Without its pipes a child could not be heard: it is not started.
    if (!piped ||
        !::CreatePipe(handles.outputRead.Put(), handles.outputWrite.Put(), &attributes,
                      kTransferBytes) ||
        !::CreatePipe(handles.errorRead.Put(), handles.errorWrite.Put(), &attributes,
                      kTransferBytes)) {
        return run;
    }

    // The window-show value is given without STARTF_USESHOWWINDOW, so it takes no effect;
    // the child has no console and so shows no window.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = handles.inputRead.Get();
    startup.hStdOutput = handles.outputWrite.Get();
    startup.hStdError = handles.errorWrite.Get();

    // The system finds the program from the line's first word. CreateProcessW may write into
    // the line, so it gets a buffer of its own.
    std::wstring line = win32::WideFromUtf8(commandLine.text);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), &attributes, nullptr, TRUE, DETACHED_PROCESS,
                          nullptr, nullptr, &startup, &started)) {
        return run;
    }
    handles.process.Reset(started.hProcess);
    handles.thread.Reset(started.hThread);
    run.launched = true;

    // Returns at once for a program without a message queue; its result does not matter.
    ::WaitForInputIdle(handles.process.Get(), kIdleWaitMilliseconds);

    Feed(handles.inputWrite.Get(), input, buffer.get());
    handles.inputWrite.Reset();

    DWORD waitResult;
    do {
        waitResult = ::WaitForSingleObject(handles.process.Get(), kPollMilliseconds);
        DrainAvailable(handles.outputRead.Get(), output, buffer.get());
        DrainAvailable(handles.errorRead.Get(), error, buffer.get());
    } while (!EndsPolling(waitResult));

    // The system's unsigned code, taken as signed; -1 when the query stores nothing.
    DWORD exitCode = static_cast<DWORD>(-1);
    ::GetExitCodeProcess(handles.process.Get(), &exitCode);
    run.exitCode = static_cast<int>(exitCode);
    run.waitFailed = waitResult == WAIT_FAILED;
    return run;
}

} // namespace vantrel::platform
