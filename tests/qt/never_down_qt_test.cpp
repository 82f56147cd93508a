// The Qt window against scripts that flood: real interpreters writing more than the result
// pane holds, started by a click and by a save of the watched file through Qt's file watcher.
// Nothing takes the window down, and a save's check shows no box.
#include "scratch_home.hpp"
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "Unit1.hpp"
#include "core/texts.hpp"
#include "offscreen_environment.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::testing {
namespace {

using platform::qt::WidgetOf;

// A megabyte of room for messages: a flood past it takes the interpreter a moment.
constexpr std::size_t kCapacity = std::size_t{1} << 20;

class NeverDownQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreenEnvironmentReady);
        Application->DestroyForms();
        Application->Initialize();
        Application->Title = texts::kApplicationTitle;
        home.emplace("vantrel-qt-flood-test");
        Application->CreateForm(Form1);
        form = Form1;
        form->Memo3->Capacity = kCapacity;
        script = (home->Root() / "flood.pl").string();
        // Every modal box is counted and answered as soon as it is up.
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxTexts.push_back(box->text().toStdString());
                box->buttons().first()->click();
            }
        });
        boxWatch.start(5);
    }
    void TearDown() override {
        boxWatch.stop();
        Application->DestroyForms();
        Form1 = nullptr;
        home.reset();
    }

    // A script whose BEGIN block writes `expression` to standard error.
    void WriteScript(const std::string& expression) const {
        std::ofstream(script, std::ios::binary | std::ios::trunc)
            << "BEGIN { print STDERR " << expression << " }\n1;\n";
    }
    void Click() {
        static_cast<QPushButton*>(WidgetOf(form->Button1))->click();
        QApplication::processEvents();
    }
    // Waits for the summary to read `text`; a broken run gives up after a while.
    bool SummaryBecomes(const std::string& text) {
        return QTest::qWaitFor([&] { return form->StatusLabel->Text() == text; }, 60000);
    }

    std::optional<ScratchHome> home;
    TForm1* form = nullptr;
    std::string script;
    QTimer boxWatch;
    std::vector<std::string> boxTexts;
};

TEST_F(NeverDownQtTest, AFloodStartedByAClickOrASaveIsRefusedAndTheWindowGoesOn) {
    WriteScript("\"ok\\n\"");
    form->Edit2->SetText(script);
    Click();
    ASSERT_EQ(form->Memo3->Text(), "ok\n" + script + " syntax OK\n");
    ASSERT_EQ(form->WatchedPath(), script);

    // Two megabytes of letters, then a megabyte of zero bytes (three of the pane's bytes
    // each), each saved over the watched file: no box, the summary says what happened.
    for (const char* flood : {"\"z\" x (2 << 20)", "\"\\0\" x (1 << 20)"}) {
        SCOPED_TRACE(flood);
        form->StatusLabel->SetText("");
        WriteScript(flood);
        EXPECT_TRUE(SummaryBecomes(texts::kSummaryTooMuchOutput));
        EXPECT_TRUE(boxTexts.empty());
        EXPECT_EQ(form->Memo3->Text(), "ok\n" + script + " syntax OK\n");
    }

    // The same from a click: the pane's own error, in the Vantrel box.
    Click();
    EXPECT_TRUE(SummaryBecomes(texts::kSummaryTooMuchOutput));
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(boxTexts[0], std::string(texts::kPaneTooLarge) + ".");

    // And the window checks on as before.
    WriteScript("\"fine\\n\"");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->Memo3->Text().rfind("fine\n", 0) == 0; }, 60000));
    EXPECT_FALSE(form->Checking());
}

// A script whose first check floods is watched all the same: saved again, while the box is up
// or after it, it is checked again.
TEST_F(NeverDownQtTest, AScriptWhoseFirstCheckFloodsIsCheckedAgainWhenSaved) {
    WriteScript("\"z\" x (2 << 20)");
    form->Edit2->SetText(script);
    Click();
    EXPECT_TRUE(SummaryBecomes(texts::kSummaryTooMuchOutput));
    EXPECT_EQ(form->WatchedPath(), script);
    WriteScript("\"fine\\n\"");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->Memo3->Text().rfind("fine\n", 0) == 0; }, 60000));
}

} // namespace
} // namespace vantrel::testing
