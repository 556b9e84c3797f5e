#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a person's e-mail address is kept and what name an address alone gives a person.
namespace dovede::PersonEmailPolicy {

// The address trimmed of white space and new lines and lower-cased; none for no address
// or text without an "@".
std::optional<std::string> normalizedEmail(const std::optional<std::string>& email);

// The name an address gives a person: the part before the "@", split at ".", "-", "_" and
// "+", each word capitalised ("ada.lovelace@x.org" → "Ada Lovelace"); the text itself when
// it has no word.
std::string displayName(std::string_view fromEmail);

}  // namespace dovede::PersonEmailPolicy
