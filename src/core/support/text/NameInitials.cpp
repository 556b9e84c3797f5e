/*
 * Builds the badge letters in steps: controls are dropped first, so that none can count as a
 * word's first character, then a closing aside is cut off, then up to two words give one grapheme
 * each.
 */
#include "core/support/text/NameInitials.hpp"

#include <algorithm>

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::NameInitials {

std::string of(std::string_view shown) {
    std::string name = IsolatedText::withoutControls(shown);
    // The aside a told-apart name ends with: " (" up to a closing ")" at the end.
    if (const auto open = name.rfind(" ("); open != std::string::npos && open > 0 && name.ends_with(')')) {
        name.resize(open);
    }
    std::string letters;
    int taken = 0;
    std::size_t index = 0;
    while (taken < 2) {
        index = name.find_first_not_of(' ', index);
        if (index == std::string::npos) break;
        // The last word may have no space after it; `find` then gives `npos`, and the end of the
        // name stands in.
        const std::size_t end = std::min(name.find(' ', index), name.size());
        letters += text::firstGrapheme(std::string_view(name).substr(index, end - index));
        ++taken;
        index = end;
    }
    return letters.empty() ? std::string("?") : text::uppercased(letters);
}

}  // namespace dovede::NameInitials
