// The main window on the Qt toolkit, run on Qt's offscreen platform: layout, focus order,
// texts, clicks, the close path, the message loop and the boxes.
#include "scratch_home.hpp"
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "Unit1.hpp"
#include "core/exceptions.hpp"
#include "core/texts.hpp"
#include "offscreen_environment.hpp"
#include "platform/qt/pane_view_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "platform/stream_memory.hpp"
#include "platform/toolkit.hpp"

namespace vantrel::testing {
namespace {

using platform::qt::PaneView;
using platform::qt::WidgetOf;

PaneView* PaneOf(TMemo* memo) {
    return static_cast<PaneView*>(WidgetOf(memo));
}

// Answers the next modal box as soon as it is up, from inside the box's own event loop.
class BoxAnswer {
public:
    explicit BoxAnswer(std::function<void(QWidget*)> answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                timer_.stop();
                answer(box);
            }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// A key as the keyboard delivers it, with the text it types.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QString text;
    if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QStringLiteral("\x1b");
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void Settle() {
    QApplication::processEvents();
}

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreenEnvironmentReady);
        Application->DestroyForms();
        Application->Initialize();
        Application->Title = texts::kApplicationTitle;
        home.emplace("vantrel-qt-test");
        Application->CreateForm(Form1);
        form = Form1;
    }
    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
        home.reset();
    }

    // The settings file and the shortcuts of the window go here, not to the user's.
    std::optional<vantrel::testing::ScratchHome> home;

    QWidget* Window() const { return WidgetOf(form); }
    void ShowWindow() {
        Window()->show();
        Window()->activateWindow();
        Settle();
    }
    // The control whose widget (or a part of it, such as a drop-down box's edit field) has the
    // keyboard focus.
    TControl* FocusedControl() const {
        QWidget* focused = QApplication::focusWidget();
        for (TControl* control :
             {static_cast<TControl*>(form->Edit2), static_cast<TControl*>(form->ComboBox1),
              static_cast<TControl*>(form->Button4), static_cast<TControl*>(form->Button1),
              static_cast<TControl*>(form->Button3), static_cast<TControl*>(form->RecheckOnSaveBox),
              static_cast<TControl*>(form->Button5), static_cast<TControl*>(form->FileList),
              static_cast<TControl*>(form->Memo3), static_cast<TControl*>(form->Memo2)}) {
            QWidget* widget = WidgetOf(control);
            if (focused != nullptr && (focused == widget || widget->isAncestorOf(focused)))
                return control;
        }
        return nullptr;
    }

    TForm1* form = nullptr;
};

TEST_F(QtWindowTest, DesignedLayoutAndResizingMoveOnlyThePane) {
    ShowWindow();
    EXPECT_EQ(Window()->windowTitle(), "Vantrel");
    EXPECT_EQ(Window()->size(), QSize(form->ClientWidth, form->ClientHeight));
    const auto designed = [](const TControl* control) {
        return QRect(control->Left, control->Top, control->Width, control->Height);
    };
    const std::vector<TControl*> aligned = {form->Panel1, form->Panel2, form->Panel3, form->Memo3};
    const std::vector<TControl*> placedOnTheBands = {form->Edit2,   form->ComboBox1, form->Button4,
                                                     form->Button1, form->Button3,   form->Image10};
    for (const std::vector<TControl*>* controls : {&aligned, &placedOnTheBands})
        for (TControl* control : *controls)
            EXPECT_EQ(WidgetOf(control)->geometry(), designed(control)) << control->Name();

    // Resized, the bands keep their height and take the width inside the outer panel's edge;
    // the pane takes the height between them; what sits on the bands stays where it was.
    const QSize client(700, 400);
    Window()->resize(client);
    Settle();
    const QRect inside = static_cast<QFrame*>(WidgetOf(form->Panel1))->contentsRect();
    const int top = form->Panel2->Height;
    const int bottom = form->Panel3->Height;
    const QRect resized[] = {
        {QPoint(0, 0), client},
        {inside.left(), inside.top(), inside.width(), top},
        {inside.left(), inside.bottom() + 1 - bottom, inside.width(), bottom},
        {inside.left(), inside.top() + top, inside.width(), inside.height() - top - bottom},
    };
    EXPECT_EQ(inside.size(), client - 2 * QSize(form->Panel2->Left, form->Panel2->Top));
    for (std::size_t i = 0; i < aligned.size(); ++i)
        EXPECT_EQ(WidgetOf(aligned[i])->geometry(), resized[i]) << aligned[i]->Name();
    for (TControl* control : placedOnTheBands)
        EXPECT_EQ(WidgetOf(control)->geometry(), designed(control)) << control->Name();

    // Lower than the two bands: the pane has no height left.
    Window()->resize(300, top + bottom - 30);
    Settle();
    EXPECT_EQ(WidgetOf(form->Memo3)->height(), 0);
    EXPECT_EQ(WidgetOf(form->Panel2)->height(), top);
    EXPECT_EQ(WidgetOf(form->Panel3)->height(), bottom);

    EXPECT_FALSE(WidgetOf(form->Memo2)->isVisible());
    EXPECT_TRUE(WidgetOf(form->Memo3)->isVisible());
}

