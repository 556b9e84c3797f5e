#pragma once

#include <QString>

#include <string_view>

namespace dovede::app {

// A text as a button's or a menu item's title. Qt reads a single `&` in those titles as
// the mark of a keyboard mnemonic: it hides the `&` and underlines the letter after it
// ("assumptions & blockers" would show as "assumptions _blockers"). Every `&` of the text
// is doubled, so the title shows as written and takes no mnemonic.
inline QString buttonText(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

inline QString buttonText(std::string_view text) {
    return buttonText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace dovede::app
