// A pane's next document, built on a thread of its own while the text still comes in parts.
//
// Putting a long text into a document costs some microseconds a line (its blocks, and the layout
// object of each line); for a check that writes hundreds of thousands of lines that is seconds
// the window's thread would otherwise spend beside the interpreter. The document is made, filled
// and given its layout on the builder's thread, and belongs to the window's thread again, with
// no parent, once Finish hands it over. Nothing else touches it meanwhile: the window's thread
// only hands over copies of the parts.
#pragma once

#include <QFont>
#include <QTextOption>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QTextDocument;
class QThread;

namespace vantrel::platform::qt {

class PreparedDocument {
public:
    // The new document takes the font, text options and margin of `like`.
    explicit PreparedDocument(const QTextDocument& like);
    // Stops the builder; a document not handed over is deleted.
    ~PreparedDocument();
    PreparedDocument(const PreparedDocument&) = delete;
    PreparedDocument& operator=(const PreparedDocument&) = delete;

    // Appends `part` (the program's text) to the document; returns at once.
    void Add(std::string part);
    // Waits until every part is in, and hands the document over: it belongs to the calling
    // thread and has no parent. Called once.
    std::unique_ptr<QTextDocument> Finish();

private:
    void Build(QThread* receiver);

    QFont font_;
    QTextOption option_;
    double margin_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> parts_;     // waiting for the builder
    bool finishing_ = false;            // no more parts come: hand the document over
    bool stopping_ = false;             // the document is not wanted
    QTextDocument* document_ = nullptr; // set by the builder when it hands the document over
    bool done_ = false;

    std::thread builder_;
};

} // namespace vantrel::platform::qt
