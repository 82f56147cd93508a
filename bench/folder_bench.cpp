// A folder check in the real Qt window (offscreen) against checking the same files with
// `xargs -0 -P<processors> -n1 perl -c` (each under a shell), in interleaved rounds compared by the
// median of the per-round ratios; the window thread's longest stall while the list fills; the peak
// memory. The folder is a copy of perl's own library (Debian's perl-modules), made here.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FolderCheck.hpp"
#include "Unit1.hpp"
#include "core/check_pool.hpp"
#include "core/folder_files.hpp"
#include "longest_stall.hpp"
#include "options.hpp"
#include "platform/project_files.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "process_memory.hpp"
#include "report.hpp"

namespace {

using namespace vantrel;
namespace fs = std::filesystem;

// The library folder of this system's perl: its privlib.
fs::path PerlLibrary() {
    std::FILE* pipe = ::popen("perl -MConfig -e 'print $Config{privlibexp}'", "r");
    if (pipe == nullptr)
        throw std::runtime_error("perl cannot be asked where its library is");
    char buffer[4096];
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe);
    ::pclose(pipe);
    if (read == 0)
        throw std::runtime_error("perl did not say where its library is");
    return fs::path(std::string(buffer, read));
}

// The files the window checks, as a list of NUL-ended paths for xargs -0.
fs::path FileList(const fs::path& folder, const fs::path& listPath, std::size_t& count) {
    const core::FolderFiles files = core::ListFolderFiles(platform::ProjectFileSystem(),
                                                          folder.string(), core::kPosixPathStyle);
    std::ofstream list(listPath, std::ios::binary);
    for (const std::string& file : files.files)
        list << (folder / file).string() << '\0';
    count = files.files.size();
    return listPath;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const bench::Options options(argc, argv);
        const std::size_t rounds = options.Size("rounds", 3);
        const fs::path scratch = fs::temp_directory_path() / "vantrel-folder-bench";
        fs::remove_all(scratch);
        const fs::path folder = scratch / "perl-library";
        fs::create_directories(scratch);
        fs::copy(PerlLibrary(), folder, fs::copy_options::recursive);
        std::size_t fileCount = 0;
        const fs::path list = FileList(folder, scratch / "files.list", fileCount);
        const unsigned processors = core::ProcessorCount();
        // xargs stops at the first command that exits with 255, which is how perl -c ends
        // on a file that does not compile: each perl runs under a shell that carries on.
        const std::string reference = "xargs -0 -P" + std::to_string(processors) +
                                      " -n1 sh -c 'perl -c \"$0\" || true' < '" + list.string() +
                                      "' > /dev/null 2>&1";

        Application->Initialize();
        TForm1 form;
        form.CreatePeers();
        Form1 = &form;
        platform::qt::WidgetOf(&form)->show();
        form.ComboBox1->SetText("-c");
        form.RecheckOnSaveBox->Checked = false;
        form.Edit2->SetText(folder.string());

        bench::Samples window, xargs;
        double stall = 0;
        long long peak = 0;
        bench::RunRounds(1, rounds,
                         {
                             [&](bool measure) {
                                 bench::ResetPeak();
                                 double roundStall = 0;
                                 const double seconds = bench::TimeSeconds([&] {
                                     roundStall = bench::LongestStall([&] {
                                         form.Button1->Click();
                                         Application->ProcessMessages();
                                     });
                                 });
                                 const TFolderCheck* check = form.FolderCheck();
                                 if (check == nullptr || check->Report().Size() != fileCount)
                                     throw std::runtime_error("the window listed another folder");
                                 if (measure) {
                                     window.Add(seconds);
                                     stall = std::max(stall, roundStall);
                                     peak = std::max(peak, bench::StatusBytes("VmHWM"));
                                 }
                             },
                             [&](bool measure) {
                                 const double seconds = bench::TimeSeconds(
                                     [&] { (void)std::system(reference.c_str()); });
                                 if (measure)
                                     xargs.Add(seconds);
                             },
                         });
        const std::string files = std::to_string(fileCount) + " files";
        bench::PrintRow({"Qt window: folder of " + files + " vs xargs -P",
                         bench::Milliseconds(window.Median()), bench::Milliseconds(xargs.Median()),
                         bench::PairedRatio(window, xargs), 1.1, true});
        bench::PrintRow({"Qt window: longest stall, folder check, ms", bench::Milliseconds(stall),
                         "50 ms", stall * 1e3, 50, true});
        bench::PrintRow({"Qt window: peak memory, folder check, MiB",
                         bench::Mebibytes(static_cast<double>(peak)), "400 MiB",
                         static_cast<double>(peak) / (1 << 20), 400, true});
        bench::PrintDetail("Qt window folder of " + files, window);
        bench::PrintDetail("xargs -P" + std::to_string(processors) + " perl -c, " + files, xargs);
        Form1 = nullptr;
        fs::remove_all(scratch);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "folder benchmark failed: %s\n", error.what());
        return 1;
    }
}
