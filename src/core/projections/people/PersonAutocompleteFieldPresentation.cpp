#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/SameName.hpp"

namespace dovede::PersonAutocompleteFieldPresentation {

std::optional<std::string> matchedMemberName(std::string_view text, const std::vector<std::string>& names) {
    // The chip stands for the member the store picks: by the same name, never a look-alike.
    for (const auto& name : names) {
        if (SameName::same(text, name)) return name;
    }
    return std::nullopt;
}

std::string shownName(std::string_view name) { return IsolatedText::bounded(name); }

std::string chipRemoveTooltip(std::string_view name) { return "Remove " + shownName(name); }

}  // namespace dovede::PersonAutocompleteFieldPresentation
