#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A name that one person gives and others see (a person's, an account's, an agent's) is one
// line of visible text. A control character reaches every other screen as it was sent (a
// terminal escape, a line break that starts a second line of the app's own words), and a
// direction control turns the words drawn after it around. The rules below are the
// profile's, kept by the server for every name it stores and used by the app wherever it
// starts a name from outside text.
namespace dovede::ShownName {

// The longest person or account name, in Unicode scalars once trimmed.
inline constexpr std::size_t maximumPersonNameLength = 200;

inline constexpr std::string_view requiredSentence = "Name is required";
inline constexpr std::string_view controlSentence = "A name cannot contain line breaks or control characters.";
inline constexpr std::string_view directionSentence =
    "A name cannot contain characters that change the direction of text.";
inline constexpr std::string_view tooLongSentence = "A name can have at most 200 characters.";

// Whether the code point may not stand in a shown name: a control character (C0, DELETE,
// C1), a bidirectional control, or a line or paragraph separator.
bool isHidden(char32_t codePoint);

// Whether the text holds a control character or a line or paragraph separator, or bytes
// that are not UTF-8.
bool holdsControl(std::string_view text);
// Whether the text holds a bidirectional control.
bool holdsDirectionControl(std::string_view text);

// Why the text cannot be a person's or an account's name, as the sentence the person is
// shown; none when it can (once trimmed).
std::optional<std::string_view> personNameFault(std::string_view name);

// The text as a name: each hidden character and each byte that is not UTF-8 left out, then
// trimmed and cut to at most `maximumScalars` whole characters (trimmed again). Empty when
// nothing visible is left.
std::string cleaned(std::string_view text, std::size_t maximumScalars);

}  // namespace dovede::ShownName
