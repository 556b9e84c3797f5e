#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from other people, agents or servers set into the application's own sentences. A
// value that carries bidirectional controls (a right-to-left override, say) could otherwise
// reorder what is drawn around it: a host drawn as "moc.knab-..." or the rest of the
// sentence reversed. Each value is therefore shown with its controls visible and drawn in
// an isolate of its own.
namespace dovede::IsolatedText {

// Whether the code point is a bidirectional formatting control: the embeddings and
// overrides U+202A-U+202E, the isolates U+2066-U+2069 and the marks U+200E, U+200F and
// U+061C.
bool isBidiControl(char32_t codePoint);

// Whether the code point is a control character (C0, DELETE or C1): a font draws it as an
// empty box, or not at all.
bool isControl(char32_t codePoint);

// Whether the code point is the line separator U+2028 or the paragraph separator U+2029: a
// label breaks its line there, so a one-line value would show only its first part.
bool isLineSeparator(char32_t codePoint);

// The text with each bidirectional control, each control character and each line or
// paragraph separator written out as "[U+202E]", "[U+000A]" or "[U+2028]", and each byte
// that is not UTF-8 as U+FFFD; everything else as it was. For one-line values: a line break
// in one is written out too.
std::string withVisibleControls(std::string_view text);

// The text with those same characters left out, for what is drawn from a name's first
// letters (an avatar's initials), where a written-out control would read as a letter.
std::string withoutControls(std::string_view text);

// `withVisibleControls(text)` between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE:
// the value takes its direction from its own first letter and leaves the sentence around
// it in the order it was written.
std::string isolated(std::string_view text);

// The most characters of a name that are drawn: a name is read at a glance, and a pasted
// page as a name would otherwise fill a row, a headline or a sentence, and cost its label
// time in proportion to its length each time it is laid out. The same few hundred as a
// tooltip shows.
inline constexpr std::size_t boundedLength = 400;

// `isolated(text)` holding at most `boundedLength` characters of the written-out text
// (a written-out control counts its every character), the last one an ellipsis when text
// was left out. Reads no more of `text` than it keeps, so a name of any length costs the
// same. A person's name is drawn this way wherever the application draws one.
std::string bounded(std::string_view text);

// The most characters of a server's message that a sentence of the application quotes: any
// reason a server gives fits, and a page sent as one is never laid out whole.
inline constexpr std::size_t reasonLength = 300;

// A server's message as the application's sentences quote it, wherever it is set into one:
// without the white space at its ends, isolated with its controls written out, holding at
// most `reasonLength` characters (the last one an ellipsis when text was left out); empty
// for a message of nothing but white space. Reads no more of `text` than it keeps.
std::string quotedReason(std::string_view text);

}  // namespace dovede::IsolatedText
