#pragma once

#include <string>
#include <string_view>

// Whether two typed names are the same name: what a person means by typing a name again.
// Letter case, compatibility forms (fullwidth letters, ligatures), characters that draw
// nothing and the width of the gaps between words make no difference; every letter, mark
// and punctuation does. Unlike the look-alike forms (`ShownName::comparisonForms`), "Kim" is
// never "Kirn" and "Jo Ann" never "Joann": a typed name picks a person only by her name.
namespace dovede::SameName {

// The name in the form in which two names are the same: NFKC with case folding (which
// also leaves out every default-ignorable character), each run of white space made one
// space, trimmed. Empty for a blank name.
std::string form(std::string_view name);

// Whether the two are the same name (`form`); never for a blank one.
bool same(std::string_view lhs, std::string_view rhs);

}  // namespace dovede::SameName
