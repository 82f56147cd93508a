// A program that writes the arguments it got, as its C runtime splits its command line (the
// rule CommandLineToArgvW follows too), into a file: started as
//   arguments_helper <file> <argument>...
// it writes each <argument> in UTF-8, each ending in NUL, into <file>, which appears whole
// (written beside it and renamed).
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0'); // with the NUL
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2)
        return 2;
    std::string report;
    for (int i = 2; i < count; ++i)
        report += Utf8(arguments[i]);
    const std::wstring file = arguments[1];
    const std::wstring part = file + L".part";
    const HANDLE handle = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    ::WriteFile(handle, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    ::CloseHandle(handle);
    ::LocalFree(arguments);
    return ::MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
