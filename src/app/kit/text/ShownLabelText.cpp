#include "app/kit/text/ShownLabelText.hpp"

#include <algorithm>
#include <string>

namespace dovede::app {

QString shownLabelText(const QString& text, std::size_t characters) {
    if (static_cast<std::size_t>(text.size()) <= characters) return text;
    // A UTF-16 unit is at least one byte of UTF-8, so this many units hold every byte the
    // core reads to find the first `characters` characters; a text cut here is longer than
    // that and is elided whatever the cut leaves.
    const auto units = static_cast<qsizetype>(std::min<std::size_t>(static_cast<std::size_t>(text.size()),
                                                                    characters * 16 + 16));
    const std::string start = text.first(units).toStdString();
    return toQString(ShownText::elided(start, characters));
}

}  // namespace dovede::app
