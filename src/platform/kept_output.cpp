#include "platform/kept_output.hpp"

namespace vantrel::platform {

void KeptOutput::Keep(const ChildRunControl& control, std::string_view bytes) {
    const bool inStream = control.WritesStreams();
    const std::size_t kept = limit.Keep(inStream ? stream.Size() : told, bytes);
    if (kept == 0)
        return;
    if (inStream)
        stream.WriteBuffer(bytes.data(), kept);
    if (control.whenKept) {
        told += kept;
        control.whenKept(which, bytes.substr(0, kept));
    }
}

} // namespace vantrel::platform