TEST_F(QtWindowTest, LabelsStartAtTheirDesignedCornerAndFitTheirCaption) {
    ShowWindow();
    for (TLabel* label : {form->Label1, form->Label2, form->Label3}) {
        const auto* widget = static_cast<QLabel*>(WidgetOf(label));
        EXPECT_EQ(widget->pos(), QPoint(label->Left, label->Top)) << label->Name();
        EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance(widget->text()));
        EXPECT_EQ(widget->text().toStdString(), label->Text());
    }
}

TEST_F(QtWindowTest, TabVisitsTheEightControlsInDesignedOrderAndSkipsTheHiddenOnes) {
    ShowWindow();
    form->Edit2->SetFocus();
    Settle();
    ASSERT_EQ(FocusedControl(), form->Edit2);

    const std::vector<TControl*> forward = {
        form->ComboBox1,        form->Button4, form->Button1, form->Button3,
        form->RecheckOnSaveBox, form->Button5, form->Memo3,   form->Edit2};
    for (TControl* expected : forward) {
        PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(FocusedControl(), expected) << "expected " << expected->Name();
    }
    PressKey(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(), form->Memo3);
    // Tab inside the pane moves on instead of typing a tab character.
    EXPECT_EQ(form->Memo3->Text().find('\t'), std::string::npos);

    for (TControl* decoration :
         std::initializer_list<TControl*>{form->Panel1, form->Panel2, form->Label1, form->Image10})
        EXPECT_EQ(WidgetOf(decoration)->focusPolicy(), Qt::NoFocus) << decoration->Name();
}

TEST_F(QtWindowTest, TextsReachTheWidgetsAndComeBackUnchanged) {
    struct TextCase {
        TControl* control;
        std::string text;
    };
    const TextCase cases[] = {
        {form->Edit2, "/srv/日本語 の/スクリプト.pl"},
        {form->Edit2, ""},
        {form->ComboBox1, "-w -Mstrict -c"},
        {form->ComboBox1, ""},
        {form->Memo3, "一行目\n\n三行目 with\u00a0no-break space\n"},
        {form->Memo3, ""},
        {form->Button1, "&Check"},
        {form, "Vantrel"},
    };
    for (const TextCase& c : cases) {
        c.control->SetText(c.text);
        EXPECT_EQ(c.control->Text(), c.text) << c.control->Name();
    }

    form->Edit2->SetText("パス");
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(form->Edit2))->text(), "パス");
    form->Memo3->SetText("a\nb");
    EXPECT_EQ(PaneOf(form->Memo3)->Document().LineCount(), 2u);
}

// What the pane shows and keeps of outputs of any size: one line of megabytes, a huge number
// of lines, zero bytes and bytes that are not UTF-8. The text is kept whole, and what is drawn
// at the far end of it is the end of the text.
TEST_F(QtWindowTest, ThePaneShowsAndKeepsAnyOutputUpToItsCapacity) {
    ShowWindow();
    PaneView* pane = PaneOf(form->Memo3);
    std::string manyLines;
    for (int line = 0; line < 300000; ++line)
        manyLines += "warning " + std::to_string(line) + " at x.pl line 1.\n";
    const struct {
        const char* what;
        std::string output;
        std::string text;     // the pane's text
        std::string lastLine; // its last line with characters
    } cases[] = {
        {"a line of 5 MiB", std::string(5 << 20, 'z') + "y\n", std::string(5 << 20, 'z') + "y\n",
         std::string(5 << 20, 'z') + "y"},
        {"300,000 lines", manyLines, manyLines, "warning 299999 at x.pl line 1."},
        {"zero bytes", std::string("a\0b\0\r\n", 6),
         "a\xE2\x90\x80"
         "b\xE2\x90\x80\n",
         "a\xE2\x90\x80"
         "b\xE2\x90\x80"},
        {"bytes that are not UTF-8", "\xff\xfe at \xe6\x97.pl\r", "\xff\xfe at \xe6\x97.pl\n",
         "\xff\xfe at \xe6\x97.pl"},
    };
    for (const auto& c : cases) {
        core::ByteStream stream(platform::StreamMemory());
        stream.WriteBuffer(c.output.data(), c.output.size());
        stream.SetPosition(0);
        form->Memo3->Lines.LoadFromStream(stream);
        Settle();
        EXPECT_EQ(form->Memo3->Text(), c.text) << c.what;
        // To the end, as Ctrl+End takes the user: the last characters drawn are the text's.
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(pane, Qt::Key_Up);
        QTest::keyClick(pane, Qt::Key_End);
        Settle();
        const core::PanePlace caret = pane->Document().Caret();
        EXPECT_EQ(pane->Document().Line(caret.line), c.lastLine) << c.what;
        std::vector<char32_t> drawn;
        pane->Document().ForEachCharacter(
            caret.line, pane->FirstVisibleCell(), pane->Document().CellOf(caret),
            [&](const core::PaneCharacter& character) { drawn.push_back(character.shown); });
        ASSERT_FALSE(drawn.empty()) << c.what << ": the line's end is in view";
        const QPoint end = pane->PointOf(caret);
        EXPECT_GT(end.x(), 0) << c.what;
        EXPECT_LT(end.x(), pane->viewport()->width()) << c.what;
        EXPECT_EQ(pane->PlaceAt(end + QPoint(1, 2)), caret) << c.what;
    }
    // A notice after a long text goes on a line of its own, and the text before it stays.
    form->Memo3->Lines.Add("notice");
    EXPECT_EQ(form->Memo3->Text(), "\xff\xfe at \xe6\x97.pl\nnotice\n");
    EXPECT_EQ(pane->Document().LineCount(), 3u);
}

