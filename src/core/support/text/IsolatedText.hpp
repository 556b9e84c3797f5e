#pragma once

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

// The text with each bidirectional control and each control character written out as
// "[U+202E]" or "[U+000A]", and each byte that is not UTF-8 as U+FFFD; everything else as it
// was. For one-line values: a line break in one is written out too.
std::string withVisibleControls(std::string_view text);

// `withVisibleControls(text)` between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE:
// the value takes its direction from its own first letter and leaves the sentence around
// it in the order it was written.
std::string isolated(std::string_view text);

}  // namespace dovede::IsolatedText
