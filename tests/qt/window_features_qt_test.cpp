// A control's hint, form-wide shortcuts, a pane's own context-menu entries and the clipboard on
// the Qt toolkit, run on Qt's offscreen platform, on a small form of the test's own.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/byte_stream.hpp"
#include "core/texts.hpp"
#include "offscreen_environment.hpp"
#include "platform/clipboard.hpp"
#include "platform/forms.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::testing {
namespace {

using platform::qt::WidgetOf;

class FeatureForm : public TForm {
public:
    FeatureForm() : TForm("FeatureForm") {
        Width = 400;
        Height = 300;
        Label = Add<TLabel>("Label");
        Label->SetBounds(8, 8, 100, 14);
        Label->SetText("verdict");
        Label->Hint = "perl -wc \"a b.pl\"\nin /home/a";
        Edit = Add<TEdit>("Edit");
        Edit->SetBounds(8, 30, 200, 21);
        Edit->TabOrder = 0;
        Memo = Add<TMemo>("Memo");
        Memo->SetBounds(8, 60, 380, 200);
        Memo->TabOrder = 1;
        // Before the window exists, as a design adds it.
        AddShortCut({'C', true, true}, [this](TObject* sender) {
            ran.push_back(sender == this ? "Ctrl+Shift+C" : "wrong sender");
        });
    }
    TLabel* Label;
    TEdit* Edit;
    TMemo* Memo;
    std::vector<std::string> ran;
};

class WindowFeaturesQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreenEnvironmentReady);
        Application->DestroyForms();
        Application->Initialize();
        Application->Title = texts::kApplicationTitle;
        Application->CreateForm(form);
        // Every box is recorded and answered as soon as it is up.
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->windowTitle().toStdString() + ": " +
                                box->text().toStdString());
                box->buttons().first()->click();
            }
        });
        boxWatch.start(5);
    }
    void TearDown() override {
        boxWatch.stop();
        Application->DestroyForms();
    }

    // The window shown and active: a window's shortcuts only work in the active window.
    void ShowWindow() {
        QWidget* window = WidgetOf(form);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Opens the pane's context menu as a click of the right button does; `use` gets the menu
    // while it is up, and must close it.
    void OpenPaneMenu(const std::function<void(QMenu&)>& use) {
        auto* pane = static_cast<QAbstractScrollArea*>(WidgetOf(form->Memo));
        bool used = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                poll.stop();
                used = true;
                use(*menu);
            }
        });
        poll.start(5);
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane->viewport(), &event);
        QApplication::processEvents();
        EXPECT_TRUE(used) << "no menu came up";
    }

    static QStringList EntriesOf(const QMenu& menu) {
        QStringList entries;
        for (const QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return entries;
    }

    // Chooses the entry `text` as the keyboard does: the menu closes, then the entry acts.
    static void Choose(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
        menu.close();
    }

    FeatureForm* form = nullptr;
    QTimer boxWatch;
    std::vector<std::string> boxes;
};

// The tool tip is the hint as plain text, line break kept; a hint that Qt would read as markup
// shows as it stands; a changed hint shows after UpdateLook, an empty one shows none.
TEST_F(WindowFeaturesQtTest, HintIsThePlainTextToolTip) {
    QWidget* label = WidgetOf(form->Label);
    EXPECT_EQ(label->toolTip(), QStringLiteral("perl -wc \"a b.pl\"\nin /home/a"));

    form->Label->Hint = "<b>perl</b> -wc \"x.pl\"\n  2 spaces";
    form->Label->UpdateLook();
    QTextDocument shown;
    shown.setHtml(label->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>perl</b> -wc \"x.pl\"\n  2 spaces"))
        << label->toolTip().toStdString();

    form->Edit->Hint = "path";
    form->Edit->UpdateLook();
    EXPECT_EQ(WidgetOf(form->Edit)->toolTip(), QStringLiteral("path"));
    form->Label->Hint.clear();
    form->Label->UpdateLook();
    EXPECT_TRUE(label->toolTip().isEmpty());
}

// A chord typed into a child widget runs the form's handler: one added in the design and one
// added once the window was up. Ctrl+C in the edit box still copies its selection, and runs
// nothing.
TEST_F(WindowFeaturesQtTest, ShortCutsWorkAnywhereInTheWindowAndLeaveCtrlCToTheEditBox) {
    form->AddShortCut({'k', true, false}, [this](TObject*) { form->ran.push_back("Ctrl+K"); });
    ShowWindow();
    form->Edit->SetText("selected text");
    form->Edit->SetFocus();
    QWidget* edit = WidgetOf(form->Edit);
    QWidget* pane = WidgetOf(form->Memo);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier); // no such chord
    EXPECT_EQ(form->ran, (std::vector<std::string>{"Ctrl+Shift+C", "Ctrl+Shift+C", "Ctrl+K"}));

    form->ran.clear();
    QApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("selected text"));
    EXPECT_TRUE(form->ran.empty());
    EXPECT_TRUE(boxes.empty());
}

