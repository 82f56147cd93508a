// The in-memory toolkit: controls hold their text, boxes and dialogs are recorded and
// answered from a script. It lets every handler run without a display.
#include "platform/headless/headless.hpp"
#include "platform/toolkit.hpp"

#include <stdexcept>

namespace vantrel::headless {

// Goes on even when quitRequested is set, unlike the message loop's own RunQueued further down. A
// handler that queues itself again each time would keep this from returning.
void RunQueued() {
    auto& queued = GetState().queued;
    while (!queued.empty()) {
        // Taken out of the queue before it runs, since the handler may add to the queue or drain
        // it itself; left at the front, a nested drain would run it a second time.
        auto handler = std::move(queued.front());
        queued.pop_front();
        handler();
    }
}

State& GetState() {
    static State state;
    return state;
}

void Reset() {
    // Assigns to the same object, so references from GetState stay valid while what they held is
    // replaced. Tips of controls that still exist are gone until their peers' next Update.
    GetState() = State{};
}

bool PressShortCut(TForm& form, TShortCut keys) {
    return form.PressShortCut(keys);
}

bool ChooseMenuItem(TMemo& pane, const std::string& caption) {
    return pane.ChooseMenuItem(caption);
}

} // namespace vantrel::headless

namespace vantrel::platform::toolkit {
namespace {

class HeadlessPeer final : public ControlPeer {
public:
    explicit HeadlessPeer(const TControl& control) : control_(control) {}
    ~HeadlessPeer() override { headless::GetState().hints.erase(&control_); }
    HeadlessPeer(const HeadlessPeer&) = delete;
    HeadlessPeer& operator=(const HeadlessPeer&) = delete;
    std::string Text() const override { return text_; }
    const std::string* HeldText() const override { return &text_; }
    void SetText(const std::string& text) override {
        text_ = text;
        headless::GetState().lineColours.erase(&control_);
    }
    void SetLineColours(const std::vector<TTextColour>& colours) override {
        headless::GetState().lineColours[&control_] = colours;
    }
    void TakeText(std::string&& text) override {
        text_ = std::move(text);
        headless::GetState().lineColours.erase(&control_);
    }
    void AppendText(std::string_view more) override {
        text_ += more;
        headless::GetState().lineColours.erase(&control_);
    }
    void Update() override {
        auto& hints = headless::GetState().hints;
        if (control_.Hint.empty())
            hints.erase(&control_);
        else
            hints[&control_] = control_.Hint;
    }

private:
    const TControl& control_;
    std::string text_;
};

} // namespace

void InitializeApplication() {}

std::unique_ptr<ControlPeer> CreatePeer(TControl& control) {
    auto peer = std::make_unique<HeadlessPeer>(control);
    // As the systems' peers start out: in line with the designed properties.
    peer->Update();
    return peer;
}

namespace {
void RunQueued() {
    auto& state = headless::GetState();
    while (!state.queued.empty() && !state.quitRequested) {
        auto handler = std::move(state.queued.front());
        state.queued.pop_front();
        handler();
    }
}
// A dialog's next scripted answer: a name to confirm, or nothing to cancel (also when the
// script has run out).
std::optional<std::string> NextAnswer(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
} // namespace

void RunMessageLoop(TForm& mainForm) {
    auto& state = headless::GetState();
    // Set before the queue runs, so that boxes shown by handlers queued at startup are recorded
    // with windowVisible true.
    state.mainFormShown = true;
    ++state.runCount;
    RunQueued();
    if (state.messageLoop && !state.quitRequested)
        state.messageLoop(mainForm);
    RunQueued();
}

void ProcessPendingEvents() {
    auto& state = headless::GetState();
    ++state.pendingEventRounds;
    if (state.pendingEvents)
        state.pendingEvents();
}

void PostToMessageLoop(GatedHandler<> handler) {
    headless::GetState().queued.push_back(std::move(handler));
}

void QuitMessageLoop() {
    headless::GetState().quitRequested = true;
}

int ShowMessageBox(const TForm*, const std::string& text, const std::string& caption,
                   unsigned flags) {
    auto& state = headless::GetState();
    state.shown.push_back(
        {headless::Shown::MessageBox, text, caption, flags, -1, {}, state.mainFormShown});
    // The answer is mrOk whatever buttons the flags ask for; dialogAnswers is not used up.
    return mrOk;
}

int ShowMessageDialog(const std::string& message, TMsgDlgType type, unsigned buttons) {
    auto& state = headless::GetState();
    state.shown.push_back({headless::Shown::MessageDialog,
                           message,
                           {},
                           buttons,
                           static_cast<int>(type),
                           {},
                           state.mainFormShown});
    if (state.dialogAnswers.empty())
        return mrNo;
    // With one answer scripted, the first dialog takes it and the second gets mrNo. The answer is
    // not checked against `buttons`.
    const int answer = state.dialogAnswers.front();
    state.dialogAnswers.pop_front();
    return answer;
}

bool ExecuteOpenDialog(const TForm*, TOpenDialog& dialog) {
    auto& state = headless::GetState();
    state.shown.push_back({headless::Shown::OpenDialog,
                           dialog.Filter,
                           {},
                           0,
                           -1,
                           dialog.FileName,
                           state.mainFormShown});
    const std::optional<std::string> answer = NextAnswer(state.openDialogAnswers);
    if (!answer)
        return false;
    dialog.FileName = *answer;
    return true;
}

bool ExecuteFolderDialog(const TForm*, TFolderDialog& dialog) {
    auto& state = headless::GetState();
    state.shown.push_back(
        {headless::Shown::FolderDialog, {}, {}, 0, -1, dialog.FolderName, state.mainFormShown});
    const std::optional<std::string> answer = NextAnswer(state.folderDialogAnswers);
    if (!answer)
        return false;
    dialog.FolderName = *answer;
    return true;
}

} // namespace vantrel::platform::toolkit
