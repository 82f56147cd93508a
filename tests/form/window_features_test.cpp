// The window classes' hints, form-wide shortcuts, a pane's own menu entries and the clipboard,
// on the in-memory toolkit: what the peers are told, which handler a chord or an entry runs,
// and the error box for a handler that throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/exceptions.hpp"
#include "core/texts.hpp"
#include "platform/clipboard.hpp"
#include "platform/forms.hpp"
#include "platform/headless/headless.hpp"

namespace vantrel::testing {
namespace {

class FeatureForm : public TForm {
public:
    FeatureForm() : TForm("FeatureForm") {
        label = Add<TLabel>("Label");
        label->Hint = "perl -wc \"a.pl\"\nin /home/a";
        button = Add<TButton>("Button");
        memo = Add<TMemo>("Memo");
        // Before the peers exist, as a design sets them.
        AddShortCut({'c', true, true},
                    [this](TObject* sender) { ran.push_back(Who(sender, "C")); });
    }
    std::string Who(TObject* sender, const std::string& what) const {
        return (sender == this ? "form " : sender == memo ? "memo " : "other ") + what;
    }
    TLabel* label;
    TButton* button;
    TMemo* memo;
    std::vector<std::string> ran;
};

class WindowFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        Application->DestroyForms();
        Application->Title = texts::kApplicationTitle;
        Application->CreateForm(form);
    }
    void TearDown() override { Application->DestroyForms(); }
    const std::vector<headless::ShownRecord>& Shown() { return headless::GetState().shown; }

    FeatureForm* form = nullptr;
};

// The peer shows the designed hint, and each change once UpdateLook brings it in line.
TEST_F(WindowFeaturesTest, HintReachesThePeerWithUpdateLook) {
    auto& hints = headless::GetState().hints;
    EXPECT_EQ(hints.at(form->label), "perl -wc \"a.pl\"\nin /home/a");
    EXPECT_EQ(hints.count(form->button), 0u);
    form->button->Hint = "go";
    EXPECT_EQ(hints.count(form->button), 0u) << "not before UpdateLook";
    form->button->UpdateLook();
    EXPECT_EQ(hints.at(form->button), "go");
    form->label->Hint.clear();
    form->label->UpdateLook();
    EXPECT_EQ(hints.count(form->label), 0u);
}

// A chord runs its handler with the form as sender, whatever case its letter was given in; Shift
// tells chords apart; one added again replaces the handler; a chord without one runs nothing.
TEST_F(WindowFeaturesTest, ShortCutsRunTheHandlerOfTheirChord) {
    form->AddShortCut({'C', true, false},
                      [this](TObject* s) { form->ran.push_back(form->Who(s, "c")); });
    struct Press {
        TShortCut keys;
        bool runs;
    };
    const Press presses[] = {
        {{'C', true, true}, true},  {{'c', true, true}, true},   {{'C', true, false}, true},
        {{'D', true, true}, false}, {{'C', false, true}, false},
    };
    for (const Press& press : presses)
        EXPECT_EQ(headless::PressShortCut(*form, press.keys), press.runs) << press.keys.Key;
    EXPECT_EQ(form->ran, (std::vector<std::string>{"form C", "form C", "form c"}));

    form->ran.clear();
    form->AddShortCut({'c', true, true},
                      [this](TObject* s) { form->ran.push_back(form->Who(s, "new")); });
    EXPECT_EQ(form->ShortCuts().size(), 2u);
    EXPECT_TRUE(headless::PressShortCut(*form, {'C', true, true}));
    EXPECT_EQ(form->ran, (std::vector<std::string>{"form new"}));
}

// Only Ctrl, or Ctrl and Shift, with a letter makes a shortcut: anything else would take keys
// from typing or name no key.
TEST_F(WindowFeaturesTest, ShortCutsRefuseChordsThatAreNotCtrlAndALetter) {
    for (const TShortCut keys : {TShortCut{'C', false, true}, TShortCut{'1', true, false},
                                 TShortCut{'\0', true, true}, TShortCut{'[', true, false}})
        EXPECT_THROW(form->AddShortCut(keys, [](TObject*) {}), EInvalidOperation) << keys.Key;
    EXPECT_EQ(form->ShortCuts().size(), 1u);
}

// Entries keep the order they were added in; choosing one runs its handler with the pane as
// sender; a caption the menu does not hold runs nothing.
TEST_F(WindowFeaturesTest, PaneMenuEntriesRunTheirHandlers) {
    form->memo->AddMenuItem("Copy &command line",
                            [this](TObject* s) { form->ran.push_back(form->Who(s, "command")); });
    form->memo->AddMenuItem("Copy &result",
                            [this](TObject* s) { form->ran.push_back(form->Who(s, "result")); });
    ASSERT_EQ(form->memo->MenuItems().size(), 2u);
    EXPECT_EQ(form->memo->MenuItems()[0].Caption, "Copy &command line");
    EXPECT_EQ(form->memo->MenuItems()[1].Caption, "Copy &result");
    EXPECT_TRUE(headless::ChooseMenuItem(*form->memo, "Copy &result"));
    EXPECT_TRUE(headless::ChooseMenuItem(*form->memo, "Copy &command line"));
    EXPECT_FALSE(headless::ChooseMenuItem(*form->memo, "Copy command line"));
    EXPECT_EQ(form->ran, (std::vector<std::string>{"memo result", "memo command"}));
}

// An exception from a shortcut's or an entry's handler shows the "Vantrel" box, and the next
// press runs the handler again.
TEST_F(WindowFeaturesTest, AnExceptionFromAShortCutOrAnEntryShowsTheErrorBox) {
    bool fail = true;
    const auto handler = [&fail](TObject*) {
        if (fail)
            throw std::runtime_error("cannot copy");
    };
    form->AddShortCut({'K', true, false}, handler);
    form->memo->AddMenuItem("Copy", handler);
    const std::function<void()> deliveries[] = {
        [this] {
            headless::PressShortCut(*form, {'K', true, false});
        },
        [this] { headless::ChooseMenuItem(*form->memo, "Copy"); },
    };
    for (const auto& deliver : deliveries) {
        headless::GetState().shown.clear();
        fail = true;
        deliver();
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].caption, "Vantrel");
        EXPECT_EQ(Shown()[0].text, "cannot copy.");
        EXPECT_EQ(Shown()[0].flags, MB_ICONERROR | MB_OK);
        fail = false;
        deliver();
        EXPECT_EQ(Shown().size(), 1u);
    }
}

TEST(HeadlessClipboard, HoldsTheLastTextCopied) {
    headless::Reset();
    EXPECT_FALSE(headless::GetState().clipboard.has_value());
    platform::CopyTextToClipboard("perl -wc \"a b.pl\"\n");
    platform::CopyTextToClipboard("perl -wc \"c.pl\"\nsecond line");
    EXPECT_EQ(headless::GetState().clipboard, "perl -wc \"c.pl\"\nsecond line");
}

} // namespace
} // namespace vantrel::testing
