// Start-up to the verdict on screen, as a program of its own that bench/startup_bench.cpp
// times from its start to its end:
//   startup_probe --vantrel SCRIPT      the real program started on SCRIPT; it ends the moment
//                                       the window shows the check's result
//   startup_probe --text-window SCRIPT  the reference: the least a Qt program that shows a
//                                       check's text does. A window with a line of text in a
//                                       label and a text pane is shown; then `perl -wc SCRIPT`
//                                       runs, as the program runs it in its shown window, and
//                                       what it wrote goes into the pane; painted, the end
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Unit1.hpp"
#include "Vantrel.hpp"
#include "spawn_floor.hpp"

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
    if (mode == "--text-window" && argc == 3) {
        const std::string script = argv[2];
        QApplication application(argc, argv);
        QWidget window;
        window.resize(574, 630);
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel("message from perl.exe");
        auto* pane = new QPlainTextEdit;
        pane->setReadOnly(true);
        layout->addWidget(label);
        layout->addWidget(pane);
        window.show();
        QTimer::singleShot(0, [&] {
            const vantrel::bench::Collected run =
                vantrel::bench::SpawnAndCollect({"perl", "-wc", script});
            pane->setPlainText(
                QString::fromLocal8Bit(run.error.Data(), static_cast<qsizetype>(run.error.Size())) +
                QString::fromLocal8Bit(run.output.Data(),
                                       static_cast<qsizetype>(run.output.Size())));
            QCoreApplication::processEvents();
            std::_Exit(run.exitCode == 0 ? 0 : 1);
        });
        return QApplication::exec();
    }
    return 2;
}