// After a check the pane's error and warning lines show in colour (only those on screen are
// coloured), the verdict shows in its colour, and the check box keeps the program's state.
TEST_F(QtWindowTest, LineColoursSummaryColourAndTheCheckBoxReachTheWidgets) {
    ShowWindow();
    PaneView* pane = PaneOf(form->Memo3);
    std::string text;
    for (int line = 0; line < 2000; ++line)
        text += "line " + std::to_string(line) + "\n";
    form->Memo3->SetText(text);
    std::vector<TTextColour> colours(2000, TTextColour::Amber);
    colours[0] = TTextColour::Red;
    colours[1] = TTextColour::Default;
    form->Memo3->SetLineColours(colours);
    Settle();
    const QColor red = QColor::fromRgb(TextColourRgb(TTextColour::Red));
    const QColor amber = QColor::fromRgb(TextColourRgb(TTextColour::Amber));
    EXPECT_EQ(pane->ColourOfLine(0), red);
    EXPECT_EQ(pane->ColourOfLine(1), pane->palette().color(QPalette::Text));
    EXPECT_EQ(pane->ColourOfLine(2), amber);
    EXPECT_EQ(form->Memo3->Text(), text);
    // What is drawn: the colours of the first lines on screen, read off the pane's picture as
    // the hue of the darkest pixel of each line's start (smoothed edges keep the hue).
    const auto drawnColours = [pane](std::size_t lines) {
        const QImage picture = pane->viewport()->grab().toImage();
        std::vector<QColor> colours;
        for (std::size_t line = pane->FirstVisibleLine(); line < pane->FirstVisibleLine() + lines;
             ++line) {
            const QPoint top = pane->PointOf({line, 0});
            QColor darkest(Qt::white);
            for (int y = top.y(); y < top.y() + pane->fontMetrics().height(); ++y)
                for (int x = top.x() + 2; x < top.x() + 40; ++x) // past the caret
                    if (picture.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = picture.pixelColor(x, y);
            const int hue = darkest.hslHue();
            colours.push_back(hue < 0 || darkest.hslSaturation() < 40 ? QColor(Qt::black)
                              : hue > 300 || hue < 10
                                  ? QColor::fromRgb(TextColourRgb(TTextColour::Red))
                                  : QColor::fromRgb(TextColourRgb(TTextColour::Amber)));
        }
        return colours;
    };
    EXPECT_EQ(drawnColours(3), (std::vector<QColor>{red, QColor(Qt::black), amber}));
    // Scrolled by the bar, the wheel and the keyboard, the lines on screen keep their colours.
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    Settle();
    EXPECT_GT(pane->FirstVisibleLine(), 1900u);
    EXPECT_EQ(drawnColours(2), (std::vector<QColor>{amber, amber}));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(pane->FirstVisibleLine(), 0u);
    EXPECT_EQ(drawnColours(1), std::vector<QColor>{red});
    QTest::keyClick(pane, Qt::Key_PageDown);
    QTest::keyClick(pane, Qt::Key_PageDown);
    Settle();
    EXPECT_GT(pane->FirstVisibleLine(), 10u);
    EXPECT_EQ(drawnColours(2), (std::vector<QColor>{amber, amber}));
    QWheelEvent wheel(QPointF(20, 20), pane->viewport()->mapToGlobal(QPointF(20, 20)), {},
                      QPoint(0, -240), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    const std::size_t beforeWheel = pane->FirstVisibleLine();
    QApplication::sendEvent(pane->viewport(), &wheel);
    Settle();
    EXPECT_GT(pane->FirstVisibleLine(), beforeWheel);
    EXPECT_EQ(drawnColours(2), (std::vector<QColor>{amber, amber}));
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    Settle();
    EXPECT_GT(pane->FirstVisibleLine() + pane->VisibleLines(), 1999u);
    EXPECT_EQ(drawnColours(2), (std::vector<QColor>{amber, amber}));
    // A new text clears them.
    form->Memo3->SetText("other\n");
    EXPECT_EQ(pane->ColourOfLine(0), pane->palette().color(QPalette::Text));

    form->StatusLabel->SetText("1 error");
    form->StatusLabel->FontColour = TTextColour::Red;
    form->StatusLabel->UpdateLook();
    EXPECT_EQ(
        static_cast<QLabel*>(WidgetOf(form->StatusLabel))->palette().color(QPalette::WindowText),
        QColor::fromRgb(TextColourRgb(TTextColour::Red)));

    auto* box = static_cast<QCheckBox*>(WidgetOf(form->RecheckOnSaveBox));
    EXPECT_EQ(box->text(), "Re-check on save");
    EXPECT_TRUE(box->isChecked());
    int clicks = 0;
    form->RecheckOnSaveBox->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form->RecheckOnSaveBox->Checked);
    EXPECT_FALSE(box->isChecked());
    form->RecheckOnSaveBox->Checked = true;
    form->RecheckOnSaveBox->UpdateLook();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks, 1) << "the program's change is no click";
}

