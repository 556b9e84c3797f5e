#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name field for a person ("Who" of a blocker, "Leader" of a draft assumption): a
// text field with a menu of the shared project's members, or a chip once the text names
// one of them.
namespace dovede::PersonAutocompleteFieldPresentation {

inline constexpr const char* prompt = "Name";
inline constexpr const char* suggestMenuTooltip = "Assign a team member";

// The member the text names: the first name that is the same name (`SameName`: case,
// width and the gaps between words aside; accents count), as the list spells it; none
// for blank text or no such member.
std::optional<std::string> matchedMemberName(std::string_view text, const std::vector<std::string>& names);

// A name as the menu offers it and the chip shows it: isolated and bounded, since a
// person's name is theirs and may hold anything. Choosing an offer still gives the name
// itself.
std::string shownName(std::string_view name);

// "Remove <name>", the tooltip of the chip's remove button, with the name as shown.
std::string chipRemoveTooltip(std::string_view name);

}  // namespace dovede::PersonAutocompleteFieldPresentation
