#include "fake_process.hpp"

#include "core/exceptions.hpp"
#include "platform/process.hpp"

namespace vantrel::testing {

FakeChild& Fake() {
    static FakeChild fake;
    return fake;
}

} // namespace vantrel::testing

namespace vantrel::platform {

ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& /*input*/,
                  core::ByteStream& output, core::ByteStream& error) {
    auto& fake = testing::Fake();
    fake.commandLines.push_back(commandLine);
    if (!fake.launched)
        return {};
    if (!fake.outOfMemoryMessage.empty())
        throw EOutOfMemory(fake.outOfMemoryMessage);
    output.WriteBuffer(fake.standardOutput.data(), fake.standardOutput.size());
    error.WriteBuffer(fake.standardError.data(), fake.standardError.size());
    return {true, fake.exitCode, fake.waitFailed};
}

} // namespace vantrel::platform
