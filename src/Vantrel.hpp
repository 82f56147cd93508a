// The program's start-up, on an argument list (argument 0 the program's own name).
#pragma once

#include <string>
#include <vector>

// Runs the program: creates the main window, takes the arguments as the script path, checks
// it at once when there is one, runs the message loop. Returns the process's exit code.
int RunVantrel(const std::vector<std::string>& arguments);
