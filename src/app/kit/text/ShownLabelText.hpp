#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

#include "app/kit/text/QtText.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::app {

// What a label or a row shows of a text someone wrote: its start, bounded before Qt lays it
// out (ShownText::elided), so a page-long line costs a row no more than a short one.
inline QString shownLabelText(std::string_view text, std::size_t characters = ShownText::rowLength) {
    return toQString(ShownText::elided(text, characters));
}

// The same for a text already held as a QString: only its first few thousand units are
// read.
QString shownLabelText(const QString& text, std::size_t characters = ShownText::rowLength);

}  // namespace dovede::app
