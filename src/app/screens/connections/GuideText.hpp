#pragma once

#include <QString>

#include <string_view>

namespace dovede::app::GuideText {

// The connect guide's Markdown as a label's rich text: only emphasis ("**bold**",
// "*italic*") and code spans are drawn; everything else, links and markup included, stays
// visible text, escaped so that no tag of the source reaches the label. A marker without
// its closing partner stays as written, and a backslash keeps the character after it
// literal.
QString richText(std::string_view markdown);

}  // namespace dovede::app::GuideText
