#include "Colours.hpp"

#include <algorithm>

TTextColour ColourOfSummary(vantrel::core::SummaryColour colour) {
    switch (colour) {
    case vantrel::core::SummaryColour::Green:
        return TTextColour::Green;
    case vantrel::core::SummaryColour::Amber:
        return TTextColour::Amber;
    case vantrel::core::SummaryColour::Red:
        return TTextColour::Red;
    case vantrel::core::SummaryColour::None:
        break;
    }
    return TTextColour::Default;
}

std::vector<TTextColour> LineColoursOf(const std::vector<vantrel::core::PerlMessage>& messages) {
    std::vector<TTextColour> colours;
    for (const auto& message : messages) {
        TTextColour colour = TTextColour::Default;
        if (message.kind == vantrel::core::MessageClass::Error)
            colour = TTextColour::Red;
        else if (message.kind == vantrel::core::MessageClass::Warning)
            colour = TTextColour::Amber;
        else
            continue;
        colours.resize(message.firstLine + message.lineCount, TTextColour::Default);
        std::fill_n(colours.begin() + static_cast<std::ptrdiff_t>(message.firstLine),
                    message.lineCount, colour);
    }
    return colours;
}