// A new text has drawn again only the rows that showed the last one or show it: what is on
// screen (the window's own picture, not a fresh drawing) holds nothing of the last text.
TEST_F(QtWindowTest, ANewTextLeavesNothingOfTheLastOnScreen) {
    ShowWindow();
    PaneView* pane = PaneOf(form->Memo3);
    const auto inkRows = [pane] {
        const QPoint corner = pane->viewport()->mapTo(pane->window(), QPoint(0, 0));
        const QImage picture =
            pane->window()
                ->windowHandle()
                ->screen()
                ->grabWindow(pane->window()->winId(), corner.x(), corner.y(),
                             pane->viewport()->width(), pane->viewport()->height())
                .toImage();
        std::size_t rows = 0;
        for (std::size_t row = 0; row < pane->VisibleLines(); ++row) {
            const QPoint top = pane->PointOf({pane->FirstVisibleLine() + row, 0});
            for (int y = top.y(); y < top.y() + pane->fontMetrics().height(); ++y)
                for (int x = top.x(); x < picture.width() - 4; ++x)
                    if (picture.pixelColor(x, y).lightness() < 128)
                        rows = row + 1;
        }
        return rows;
    };
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line " + std::to_string(line) + "\n";
    form->Memo3->SetText(lines);
    Settle();
    ASSERT_EQ(inkRows(), pane->VisibleLines());
    for (const char* text : {"short\n", "", "two\nlines\n"}) {
        SCOPED_TRACE(text);
        form->Memo3->SetText(text);
        form->Memo3->SetLineColours({TTextColour::Red});
        Settle();
        EXPECT_EQ(inkRows(),
                  std::string_view(text).empty() ? 0u : pane->Document().LineCount() - 1);
    }
    // Scrolled down, a new text is drawn from the start.
    form->Memo3->SetText(lines);
    pane->verticalScrollBar()->setValue(50);
    Settle();
    form->Memo3->SetText("short\n");
    Settle();
    EXPECT_EQ(inkRows(), 1u);
}

// A double-click on a line, or Ctrl+Enter in it, reports the line; when the window takes care
// of it the pane does nothing more (no word selected).
TEST_F(QtWindowTest, ADoubleClickOrCtrlEnterChoosesThePanesLine) {
    ShowWindow();
    PaneView* pane = PaneOf(form->Memo3);
    form->Memo3->SetText("first line\nsecond line\nthird line\n");
    std::vector<int> chosen;
    bool take = true;
    form->Memo3->OnLineActivate = [&](TObject*, int line, bool& handled) {
        chosen.push_back(line);
        handled = take;
    };
    Settle();
    const QPoint second = pane->PointOf({1, 2}) + QPoint(2, 4);
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FALSE(pane->Document().HasSelection());

    take = false;
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(chosen, (std::vector<int>{1, 1}));
    EXPECT_TRUE(pane->Document().HasSelection()) << "not taken: the word is selected";

    pane->setFocus();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->PointOf({2, 3}) + QPoint(2, 4));
    QTest::keyClick(pane, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(chosen, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(form->Memo3->Text(), "first line\nsecond line\nthird line\n");
}

// Files dragged over any widget of the window go to the window's handler, never into a box.
TEST_F(QtWindowTest, FilesDroppedOnAnyWidgetReachTheWindowsHandler) {
    ShowWindow();
    std::vector<std::vector<std::string>> drops;
    form->OnDropFiles = [&](TObject*, const std::vector<std::string>& files) {
        drops.push_back(files);
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a b.pl"), QUrl("https://example.invalid/x.pl"),
                   QUrl::fromEncoded("file:///tmp/bad%FFname.pl")});
    for (TControl* target :
         std::initializer_list<TControl*>{form->Edit2, form->Memo3, form->Label1}) {
        QWidget* widget = WidgetOf(target);
        const QPoint at = widget->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &enter);
        EXPECT_TRUE(enter.isAccepted()) << target->Name();
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &drop);
    }
    const std::vector<std::string> expected = {"/tmp/a b.pl", "/tmp/bad\xffname.pl"};
    EXPECT_EQ(drops, (std::vector<std::vector<std::string>>(3, expected)));
    EXPECT_EQ(form->Edit2->Text(), "") << "the box took no text";

    // Text without files goes where it always went.
    QMimeData words;
    words.setText("words");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, {});
    QApplication::sendEvent(WidgetOf(form->Edit2), &enter);
    EXPECT_EQ(drops.size(), 3u);
}

