#include "fake_process.hpp"

#include "core/exceptions.hpp"
#include "core/stream_limit.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace vantrel::testing {

FakeChild& Fake() {
    static FakeChild fake;
    return fake;
}

} // namespace vantrel::testing

namespace vantrel::platform {

ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& /*input*/,
                  core::ByteStream& output, core::ByteStream& error,
                  const ChildRunControl& control) {
    auto& fake = testing::Fake();
    static std::mutex lock;
    std::unique_lock held(lock);
    // The window asks the interpreter where its library is, to find its catalogue of
    // messages: here there is no such interpreter, so messages go by the verdict unless a
    // test gives the window a catalogue of its own. The question is not one of the checks.
    if (commandLine.arguments.size() > 1 && commandLine.arguments[1] == "-MConfig")
        return {};
    fake.commandLines.push_back(commandLine);
    fake.lastControl = control;
    if (!fake.launched)
        return {};
    if (!fake.outOfMemoryMessage.empty())
        throw EOutOfMemory(fake.outOfMemoryMessage);
    ChildRun run{true, fake.exitCode, fake.waitFailed};
    const std::string standardError = fake.standardErrorOf
                                          ? fake.standardErrorOf(commandLine.arguments.back())
                                          : fake.standardError;
    const int waitRounds = fake.waitRounds;
    const bool byteByByte = fake.errorByteByByte;
    // Kept bytes go to their stream, and the caller is told, as the runner tells it.
    const auto keep = [&control](core::ByteStream& stream, ChildStream which, const char* bytes,
                                 std::size_t count) {
        if (control.WritesStreams())
            stream.WriteBuffer(bytes, count);
        if (count > 0 && control.whenKept)
            control.whenKept(which, std::string_view(bytes, count));
    };
    // A child that runs for `waitRounds` waits, or until it is asked to stop.
    std::size_t errorWritten = 0;
    held.unlock();
    for (int round = 0; round < waitRounds; ++round) {
        if (byteByByte && errorWritten < standardError.size())
            keep(error, ChildStream::Error, standardError.data() + errorWritten++, 1);
        if (control.whileWaiting && control.whileWaiting()) {
            run.stopped = true;
            break;
        }
    }
    held.lock();
    const std::size_t kept = control.outputLimit != 0
                                 ? std::min(fake.standardOutput.size(), control.outputLimit)
                                 : fake.standardOutput.size();
    keep(output, ChildStream::Output, fake.standardOutput.data(), kept);
    // Standard error against its limit, measured as the runner measures it.
    core::StreamLimit errorLimit(control.errorLimit, false, control.errorMeasure);
    if (errorLimit.Keep(0, std::string_view(standardError)) < standardError.size()) {
        run.errorOverflow = true;
        return run;
    }
    keep(error, ChildStream::Error, standardError.data() + errorWritten,
         standardError.size() - errorWritten);
    return run;
}

} // namespace vantrel::platform
