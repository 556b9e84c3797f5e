#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::PersonAutocompleteFieldPresentation {

std::optional<std::string> matchedMemberName(std::string_view text, const std::vector<std::string>& names) {
    const std::string typed = text::trimmed(text);
    if (typed.empty()) return std::nullopt;
    const std::string folded = text::caseFolded(text::nfc(typed));
    for (const auto& name : names) {
        if (text::caseFolded(text::nfc(name)) == folded) return name;
    }
    return std::nullopt;
}

std::string shownName(std::string_view name) { return IsolatedText::bounded(name); }

std::string chipRemoveTooltip(std::string_view name) { return "Remove " + shownName(name); }

}  // namespace dovede::PersonAutocompleteFieldPresentation
