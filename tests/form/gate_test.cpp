// Every way into the program from outside it goes through the one gate: a handler that throws
// shows the "Vantrel" error box, and the program goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/texts.hpp"
#include "platform/file_watch.hpp"
#include "platform/forms.hpp"
#include "platform/headless/headless.hpp"

namespace vantrel::testing {
namespace {

using headless::RunQueued;

// What the handlers under test do: throw, or not.
std::function<void()> theHandler;
// Looks at theHandler when the event arrives, not when the control is hooked up, so a test can
// change what a hooked control does by setting that one variable. An empty theHandler is skipped,
// because calling an empty std::function would itself throw and show up as an error of the
// handler.
void RunTheHandler() {
    if (theHandler)
        theHandler();
}

class GateForm : public TForm {
public:
    // OnCreate is hooked up here because CreateForm constructs the form and delivers its creation
    // event in the same call, which leaves a test no moment in between to set it.
    GateForm() : TForm("GateForm") {
        button = Add<TButton>("Button");
        checkBox = Add<TCheckBox>("CheckBox");
        image = Add<TImage>("Image");
        memo = Add<TMemo>("Memo");
        OnCreate = [](TObject*) { RunTheHandler(); };
    }
    TButton* button;
    TCheckBox* checkBox;
    TImage* image;
    TMemo* memo;
};

class GateTest : public ::testing::Test {
protected:
    // theHandler outlives each test, so it is cleared before CreateForm; otherwise the new form's
    // OnCreate would run whatever was left in it.
    void SetUp() override {
        headless::Reset();
        Application->DestroyForms();
        Application->Title = texts::kApplicationTitle;
        theHandler = nullptr;
        Application->CreateForm(form);
    }
    // The table test leaves a handler that counts in a local variable, which is gone by now.
    // Clearing it first means nothing set off by destroying the forms can reach that variable.
    void TearDown() override {
        theHandler = nullptr;
        Application->DestroyForms();
    }
    const std::vector<headless::ShownRecord>& Shown() { return headless::GetState().shown; }

    GateForm* form = nullptr;
};

// Each source delivers twice through the same form: first with a handler that throws, which must
// end in exactly one box, then with one that counts, which must run once and add no box. A deliver
// function may hook its event again on the second pass, since it assigns the same handler.
TEST_F(GateTest, AnExceptionFromEverySourceOfEventsShowsTheErrorBoxAndTheProgramGoesOn) {
    // Each source is given a handler that runs theHandler, and is made to deliver one event.
    const struct {
        const char* source;
        std::function<void(GateForm&)> deliver;
    } cases[] = {
        {"a button's click",
         [](GateForm& f) {
             f.button->OnClick = [](TObject*) { RunTheHandler(); };
             f.button->Click();
         }},
        {"a check box's click",
         [](GateForm& f) {
             f.checkBox->OnClick = [](TObject*) { RunTheHandler(); };
             f.checkBox->Click();
         }},
        {"a picture's click",
         [](GateForm& f) {
             f.image->OnClick = [](TObject*) { RunTheHandler(); };
             f.image->Click();
         }},
        {"a pane's chosen line",
         [](GateForm& f) {
             f.memo->OnLineActivate = [](TObject*, int, bool&) { RunTheHandler(); };
             bool handled = false;
             // The event is called directly, so an exception that got past the gate would come
             // straight out of deliver and fail the test.
             f.memo->OnLineActivate(f.memo, 0, handled);
         }},
        {"a drop",
         [](GateForm& f) {
             f.OnDropFiles = [](TObject*, const std::vector<std::string>&) { RunTheHandler(); };
             f.OnDropFiles(&f, {"a.pl"});
         }},
        {"the question before a close",
         [](GateForm& f) {
             // The handler leaves the bool as Close passed it, so the answer to the question is
             // the one Close started with.
             f.OnCloseQuery = [](TObject*, bool&) { RunTheHandler(); };
             f.Close();
         }},
        {"the close",
         [](GateForm& f) {
             // The cases share one form, and the case before left its question handler on it. With
             // that still in place, a Close that got as far as OnClose would run the handler
             // twice, and `ran` would be 2 instead of 1.
             f.OnCloseQuery = nullptr;
             f.OnClose = [](TObject*, TCloseAction&) { RunTheHandler(); };
             f.Close();
         }},
        {"a queued call",
         [](GateForm&) {
             Application->Queue(RunTheHandler);
             RunQueued();
         }},
        {"a call that waits for the boxes",
         [](GateForm&) {
             {
                 // The box counts as up until the inner scope ends, so the loop runs once with it
                 // and once without. Over both runs the call must be delivered once.
                 const TApplication::TBoxShowing box(*Application);
                 Application->QueueWhenNoBox(RunTheHandler);
                 RunQueued();
             }
             RunQueued();
         }},
        {"a file watch's save",
         [](GateForm&) {
             // The watch has to live until RunQueued: an announcement only queues the call, and a
             // destroyed watch is not called. The other callback does nothing, so only the save
             // can count.
             platform::FileWatch watch(RunTheHandler, [] {});
             watch.Watch("watched.pl");
             headless::AnnounceSave();
             RunQueued();
         }},
        {"a file watch's disappearance",
         [](GateForm&) {
             platform::FileWatch watch([] {}, RunTheHandler);
             watch.Watch("watched.pl");
             headless::AnnounceGone();
             RunQueued();
         }},
        {"the form's creation",
         [](GateForm&) {
             // A second form is needed because creation happens once per form. It stays with the
             // application until TearDown destroys the forms.
             GateForm* second = nullptr;
             Application->CreateForm(second);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        headless::GetState().shown.clear();
        theHandler = [] { throw std::runtime_error("the handler failed"); };
        c.deliver(*form);
        // The lines below index the first record, so a missing box has to end the test here.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, headless::Shown::MessageBox);
        EXPECT_EQ(Shown()[0].caption, "Vantrel");
        // The box adds the full stop: the exception's own text has none.
        EXPECT_EQ(Shown()[0].text, "the handler failed.");
        EXPECT_EQ(Shown()[0].flags, MB_ICONERROR | MB_OK);

        // The same source goes on delivering.
        int ran = 0;
        // `ran` belongs to this round of the loop, and the next round replaces theHandler before
        // it delivers anything, so the reference is not used after `ran` has gone. Shown is not
        // cleared in between, so a size still at 1 means no second box.
        theHandler = [&ran] { ++ran; };
        c.deliver(*form);
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(Shown().size(), 1u);
    }
}

TEST_F(GateTest, AnErrorBoxWaitsForTheBoxThatIsUp) {
    {
        const TApplication::TBoxShowing box(*Application);
        EXPECT_TRUE(Application->BoxShown());
        form->button->OnClick = [](TObject*) { throw std::runtime_error("later"); };
        form->button->Click();
        // Running the loop while the box is up must not bring out the error either. It is kept,
        // and appears at the first run of the loop after the scope has ended.
        RunQueued();
        EXPECT_TRUE(Shown().empty());
    }
    EXPECT_FALSE(Application->BoxShown());
    RunQueued();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "later.");
}

} // namespace
} // namespace vantrel::testing
