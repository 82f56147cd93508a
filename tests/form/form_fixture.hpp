// A main window on the in-memory toolkit, with the scripted child runner reset.
#pragma once

#include <gtest/gtest.h>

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
    }
    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
    }

    // Presses Check the way a user's click arrives: through the application's handling of
    // window events.
    void ClickCheck() {
        Application->Dispatch([this] { form->Button1->Click(); });
    }
    const std::vector<headless::ShownRecord>& Shown() { return headless::GetState().shown; }

    ScratchHome home{"vantrel-form-test"};
    TForm1* form = nullptr;
};

} // namespace vantrel::testing
