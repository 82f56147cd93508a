// The file watch on Windows with real files, the thread's messages pumped while the notices
// come.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

#include "file_watch_contract.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

std::wstring Wide(const std::string& path) {
    return platform::win32::WideFromUtf8(path);
}

// Empties the thread's queue without blocking. MsgWaitForMultipleObjects wakes only for input
// newer than the last look at the queue, so a message left behind could sit unhandled through the
// next wait.
void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// The system's side of the shared contract cases: stateless, all static, passed to the typed suite
// as its type parameter.
struct Win32System {
    // How long a notice that must not come is waited for.
    static constexpr std::chrono::milliseconds kQuietSpell = 800ms;
    static constexpr std::chrono::milliseconds kShortSpell = 400ms;

    static void RunEventsFor(std::chrono::milliseconds span) {
        const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(span.count());
        // A message ends the wait early, so the time left is worked out anew: with a span of 400
        // ms and a message at 150, the next wait is about 250. The loop condition keeps end - now
        // above zero.
        for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now),
                                        QS_ALLINPUT);
            PumpMessages();
        }
        // Handles what arrived as the time ran out, and makes a zero span still pump once.
        PumpMessages();
    }
    static void WriteInPlace(const std::string& path, std::initializer_list<std::string> parts) {
        // TRUNCATE_EXISTING needs the file to be there already; FILE_SHARE_READ lets others read
        // it between the parts.
        const HANDLE file =
            ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        bool first = true;
        for (const std::string& part : parts) {
            if (!first)
                ::Sleep(40);
            first = false;
            DWORD written = 0;
            ::WriteFile(file, part.data(), static_cast<DWORD>(part.size()), &written, nullptr);
            ::FlushFileBuffers(file);
        }
        ::CloseHandle(file);
    }
    static void Rename(const std::string& from, const std::string& to) {
        ASSERT_TRUE(::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING));
    }
    static void Remove(const std::string& path) { ::DeleteFileW(Wide(path).c_str()); }
    static std::string MissingFolderPath(const ScratchFolder& folder) {
        return folder.File("no\\such\\x.pl");
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileWatchContract, Win32System);

} // namespace vantrel::testing
