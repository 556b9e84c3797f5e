/*
 * Turns a small subset of Markdown into HTML for a label. richText hands its text to render, which
 * walks it from left to right and calls itself on what stands between emphasis markers, so bold
 * can hold italic. Source characters reach the output through escapeInto, and the tags are added
 * around them by render alone.
 */
#include "app/screens/connections/GuideText.hpp"

#include <cctype>
#include <string>

namespace dovede::app::GuideText {

namespace {

void escapeInto(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) escapeInto(out, c);
    return out;
}

std::string render(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // Tested before the markers, so an escaped star can't open emphasis. A backslash before a
        // letter, or at the very end, is drawn as itself.
        if (c == '\\' && at + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[at + 1]))) {
            escapeInto(out, text[at + 1]);
            at += 2;
            continue;
        }
        if (c == '`') {
            const auto close = text.find('`', at + 1);
            if (close != std::string_view::npos && close > at + 1) {
                // Code goes through escaped and not render, so stars and backslashes inside it
                // show as typed.
                out += "<code>" + escaped(text.substr(at + 1, close - at - 1)) + "</code>";
                at = close + 1;
                continue;
            }
        } else if (c == '*' && text.substr(at, 2) == "**") {
            const auto close = text.find("**", at + 2);
            // An empty or unclosed pair falls through to the plain copy below, which moves on by
            // one character only: in "**a*" the first star stays literal and the second then makes
            // the a italic.
            if (close != std::string_view::npos && close > at + 2) {
                out += "<b>" + render(text.substr(at + 2, close - at - 2)) + "</b>";
                at = close + 2;
                continue;
            }
        } else if (c == '*' && at + 1 < text.size() && text[at + 1] != ' ') {
            // A closing star after a space doesn't count, just as an opening one before a space
            // doesn't, so "2 * 3 * 4" stays as written.
            const auto close = text.find('*', at + 1);
            if (close != std::string_view::npos && text[close - 1] != ' ') {
                out += "<i>" + render(text.substr(at + 1, close - at - 1)) + "</i>";
                at = close + 1;
                continue;
            }
        }
        escapeInto(out, c);
        ++at;
    }
    return out;
}

}  // namespace

QString richText(std::string_view markdown) { return QString::fromStdString(render(markdown)); }

}  // namespace dovede::app::GuideText
