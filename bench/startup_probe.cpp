// Start-up to the verdict on screen, as a program of its own that bench/startup_bench.cpp
// times from its start to its end:
//   startup_probe --vantrel SCRIPT   the real program started on SCRIPT; it ends the moment the
//                                    window shows the check's result
//   startup_probe --empty-window     an empty Qt window shown and painted, then the end
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Unit1.hpp"
#include "Vantrel.hpp"

namespace {

// Looks every millisecond; once the result pane holds the finished check's text, lets it
// paint and ends the process at once (no close path, no settings written).
void EndOnceTheVerdictShows() {
    QTimer::singleShot(1, [] {
        if (Form1 != nullptr && !Form1->Checking() && !Form1->Memo3->Text().empty()) {
            QCoreApplication::processEvents();
            std::_Exit(0);
        }
        EndOnceTheVerdictShows();
    });
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--vantrel" && argc == 3) {
        // The program makes its application object itself; the probe starts looking then.
        qAddPreRoutine(EndOnceTheVerdictShows);
        return RunVantrel({argv[0], argv[2]});
    }
    if (mode == "--empty-window") {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(574, 630);
        window.show();
        QTimer::singleShot(0, [] {
            QCoreApplication::processEvents();
            std::_Exit(0);
        });
        return QApplication::exec();
    }
    return 2;
}
