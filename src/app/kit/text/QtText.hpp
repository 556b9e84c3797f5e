#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace dovede::app {

// The QString's UTF-16 code units as the core's rules read them, without a copy.
inline std::u16string_view utf16Units(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The core's UTF-8 text as a QString.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace dovede::app

namespace dovede::app {

// The text with a break opportunity (a zero-width space) every few characters inside a
// word too long to fit a line, for a label that Qt wraps only between words: a pasted
// address or path then wraps inside its box instead of widening it. Shorter words and the
// text's own blanks are left as they are.
inline QString breakableLongWords(const QString& text) {
    constexpr qsizetype longWord = 24;
    constexpr qsizetype stretch = 12;
    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    for (const QChar character : text) {
        if (character.isSpace()) {
            run = 0;
        } else if (++run > longWord && run % stretch == 1) {
            result.append(QChar(0x200B));
        }
        result.append(character);
    }
    return result;
}

}  // namespace dovede::app