// A file name on Linux is bytes, not text: a name that is not UTF-8 goes through the path box
// and reaches the interpreter as the file's own bytes, whether the path comes from the command
// line or from the Open dialog's last choice.
TEST_F(QtWindowTest, APathThatIsNotUtf8ReachesTheInterpreterAsItsOwnBytes) {
    // Qt does not see such names: the scratch home, which goes with std::filesystem, holds them.
    const std::string base = (home->Root() / "scripts").string();
    struct PathCase {
        const char* what;
        std::string path;
    };
    const PathCase cases[] = {
        {"a cut-off character in the folder", base + "/\xe6\x97/x.pl"},
        {"a byte that is never UTF-8", base + "/a\xff.pl"},
        {"a Latin-1 name", base + "/caf\xe9 \xe0.pl"},
        {"a private use character in the name", base + "/\uF7FF\xff.pl"},
    };
    for (const PathCase& c : cases) {
        const std::filesystem::path script(c.path);
        std::filesystem::create_directories(script.parent_path());
        std::ofstream(script, std::ios::binary) << "print 1;\n";
        ASSERT_TRUE(std::filesystem::exists(script)) << c.what;
        const std::string verdict = c.path + " syntax OK\n";

        // As start-up does with the command line.
        form->Edit2->SetText(c.path);
        EXPECT_EQ(form->Edit2->Text(), c.path) << c.what;
        static_cast<QPushButton*>(WidgetOf(form->Button1))->click();
        EXPECT_EQ(form->Memo3->Text(), verdict) << c.what;

        // Open, with the dialog taken as it comes up: its name box holds the last choice.
        form->Edit2->SetText("");
        form->Memo3->SetText("");
        form->OpenDialog1->FileName = c.path;
        const BoxAnswer reply([](QWidget* shown) { static_cast<QDialog*>(shown)->accept(); });
        static_cast<QPushButton*>(WidgetOf(form->Button4))->click();
        EXPECT_EQ(form->Edit2->Text(), c.path) << c.what;
        EXPECT_EQ(form->Memo3->Text(), verdict) << c.what;
    }
}

TEST_F(QtWindowTest, OptionBoxListsItsItemsAndKeepsTypedText) {
    auto* box = static_cast<QComboBox*>(WidgetOf(form->ComboBox1));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "-wc");
    EXPECT_EQ(box->itemText(1), "-c");
    EXPECT_EQ(form->ComboBox1->Text(), "-wc");
    EXPECT_TRUE(box->isEditable());

    // Typed text is neither completed from the list ("-w" is the start of "-wc") nor added
    // to it, also after Enter.
    ShowWindow();
    form->ComboBox1->SetFocus();
    box->lineEdit()->clear();
    for (const char* key : {"-", "w"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(box->lineEdit(), &press);
    }
    PressKey(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->ComboBox1->Text(), "-w");
    EXPECT_EQ(box->count(), 2);

    box->setCurrentIndex(1);
    EXPECT_EQ(form->ComboBox1->Text(), "-c");
}

TEST_F(QtWindowTest, ClicksRunTheHandlersAndAnErrorIsShownInTheApplicationsBox) {
    int checks = 0;
    form->Button1->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, form->Button1);
        ++checks;
    };
    static_cast<QPushButton*>(WidgetOf(form->Button1))->click();
    EXPECT_EQ(checks, 1);

    form->Button4->OnClick = [](TObject*) { throw Exception("壊れました"); };
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const BoxAnswer reply([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    static_cast<QPushButton*>(WidgetOf(form->Button4))->click();
    EXPECT_EQ(title, "Vantrel");
    EXPECT_EQ(text, "壊れました.");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(QtWindowTest, BannerReactsToAClickThatEndsOverIt) {
    int clicks = 0;
    form->Image10->OnClick = [&](TObject*) { ++clicks; };
    QWidget* banner = WidgetOf(form->Image10);
    const auto mouse = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), banner->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(banner, &event);
    };
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseButtonRelease, {6, 6});
    EXPECT_EQ(clicks, 1);
    // Pressed over it but let go elsewhere: no click.
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseButtonRelease, {200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtWindowTest, ClosingTheWindowRunsTheClosePathOnceAndEndsTheApplication) {
    ShowWindow();
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    Window()->close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Application->Terminated());
    // The window goes with the application object, not with the close request.
    EXPECT_TRUE(Window()->isVisible());
}

