// The look of the window while checks run, shared by a single check and a folder check.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "Unit1.hpp"
#include "core/text_format.hpp"
#include "core/texts.hpp"

// The window while a check's child runs: Check reads "&Stop" and Escape presses it; the path,
// the option and Open take no input; a busy pointer over the result pane and the running text
// beside its label. The look comes with the first Show, before the window takes any input, and
// goes with this object, however the check ends (the summary of the last check comes back
// until the check's own is shown).
class TForm1::TCheckRunning {
public:
    explicit TCheckRunning(TForm1& form) : form_(form), started_(form.Clock()) {
        form_.FState = TCheckState::Checking;
        form_.Button1->Cancel = true;
    }
    ~TCheckRunning() {
        form_.Button1->Cancel = false;
        if (!shown_)
            return;
        form_.Button1->SetText(vantrel::texts::kCheckCaption);
        SetInputEnabled(true);
        form_.Memo3->Cursor = TCursor::crDefault;
        form_.Memo3->UpdateLook();
        form_.StatusLabel->SetText(statusText_);
        form_.StatusLabel->FontColour = statusColour_;
        form_.StatusLabel->UpdateLook();
        if (focused_ != nullptr)
            focused_->SetFocus();
    }
    TCheckRunning(const TCheckRunning&) = delete;
    TCheckRunning& operator=(const TCheckRunning&) = delete;

    // Shows that the check runs, with the whole seconds since it began (changed once a second).
    void Show() {
        Begin();
        const auto seconds = static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(form_.Clock() - started_).count());
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            form_.StatusLabel->SetText(vantrel::core::FillPlaceholder(
                vantrel::texts::kCheckRunningFormat, std::to_string(seconds)));
        }
    }
    // Shows that the checks run, with `progress` beside the pane's label.
    void Show(const std::string& progress) {
        Begin();
        if (progress != form_.StatusLabel->Text())
            form_.StatusLabel->SetText(progress);
    }

private:
    // The look of a running check, the first time.
    void Begin() {
        if (!shown_) {
            shown_ = true;
            // Greying the inputs moves the focus off the one that has it; it goes back
            // afterwards.
            for (TControl* control : Inputs())
                if (control->Focused())
                    focused_ = control;
            form_.Button1->SetText(vantrel::texts::kStopCaption);
            SetInputEnabled(false);
            form_.Memo3->Cursor = TCursor::crHourGlass;
            form_.Memo3->UpdateLook();
            // The running text stands in for the last check's summary, which comes back
            // should this check end without one (its panes keep their texts then).
            statusText_ = form_.StatusLabel->Text();
            statusColour_ = form_.StatusLabel->FontColour;
            form_.StatusLabel->FontColour = TTextColour::Default;
            form_.StatusLabel->UpdateLook();
        }
    }

    // What takes no input while the check runs: the path, the option, Open and Open Folder.
    std::array<TControl*, 4> Inputs() const {
        return {form_.Edit2, form_.ComboBox1, form_.Button4, form_.Button5};
    }

    void SetInputEnabled(bool enabled) {
        for (TControl* control : Inputs()) {
            control->Enabled = enabled;
            control->UpdateLook();
        }
    }

    TForm1& form_;
    std::chrono::steady_clock::time_point started_;
    TControl* focused_ = nullptr;
    bool shown_ = false;
    int shownSeconds_ = -1; // the seconds the running text shows
    std::string statusText_;
    TTextColour statusColour_ = TTextColour::Default;
};
