// The child-process runner on Windows.
//
// Three anonymous pipes become the child's standard input, output and error. The child is
// started suspended, taken into a job object of its own and only then let run, so that every
// process it starts is in the job as well. The whole input is written before the child is
// watched, and the input's write end is then closed. After that the runner polls: it waits up
// to 20 ms for the child's end, takes whatever the output pipe and the error pipe hold, lets
// the caller look after its window (whileWaiting), and goes round again until the wait
// reports the end (or fails). The pass that sees the end still drains both pipes, so every
// byte the child wrote before it ended is collected.
//
// The runner keeps its own copies of the child's pipe ends until it returns, so neither
// output pipe ever reports an end of data: each read asks only for what a peek has just
// reported and so never waits. The end of the run is decided by the wait alone.
//
// When the caller asks for a stop, or standard error would grow past its limit, the job is
// ended at once, the child and all it started with it; the passes go on until the wait sees
// the child's end. Standard output past its limit is read and dropped while the child goes
// on. Once the child has ended, by itself or so, whatever it left running in its job is ended
// too. The job ends its processes as well when its last handle is closed, which the system
// does should this program end first.
//
// Where no job can be had (a system without them, or one that will not take the child into
// another job), the child runs alone: a stop ends the child, and what it started lives on.
//
// Ways out other than the normal one:
//  - no child could be started (or a pipe could not be made): launched is false and the
//    streams are untouched;
//  - waiting fails: the pass is finished, the job is ended, the exit code is queried all the
//    same and waitFailed is set;
//  - a stream raises: the exception passes on once every handle has been closed; closing the
//    job ends the child and what it started (without a job the child is left to its pipes).
#include "platform/win32/process_win32.hpp"

#include "core/stream_limit.hpp"
#include "platform/kept_output.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace vantrel::platform {

namespace win32 {

namespace {

constexpr DWORD kPollMilliseconds = kWaitSliceMilliseconds;
constexpr DWORD kIdleWaitMilliseconds = 1000;
constexpr DWORD kTransferBytes = static_cast<DWORD>(kTransferSize);
// The exit code of a child ended by the runner, as the system's own task ending gives it.
constexpr UINT kEndedExitCode = 1;

// Every handle of one run. Whichever way the run ends, they are closed in this order: the job
// (which ends what is still in it), the child's process and thread, the input pipe's read end
// (and its private write end, should it still be open); the error pipe's read and write ends;
// the output pipe's read and write ends.
struct RunHandles {
    UniqueHandle job;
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
        job.Reset();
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

// The job's limits: it ends every process in it once its last handle is closed, and allows no
// breakaway. Without JOB_OBJECT_LIMIT_BREAKAWAY_OK the system refuses a process of the job that
// asks for a child outside it (CREATE_BREAKAWAY_FROM_JOB), and without
// JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK every child joins the job, so that nothing the check
// starts can leave it.
constexpr DWORD kJobLimits = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
static_assert((kJobLimits &
               (JOB_OBJECT_LIMIT_BREAKAWAY_OK | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK)) == 0,
              "a check's job must hold everything the check starts");

// A job with kJobLimits. It is not inherited, so this program holds its only handle. Null
// where the system gives none.
UniqueHandle MakeJobEndedOnClose() {
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        return job;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = kJobLimits;
    if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                   sizeof(limits))) {
        job.Reset();
    }
    return job;
}

// Ends the child and, in a job, every process it started.
void EndChild(const RunHandles& handles) {
    if (!handles.job || !::TerminateJobObject(handles.job.Get(), kEndedExitCode)) {
        ::TerminateProcess(handles.process.Get(), kEndedExitCode);
    }
}

// One of the child's output streams and what is kept of it.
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

// Takes as many bytes as the pipe holds now, in reads of at most kTransferSize bytes, and
// keeps what `kept` keeps of them. A read delivering nothing ends the draining.
void DrainAvailable(HANDLE pipe, KeptOutput& kept, const ChildRunControl& control, char* buffer) {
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
        kept.Keep(control, std::string_view(buffer, got));
        available -= std::min(got, available);
    }
}

std::mutex& InheritableHandlesMutex() {
    static std::mutex mutex;
    return mutex;
}

bool EndsPolling(DWORD waitResult) {
    return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED || waitResult == WAIT_FAILED;
}

} // namespace