TEST_F(QtWindowTest, AFailingCloseHandlerIsReportedAndTheWindowClosesAllTheSame) {
    ShowWindow();
    form->OnClose = [](TObject*, TCloseAction&) {
        throw Exception("/x/Vantrel.ini に書き込めません");
    };
    QString text;
    const BoxAnswer reply([&](QWidget* shown) {
        auto* box = static_cast<QMessageBox*>(shown);
        text = box->text();
        box->buttons().first()->click();
    });
    Window()->close();
    EXPECT_EQ(text, "/x/Vantrel.ini に書き込めません.");
    // The user can always close the program, even while its settings cannot be stored.
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(QtWindowTest, MessageLoopShowsTheWindowCentredWithThePathSelectedUntilClose) {
    form->Edit2->SetText("/srv/scripts/check me.pl");
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    QPoint position;
    bool visible = false;
    TControl* focused = nullptr;
    QString selected;
    // Looked at once the window has become active, as it does soon after it is shown; the
    // deadline only keeps a window that never does from holding the suite.
    constexpr int kActivationDeadlineMs = 20000;
    const QDeadlineTimer deadline(kActivationDeadlineMs);
    bool active = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        active = QApplication::activeWindow() == Window();
        if (!active && !deadline.hasExpired())
            return;
        watch.stop();
        visible = Window()->isVisible();
        position = Window()->pos();
        focused = FocusedControl();
        selected = static_cast<QLineEdit*>(WidgetOf(form->Edit2))->selectedText();
        static_cast<QPushButton*>(WidgetOf(form->Button3))->click();
    });
    watch.start(5);
    Application->Run();

    EXPECT_TRUE(visible);
    // The window, 566 x 603 inside a frame of 8 x 27, is 574 x 630 in all: on the offscreen
    // platform's 800 x 800 screen, (800 - 574) / 2 across and (800 - 630) / 2 down.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(position, QPoint(113, 85));
    ASSERT_TRUE(active) << "the window had not become active " << kActivationDeadlineMs / 1000
                        << " s after it was shown: where the focus is was not looked at";
    EXPECT_EQ(focused, form->Edit2);
    EXPECT_EQ(selected, "/srv/scripts/check me.pl");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(QtWindowTest, AnEndRequestedBeforeTheLoopRunsEndsItAtOnce) {
    platform::toolkit::QuitMessageLoop();
    platform::toolkit::RunMessageLoop(*form); // returns without waiting for anything
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(QtWindowTest, ApplicationFontIsAJapaneseFaceTwelvePixelsHigh) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pixelSize(), 12);
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese))
        << family.toStdString();
}

// The confirmation question: how each way of answering it comes back.
TEST_F(QtWindowTest, ConfirmationAnswersYesOnlyForYes) {
    struct AnswerCase {
        const char* how;
        std::function<void(QMessageBox*)> answer;
        int result;
    };
    const auto buttonWithText = [](QMessageBox* box, const char* text) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QString::fromUtf8(text))
                return button;
        return static_cast<QAbstractButton*>(nullptr);
    };
    const AnswerCase cases[] = {
        {"Yes button", [&](QMessageBox* box) { buttonWithText(box, "はい(&Y)")->click(); }, mrYes},
        {"No button", [&](QMessageBox* box) { buttonWithText(box, "いいえ(&N)")->click(); }, mrNo},
        {"Enter", [](QMessageBox* box) { PressKey(box, Qt::Key_Return); }, mrYes},
        {"Escape", [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }, mrNo},
        {"closing", [](QMessageBox* box) { box->close(); }, mrNo},
    };
    for (const AnswerCase& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QPoint centre;
        const BoxAnswer reply([&](QWidget* shown) {
            auto* box = static_cast<QMessageBox*>(shown);
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            centre = box->frameGeometry().center();
            c.answer(box);
        });
        EXPECT_EQ(MessageDlg(texts::kDownloadQuestion, mtConfirmation, mbYes | mbNo, 0), c.result)
            << c.how;
        EXPECT_EQ(title, "確認");
        EXPECT_EQ(icon, QMessageBox::Question);
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"いいえ(&N)", "はい(&Y)"}));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2) << c.how;
    }
}

TEST_F(QtWindowTest, LaunchErrorBoxHasItsCaptionIconAndOnlyOk) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttonCount = 0;
    const BoxAnswer reply([&](QWidget* shown) {
        auto* box = static_cast<QMessageBox*>(shown);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = box->buttons().size();
        PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(Application->MessageBox(texts::kLaunchFailedMessage, texts::kLaunchFailedCaption,
                                      MB_ICONERROR),
              1);
    EXPECT_EQ(title, "（＾＾；");
    EXPECT_EQ(text.toStdString(), texts::kLaunchFailedMessage);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttonCount, 1);
}

// Keys as the keyboard sends them, through the window's shortcuts, to a shown and active
// window.
class QtWindowKeysTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        ShowWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    }
    // Stands in for the three buttons' handlers: each press is noted by the button's name.
    void RecordPresses() {
        for (TButton* button : {form->Button4, form->Button1, form->Button3})
            button->OnClick = [this](TObject* sender) {
                pressed.push_back(static_cast<TControl*>(sender)->Name());
            };
    }
    void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // An access key shows the button going down and up before it is pressed: waits (a while
    // at most) until `done` says it has been.
    void AltKey(int key, const std::function<bool()>& done) {
        Type(key, Qt::AltModifier);
        // The checks that follow tell what came of it.
        static_cast<void>(QTest::qWaitFor(done, 5000));
    }

    std::vector<std::string> pressed;
};

