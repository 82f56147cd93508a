// What a script's output or a save can do to the window: nothing that takes it down, stacks
// boxes, or throws away what the user typed.
#include <fstream>
#include <string>

#include "ToolUnit.hpp"
#include "form_fixture.hpp"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// The room the two notices take in the result pane: 72 and 36 bytes of UTF-8, each on a line
// of its own.
constexpr std::size_t kNoticeRoom = 74 + 38;

class NeverDownTest : public FormTest {
protected:
    std::string MakeScript(const std::string& name) const {
        const fs::path path = home.Root() / name;
        std::ofstream(path) << "print 1;\n";
        return path.string();
    }
    // Checks `script` once by the user's click, so that it is watched.
    void CheckAndWatch(const std::string& script) {
        form->Edit2->SetText(script);
        ClickCheck();
        ASSERT_EQ(form->WatchedPath(), script);
        headless::GetState().shown.clear();
        Fake().commandLines.clear();
    }
    void Save() {
        headless::AnnounceSave();
        RunQueued();
    }
};

TEST_F(NeverDownTest, ZeroBytesAreMeasuredAsThePaneShowsThem) {
    // Ten bytes of room for the messages: ten plain bytes fit, four zero bytes (twelve bytes
    // of signs) do not, whoever started the check.
    form->Memo3->Capacity = 10 + kNoticeRoom;
    const std::string script = MakeScript("zeros.pl");
    Fake().standardError = "0123456789";
    CheckAndWatch(script);
    EXPECT_EQ(form->Memo3->Text(), "0123456789");

    Fake().standardError = std::string(4, '\0');
    Save();
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(form->Memo3->Text(), "0123456789");
    EXPECT_EQ(form->StatusLabel->Text(), "output too large");
    EXPECT_EQ(form->StatusLabel->FontColour, TTextColour::Red);

    ClickCheck();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, "Vantrel");
    EXPECT_EQ(Shown()[0].text, std::string(texts::kPaneTooLarge) + ".");

    // Three zero bytes are nine bytes of signs, and fit.
    Fake().standardError = std::string(3, '\0');
    ClickCheck();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(form->Memo3->Text(), "\xE2\x90\x80\xE2\x90\x80\xE2\x90\x80");
}

TEST_F(NeverDownTest, TheNoticesFitAfterMessagesThatFillThePane) {
    // Messages that take all the room there is, a wait that failed, then Stop: both notices
    // still show after them, and nothing is refused.
    form->Memo3->Capacity = 10 + kNoticeRoom;
    Fake().standardError = "0123456789";
    Fake().waitFailed = true;
    Fake().waitRounds = 3;
    headless::GetState().pendingEvents = [this] { form->Button1->Click(); };
    form->Edit2->SetText("full.pl");
    ClickCheck();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(form->Memo3->Text(), "0123456789\n"
                                   "すべてのメッセージを取得することに失敗しました。\n"
                                   "チェックを中止しました。");
    EXPECT_EQ(form->StatusLabel->Text(), "stopped");
    EXPECT_FALSE(form->Checking());
}

TEST_F(NeverDownTest, ASaveThatCannotStartTheInterpreterSaysSoWithoutABox) {
    const std::string script = MakeScript("watched.pl");
    CheckAndWatch(script);
    Fake().launched = false;
    for (int save = 0; save < 6; ++save)
        Save();
    EXPECT_EQ(Fake().commandLines.size(), 6u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(headless::GetState().openedDocuments.empty());
    EXPECT_EQ(form->Memo3->Text(), texts::kLaunchFailedMessage);
    EXPECT_EQ(form->StatusLabel->Text(), "perl could not be started");
    EXPECT_EQ(form->StatusLabel->FontColour, TTextColour::Red);
    // The watch goes on: once the interpreter is there, the next save checks the file.
    EXPECT_EQ(form->WatchedPath(), script);

    // The user's own check still asks about the download.
    ClickCheck();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, texts::kLaunchFailedMessage);
    EXPECT_EQ(Shown()[1].kind, headless::Shown::MessageDialog);
}

TEST_F(NeverDownTest, ASaveWhileABoxIsUpIsCheckedOnceTheBoxHasGone) {
    const std::string script = MakeScript("watched.pl");
    CheckAndWatch(script);
    {
        const TApplication::TBoxShowing box(*Application);
        Save();
        Save();
        EXPECT_TRUE(Fake().commandLines.empty());
        EXPECT_EQ(form->CheckState(), TCheckState::SaveWaits);
    }
    RunQueued();
    EXPECT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(form->CheckState(), TCheckState::Idle);
}

TEST_F(NeverDownTest, ASaveDuringACheckThenACloseEndsTheCheckAndClosesWithoutCheckingAgain) {
    const std::string script = MakeScript("watched.pl");
    CheckAndWatch(script);
    Fake().waitRounds = 5;
    int round = 0;
    headless::GetState().pendingEvents = [&] {
        if (++round == 1)
            Save();
        else if (round == 2)
            form->Close();
    };
    ClickCheck();
    EXPECT_TRUE(form->LastCheck().stopped);
    EXPECT_FALSE(headless::GetState().quitRequested);
    headless::GetState().pendingEvents = nullptr;
    RunQueued();
    EXPECT_TRUE(headless::GetState().quitRequested);
    EXPECT_EQ(Fake().commandLines.size(), 1u);
}

TEST_F(NeverDownTest, ADropDuringACheckIsNotTaken) {
    const std::string first = MakeScript("first.pl");
    const std::string dropped = MakeScript("dropped.pl");
    Fake().waitRounds = 2;
    headless::GetState().pendingEvents = [&] { form->OnDropFiles(form, {dropped}); };
    form->Edit2->SetText(first);
    ClickCheck();
    headless::GetState().pendingEvents = nullptr;
    RunQueued();
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(Fake().commandLines[0].arguments.back(), first);
    EXPECT_EQ(form->Edit2->Text(), first);
}

} // namespace
} // namespace vantrel::testing
