#include "platform/qt/prepared_document_qt.hpp"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <utility>

#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {

PreparedDocument::PreparedDocument(const QTextDocument& like)
    : font_(like.defaultFont()), option_(like.defaultTextOption()), margin_(like.documentMargin()) {
    builder_ = std::thread([this, receiver = QThread::currentThread()] { Build(receiver); });
}

PreparedDocument::~PreparedDocument() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    builder_.join();
    delete document_; // handed over but never taken: only when Finish was not called
}

void PreparedDocument::Add(std::string part) {
    {
        const std::lock_guard lock(mutex_);
        parts_.push_back(std::move(part));
    }
    changed_.notify_all();
}

std::unique_ptr<QTextDocument> PreparedDocument::Finish() {
    std::unique_lock lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return done_; });
    return std::unique_ptr<QTextDocument>(std::exchange(document_, nullptr));
}

void PreparedDocument::Build(QThread* receiver) {
    // Made here, so that it belongs to this thread while it is filled.
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font_);
    document->setDefaultTextOption(option_);
    document->setDocumentMargin(margin_);
    QTextCursor end(document.get());
    for (;;) {
        std::deque<std::string> parts;
        bool finishing = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || finishing_ || !parts_.empty(); });
            if (stopping_)
                return; // the document is deleted in the thread it belongs to
            parts.swap(parts_);
            finishing = finishing_;
        }
        for (const std::string& part : parts) {
            const int firstNewBlock = document->blockCount() - 1;
            end.insertText(ToQt(part));
            // The layout objects of all lines are made when the document is shown; made now,
            // beside the interpreter, that costs nothing at the show.
            for (QTextBlock block = document->findBlockByNumber(firstNewBlock); block.isValid();
                 block = block.next())
                block.layout();
        }
        if (finishing) {
            // Every part came before the finish was asked for.
            end = QTextCursor();
            document->moveToThread(receiver);
            {
                const std::lock_guard lock(mutex_);
                document_ = document.release();
                done_ = true;
            }
            changed_.notify_all();
            return;
        }
    }
}

} // namespace vantrel::platform::qt