TEST_F(QtWindowKeysTest, AltWithTheMarkedLetterPressesItsButtonWhereverTheFocusIs) {
    RecordPresses();
    struct AccessKey {
        Qt::Key key;
        const char* button;
    };
    const AccessKey keys[] = {
        {Qt::Key_O, "Button4"}, {Qt::Key_C, "Button1"}, {Qt::Key_X, "Button3"}};
    for (TControl* focus : std::initializer_list<TControl*>{form->Edit2, form->ComboBox1,
                                                            form->Button1, form->Memo3}) {
        for (const AccessKey& access : keys) {
            pressed.clear();
            focus->SetFocus();
            AltKey(access.key, [this] { return !pressed.empty(); });
            EXPECT_EQ(pressed, std::vector<std::string>{access.button})
                << "Alt+" << QKeySequence(access.key).toString().toStdString() << " in "
                << focus->Name();
        }
    }
    // Nothing was typed into the boxes on the way.
    EXPECT_EQ(form->Edit2->Text(), "");
    EXPECT_EQ(form->ComboBox1->Text(), "-wc");
    EXPECT_EQ(form->Memo3->Text(), "");

    // Without Alt the letters are only typed.
    pressed.clear();
    form->Edit2->SetFocus();
    QTest::keyClicks(QApplication::focusWidget(), "ocx");
    EXPECT_EQ(form->Edit2->Text(), "ocx");
    EXPECT_TRUE(pressed.empty());
}

TEST_F(QtWindowKeysTest, AccessKeysRunTheRealOpenCheckAndCloseHandlers) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = QDir(folder.path()).filePath("鍵.pl");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("print 1;\n");
    }
    form->Edit2->SetText(script.toStdString());

    // Open: the file dialog comes up; cancelled, it changes nothing.
    bool dialogShown = false;
    {
        const BoxAnswer reply([&](QWidget* shown) {
            dialogShown = qobject_cast<QFileDialog*>(shown) != nullptr;
            static_cast<QDialog*>(shown)->reject();
        });
        form->Edit2->SetFocus();
        AltKey(Qt::Key_O, [&] { return dialogShown; });
    }
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(form->Edit2->Text(), script.toStdString());
    EXPECT_EQ(form->Memo3->Text(), "");

    // Check: the interpreter's verdict lands in the pane. (The offscreen platform gives the
    // activation back to the window only when asked; a window manager does so by itself.)
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    form->Edit2->SetFocus();
    AltKey(Qt::Key_C, [this] { return !form->Memo3->Text().empty(); });
    EXPECT_EQ(form->Memo3->Text(), script.toStdString() + " syntax OK\n");

    // Close: the close path runs once and ends the application.
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    AltKey(Qt::Key_X, [] { return Application->Terminated(); });
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Application->Terminated());
}

// The pane is read-only: typing and Enter change nothing of the interpreter's text, and Tab
// moves on to the next control.
TEST_F(QtWindowKeysTest, ThePaneTakesNoTypingAndTabLeavesIt) {
    RecordPresses();
    form->Memo3->SetText("ab\nc\n");
    form->Memo3->SetFocus();
    QTest::keyClicks(QApplication::focusWidget(), "xy");
    Type(Qt::Key_Return);
    Type(Qt::Key_Backspace);
    Type(Qt::Key_Delete);
    Type(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Memo3->Text(), "ab\nc\n");
    EXPECT_EQ(FocusedControl(), form->Memo3);

    Type(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), form->Edit2);
    EXPECT_EQ(form->Memo3->Text(), "ab\nc\n");

    // The window has no default button: Enter in the boxes presses none.
    for (TControl* box : std::initializer_list<TControl*>{form->Edit2, form->ComboBox1}) {
        box->SetFocus();
        Type(Qt::Key_Return);
    }
    EXPECT_TRUE(pressed.empty());
}

TEST_F(QtWindowKeysTest, ShiftTabVisitsTheEightControlsBackwardsRoundToTheStart) {
    form->Edit2->SetFocus();
    const std::vector<TControl*> backward = {form->Memo3,     form->Button5, form->RecheckOnSaveBox,
                                             form->Button3,   form->Button1, form->Button4,
                                             form->ComboBox1, form->Edit2};
    for (TControl* expected : backward) {
        Type(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedControl(), expected) << "expected " << expected->Name();
    }
}

