// A main window on the in-memory toolkit, with the scripted child runner reset.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "Unit1.hpp"
#include "core/texts.hpp"
#include "fake_process.hpp"
#include "platform/headless/headless.hpp"
#include "scratch_home.hpp"

namespace vantrel::testing {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        Fake() = FakeChild{};
        Application->DestroyForms();
        Application->Title = texts::kApplicationTitle;
        std::filesystem::create_directories(home.Desktop());
        Application->CreateForm(Form1);
        form = Form1;
        // The running text counts the seconds of this clock, which stands still unless a test
        // moves it.
        form->Clock = [this] { return now; };
    }
    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
    }

    // Presses Check the way a user's click arrives.
    void ClickCheck() { form->Button1->Click(); }
    void RunQueued() { headless::RunQueued(); }
    const std::vector<headless::ShownRecord>& Shown() { return headless::GetState().shown; }

    ScratchHome home{"vantrel-form-test"};
    TForm1* form = nullptr;
    std::chrono::steady_clock::time_point now{};
};

} // namespace vantrel::testing