ChildRun RunChildAs(ChildUnit unit, const core::CommandLine& commandLine, core::ByteStream& input,
                    core::ByteStream& output, core::ByteStream& error,
                    const ChildRunControl& control) {
    ChildRun run;
    // One set of attributes for the three pipes and the child's process handle: every handle
    // made with it is inheritable.
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof(attributes);
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = TRUE;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kTransferSize);

    // A child inherits every inheritable handle of this program, and runs on other threads
    // (a folder check) make theirs meanwhile: one run's inheritable handles exist only while
    // this lock is held, from the pipes to the child's start (an early return closes them
    // before it lets go), so that no other run's child gets a pipe end of this one (a copy of
    // its input's write end would keep its child from ever reading the end of its input).
    std::unique_lock inheritingHandles(InheritableHandlesMutex());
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
    if (unit == ChildUnit::Job) {
        handles.job = MakeJobEndedOnClose();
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
    // the line, so it gets a buffer of its own. Suspended, the child can start nothing before
    // it is in the job.
    std::wstring line = WideFromUtf8(commandLine.text);
    const std::wstring folder = WideFromUtf8(control.workingFolder);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), &attributes, nullptr, TRUE,
                          DETACHED_PROCESS | CREATE_SUSPENDED, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        return run;
    }
    handles.process.Reset(started.hProcess);
    handles.thread.Reset(started.hThread);
    // Every handle made with the attributes (both ends of each pipe) was inheritable till here.
    for (const UniqueHandle* inherited :
         {&handles.process, &handles.inputRead, &handles.outputRead, &handles.outputWrite,
          &handles.errorRead, &handles.errorWrite}) {
        ::SetHandleInformation(inherited->Get(), HANDLE_FLAG_INHERIT, 0);
    }
    inheritingHandles.unlock();
    if (handles.job && !::AssignProcessToJobObject(handles.job.Get(), handles.process.Get())) {
        handles.job.Reset(); // the child runs alone
    }
    if (::ResumeThread(handles.thread.Get()) == static_cast<DWORD>(-1)) {
        // A child that cannot be let run never would: it counts as not started.
        ::TerminateProcess(handles.process.Get(), kEndedExitCode);
        return run;
    }
    run.launched = true;

    // Returns at once for a program without a message queue; its result does not matter.
    ::WaitForInputIdle(handles.process.Get(), kIdleWaitMilliseconds);

    Feed(handles.inputWrite.Get(), input, buffer.get());
    handles.inputWrite.Reset();

    KeptOutput outputKept(output, core::StreamLimit{control.outputLimit, true},
                          ChildStream::Output);
    KeptOutput errorKept(error, core::StreamLimit{control.errorLimit, false, control.errorMeasure},
                         ChildStream::Error);
    bool ending = false;
    DWORD waitResult;
    do {
        waitResult = ::WaitForSingleObject(handles.process.Get(), kPollMilliseconds);
        DrainAvailable(handles.outputRead.Get(), outputKept, control, buffer.get());
        DrainAvailable(handles.errorRead.Get(), errorKept, control, buffer.get());
        if (!EndsPolling(waitResult) && control.whileWaiting && control.whileWaiting()) {
            run.stopped = true;
        }
        if ((run.stopped || errorKept.limit.overflowed) && !ending) {
            ending = true;
            EndChild(handles);
        }
    } while (!EndsPolling(waitResult));

    // What the child started and left running goes with it.
    if (handles.job) {
        ::TerminateJobObject(handles.job.Get(), kEndedExitCode);
        handles.job.Reset();
    }

    // The system's unsigned code, taken as signed; -1 when the query stores nothing.
    DWORD exitCode = static_cast<DWORD>(-1);
    ::GetExitCodeProcess(handles.process.Get(), &exitCode);
    run.exitCode = static_cast<int>(exitCode);
    run.waitFailed = waitResult == WAIT_FAILED;
    run.errorOverflow = errorKept.limit.overflowed;
    return run;
}

} // namespace win32

ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& input,
                  core::ByteStream& output, core::ByteStream& error,
                  const ChildRunControl& control) {
    return win32::RunChildAs(win32::ChildUnit::Job, commandLine, input, output, error, control);
}

} // namespace vantrel::platform