// F1 to F12, alone, with Shift or with Ctrl, run their handlers from any widget of the window,
// as many times as they are pressed; a function key without a handler runs nothing.
TEST_F(WindowFeaturesQtTest, FunctionKeysWorkAnywhereInTheWindow) {
    form->AddShortCut(FunctionKey(8), [this](TObject*) { form->ran.push_back("F8"); });
    ShowWindow();
    // Added once the window is up.
    form->AddShortCut(FunctionKey(8, true), [this](TObject*) { form->ran.push_back("Shift+F8"); });
    form->AddShortCut({0, true, false, 12}, [this](TObject*) { form->ran.push_back("Ctrl+F12"); });
    for (QWidget* widget : {WidgetOf(form->Edit), WidgetOf(form->Memo)}) {
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, Qt::Key_F8);
        QTest::keyClick(widget, Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(widget, Qt::Key_F8);
        QTest::keyClick(widget, Qt::Key_F12, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_F12);
        QTest::keyClick(widget, Qt::Key_F7);
    }
    const std::vector<std::string> once{"F8", "Shift+F8", "F8", "Ctrl+F12"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(form->ran, twice);
    EXPECT_TRUE(boxes.empty());
}

// The pane's entries follow the standard ones after a separator, in their order; choosing one
// runs its handler with the pane as sender once the menu has gone. A pane without entries
// shows the standard menu alone.
TEST_F(WindowFeaturesQtTest, PaneMenuHoldsTheEntriesAfterTheStandardOnes) {
    ShowWindow();
    form->Memo->SetText("result text");
    QStringList plain;
    OpenPaneMenu([&](QMenu& menu) {
        plain = EntriesOf(menu);
        menu.close();
    });
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NE(plain.last(), QStringLiteral("-"));

    std::vector<std::string> chosen;
    bool menuUpDuringHandler = true;
    form->Memo->AddMenuItem("Copy co&mmand line", [&](TObject* sender) {
        chosen.push_back(sender == form->Memo ? "command line" : "wrong sender");
        menuUpDuringHandler = QApplication::activePopupWidget() != nullptr;
    });
    form->Memo->AddMenuItem("Second", [&](TObject*) { chosen.push_back("second"); });
    QStringList withEntries;
    OpenPaneMenu([&](QMenu& menu) {
        withEntries = EntriesOf(menu);
        Choose(menu, QStringLiteral("Copy co&mmand line"));
    });
    const QStringList expected =
        plain + QStringList{QStringLiteral("-"), QStringLiteral("Copy co&mmand line"),
                            QStringLiteral("Second")};
    EXPECT_EQ(withEntries, expected);
    EXPECT_EQ(chosen, std::vector<std::string>{"command line"});
    EXPECT_FALSE(menuUpDuringHandler);
}

// An exception from a shortcut's or an entry's handler shows the "Vantrel" box.
TEST_F(WindowFeaturesQtTest, AnExceptionFromAShortCutOrAnEntryShowsTheErrorBox) {
    const auto fail = [](TObject*) { throw std::runtime_error("cannot copy"); };
    form->AddShortCut({'J', true, true}, fail);
    form->Memo->AddMenuItem("Fail", fail);
    ShowWindow();
    form->Edit->SetFocus();
    QTest::keyClick(WidgetOf(form->Edit), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    OpenPaneMenu([&](QMenu& menu) { Choose(menu, QStringLiteral("Fail")); });
    EXPECT_EQ(boxes, (std::vector<std::string>{"Vantrel: cannot copy.", "Vantrel: cannot copy."}));
}

// Ctrl+A and Ctrl+C in the pane copy the interpreter's text: line breaks as "\n" (a CR LF and a
// lone CR are shown as one, and copy as one), a zero byte as the sign the pane shows, a byte
// that is not UTF-8 as U+FFFD, a no-break space as it stands.
TEST_F(WindowFeaturesQtTest, ThePaneCopiesTheInterpretersText) {
    ShowWindow();
    core::ByteStream bytes;
    static constexpr char kOutput[] = "a\xFF b\r\nc\0d\re\xC2\xA0"
                                      "f\n";
    const std::string output(kOutput, sizeof kOutput - 1);
    bytes.WriteBuffer(output.data(), output.size());
    bytes.SetPosition(0);
    form->Memo->Lines.LoadFromStream(bytes);
    QWidget* pane = WidgetOf(form->Memo);
    pane->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("a\xEF\xBF\xBD b\nc\xE2\x90\x80"
                                                                   "d\ne\xC2\xA0"
                                                                   "f\n"));
}

// The text reaches the clipboard as it stands, line breaks and all.
TEST_F(WindowFeaturesQtTest, CopiedTextIsOnTheClipboard) {
    platform::CopyTextToClipboard("perl -wc \"/home/a/b c.pl\"\nエラー");
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("perl -wc \"/home/a/b c.pl\"\nエラー"));
}

} // namespace
} // namespace vantrel::testing
