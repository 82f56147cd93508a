// Start-up: the application object, the main window, the command line, the first check.
#include "Vantrel.hpp"

#include "Unit1.hpp"
#include "core/command_line.hpp"
#include "core/texts.hpp"

int RunVantrel(const std::vector<std::string>& arguments) {
    int exitCode = 0;
    try {
        Application->Initialize();
        Application->Title = vantrel::texts::kApplicationTitle;
        Application->CreateForm(Form1);

        // The arguments are joined with nothing between them: a path that arrives split at
        // its blanks still names one file, and there is no option syntax of our own.
        const std::string joinedPath = vantrel::core::JoinArguments(arguments);
        Form1->Edit2->SetText(joinedPath);
        // The check of a script named on the command line runs in the shown window, where it
        // can be watched and stopped, and its errors are shown like those of a click.
        if (!vantrel::core::ParamStr(arguments, 1).empty())
            Application->Queue([] { Form1->Button1->Click(); });
    } catch (const std::exception& error) {
        // An error before the window exists ends the program before it is ever shown.
        Application->ShowLastChanceError(error);
        exitCode = 1;
    }
    if (exitCode == 0)
        Application->Run();
    Application->DestroyForms();
    Form1 = nullptr;
    return exitCode;
}