TEST_F(QtWindowTest, BannerShowsThePictureUnscaledFromItsTopLeftWithTheArrowPointer) {
    ShowWindow();
    auto* banner = qobject_cast<QLabel*>(WidgetOf(form->Image10));
    ASSERT_NE(banner, nullptr);
    const QImage picture = banner->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(88, 31));
    EXPECT_EQ(picture, QImage(":/banner.bmp").convertToFormat(QImage::Format_RGB32));

    // At its designed size the control shows all but the picture's last row.
    const QSize designed(form->Image10->Width, form->Image10->Height);
    EXPECT_EQ(designed, picture.size() - QSize(0, 1));
    EXPECT_EQ(banner->size(), designed);
    const auto drawn = [&] {
        return banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(drawn(), picture.copy(QRect(QPoint(0, 0), designed)));
    // Given more room, the picture stays at its size in the top-left corner.
    banner->resize(designed + QSize(42, 40));
    EXPECT_EQ(drawn().copy(picture.rect()), picture);

    EXPECT_EQ(banner->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(banner->toolTip().isEmpty());
}

TEST_F(QtWindowTest, WindowIsAResizableTitledFrameWithMinimiseMaximiseAndTheProgramsIcon) {
    ShowWindow();
    EXPECT_EQ(Window()->windowTitle(), "Vantrel");
    const Qt::WindowFlags flags = Window()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    for (Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << std::hex << hint;
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_LT(Window()->minimumWidth(), form->ClientWidth);
    EXPECT_LT(Window()->minimumHeight(), form->ClientHeight);
    EXPECT_EQ(Window()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    const QIcon icon = Window()->windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(VANTREL_WINDOWS_ICON).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(QtWindowTest, AWindowLargerThanTheScreenStartsAtTheScreensTopLeft) {
    // On the offscreen platform's 800 x 800 screen, with the window's frame of 8 x 27.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    struct Oversize {
        const char* what;
        QSize client;
        QPoint expected;
    };
    const Oversize cases[] = {
        {"wider and higher", QSize(1000, 900), QPoint(0, 0)},
        // 227 high in all: (800 - 227) / 2, the half pixel dropped.
        {"wider only", QSize(850, 200), QPoint(0, 286)},
    };
    for (const Oversize& c : cases) {
        TearDown();
        SetUp();
        Window()->resize(c.client);
        form->OnClose = {}; // nothing to store: the close only ends the loop
        QPoint position;
        QTimer watch;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!Window()->isVisible() && ++ticks < 200)
                return;
            watch.stop();
            position = Window()->pos();
            form->Close();
        });
        watch.start(5);
        Application->Run();
        EXPECT_EQ(position, c.expected) << c.what;
    }
}

class QtOpenDialogTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        dialog.Filter = texts::kOpenDialogFilter;
    }
    std::string InFolder(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }

    QTemporaryDir folder;
    TOpenDialog dialog;
};

TEST_F(QtOpenDialogTest, StartsAtTheLastChoiceAndTakesATypedNameOfAMissingFile) {
    dialog.FileName = InFolder("前回.pl");
    QStringList filters;
    QString selectedFilter, directory, name;
    const BoxAnswer reply([&](QWidget* shown) {
        auto* fileDialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(fileDialog, nullptr);
        filters = fileDialog->nameFilters();
        selectedFilter = fileDialog->selectedNameFilter();
        directory = fileDialog->directory().absolutePath();
        name = fileDialog->findChild<QLineEdit*>("fileNameEdit")->text();
        fileDialog->selectFile("まだない.pl");
        static_cast<QDialog*>(fileDialog)->accept();
    });
    ASSERT_TRUE(dialog.Execute(form));
    EXPECT_EQ(filters, QStringList({"Perl scripts (*.cgi *.pl)"}));
    EXPECT_EQ(selectedFilter, "Perl scripts (*.cgi *.pl)");
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    EXPECT_EQ(name, "前回.pl");
    EXPECT_EQ(dialog.FileName, InFolder("まだない.pl"));
    EXPECT_EQ(dialog.FilterIndex, 1);
}

// A folder the dialog cannot show: it shows the nearest one above it, with the rest of the
// path in the name box, and the path comes back as it was.
TEST_F(QtOpenDialogTest, ALastChoiceInAFolderItCannotShowComesBackWhole) {
    struct FolderCase {
        const char* what;
        std::string path;
        const char* nameBox;
    };
    // A byte that is not UTF-8 stands in the name box as U+F700 plus the byte.
    const FolderCase cases[] = {
        {"a folder that is gone", InFolder("消えた/前回.pl"), "消えた/前回.pl"},
        {"two folders that are gone", InFolder("a/b/c.pl"), "a/b/c.pl"},
        {"a folder whose name is not UTF-8", InFolder("d\xff/x.pl"), "d\uF7FF/x.pl"},
    };
    for (const FolderCase& c : cases) {
        dialog.FileName = c.path;
        QString directory, name;
        const BoxAnswer reply([&](QWidget* shown) {
            auto* fileDialog = static_cast<QFileDialog*>(shown);
            directory = fileDialog->directory().absolutePath();
            name = fileDialog->findChild<QLineEdit*>("fileNameEdit")->text();
            static_cast<QDialog*>(fileDialog)->accept();
        });
        ASSERT_TRUE(dialog.Execute(form)) << c.what;
        EXPECT_EQ(directory, QDir(folder.path()).absolutePath()) << c.what;
        EXPECT_EQ(name.toStdString(), c.nameBox) << c.what;
        EXPECT_EQ(dialog.FileName, c.path) << c.what;
    }
}

TEST_F(QtOpenDialogTest, CancelLeavesTheLastChoiceAsItWas) {
    dialog.FileName = InFolder("前回.pl");
    const BoxAnswer reply([](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
    EXPECT_FALSE(dialog.Execute(form));
    EXPECT_EQ(dialog.FileName, InFolder("前回.pl"));
}

} // namespace
} // namespace vantrel::testing
