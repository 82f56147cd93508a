// The folder dialog on the Qt toolkit, run on Qt's offscreen platform and answered as soon as
// it is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>

#include "offscreen_environment.hpp"
#include "platform/forms.hpp"

namespace vantrel::testing {
namespace {

// Answers the next folder dialog from inside its own event loop.
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(QFileDialog&)> answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                timer_.stop();
                answer(*dialog);
            }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

class FolderDialogQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreenEnvironmentReady);
        Application->Initialize();
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("前回/下")));
    }
    std::string InScratch(const std::string& name) const {
        return scratch.path().toStdString() + "/" + name;
    }
    static QString Shown(const QFileDialog& dialog) { return dialog.directory().absolutePath(); }

    QTemporaryDir scratch;
    TFolderDialog dialog;
};

// The dialog shows folders only and starts in the last choice, or in the nearest folder above
// it that is still there; what is confirmed comes back as an absolute path.
TEST_F(FolderDialogQtTest, StartsAtTheLastChoiceAndGivesTheChosenFolder) {
    struct Case {
        const char* what;
        std::string last;
        std::string startsIn;
        std::string chooses; // relative to where it starts; empty: the folder shown
        std::string chosen;
    };
    const Case cases[] = {
        {"the last choice, confirmed again", InScratch("前回"), InScratch("前回"), "",
         InScratch("前回")},
        {"a folder inside it", InScratch("前回"), InScratch("前回"), "下", InScratch("前回/下")},
        {"the last choice is gone", InScratch("前回/消えた/もっと"), InScratch("前回"), "",
         InScratch("前回")},
    };
    for (const Case& c : cases) {
        dialog.FolderName = c.last;
        QString startsIn;
        bool foldersOnly = false;
        bool boxCounted = false;
        const DialogAnswer answer([&](QFileDialog& shown) {
            startsIn = Shown(shown);
            foldersOnly = shown.fileMode() == QFileDialog::Directory &&
                          shown.testOption(QFileDialog::ShowDirsOnly);
            boxCounted = Application->BoxShown();
            if (!c.chooses.empty())
                shown.selectFile(QString::fromStdString(c.chooses));
            static_cast<QDialog&>(shown).accept();
        });
        ASSERT_TRUE(dialog.Execute(nullptr)) << c.what;
        EXPECT_EQ(startsIn.toStdString(), c.startsIn) << c.what;
        EXPECT_TRUE(foldersOnly) << c.what;
        EXPECT_TRUE(boxCounted) << c.what;
        EXPECT_EQ(dialog.FolderName, c.chosen) << c.what;
        EXPECT_FALSE(Application->BoxShown()) << c.what;
    }
}

TEST_F(FolderDialogQtTest, CancelLeavesTheLastChoiceAsItWas) {
    dialog.FolderName = InScratch("前回");
    const DialogAnswer answer([](QFileDialog& shown) {
        shown.setDirectory(shown.directory().absoluteFilePath(QStringLiteral("下")));
        static_cast<QDialog&>(shown).reject();
    });
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FolderName, InScratch("前回"));
}

} // namespace
} // namespace vantrel::testing
