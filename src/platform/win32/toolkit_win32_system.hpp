// The system's declarations for the toolkit's files, after the window classes: those declare
// constants named as the system's macros (MB_OK, MB_ICONERROR), which would break them if the
// macros came first.
#pragma once

// clang-format off
#include "platform/forms.hpp"

#include <windows.h>
// clang-format on
