// The colours the window shows a check's verdict and its messages in.
#pragma once

#include <vector>

#include "core/check_summary.hpp"
#include "core/perl_messages.hpp"
#include "platform/forms.hpp"

// The colour of a summary's text.
TTextColour ColourOfSummary(vantrel::core::SummaryColour colour);

// Error lines red, warning lines amber, every other line as it is.
std::vector<TTextColour> LineColoursOf(const std::vector<vantrel::core::PerlMessage>& messages);
