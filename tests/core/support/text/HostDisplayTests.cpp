/*
 * Checks which host names are shown as written and which are turned into their ASCII (xn--) form.
 */
#include <gtest/gtest.h>

#include "core/support/text/HostDisplay.hpp"

namespace dovede {
namespace host_display_tests {

// A host that could pass for another is shown in its ASCII form; any other host as it is.
TEST(HostDisplay, AHostMixingScriptsIsShownInItsAsciiForm) {
    struct Case {
        const char* name;
        const char* host;
        const char* shown;
    };
    // Only the label with the mixed letters changes: "example.com" stays as it is behind
    // "xn--bnk-6cd". More than one script is not enough by itself, since the Japanese label joins
    // kanji and hiragana and is kept, as is a name wholly in Cyrillic. A host given in its ASCII
    // form is not turned back into letters.
    const Case cases[] = {
        {"ASCII", "bank.example.com", "bank.example.com"},
        {"loopback", "127.0.0.1", "127.0.0.1"},
        {"IPv6 literal", "[::1]", "[::1]"},
        {"already in ASCII form", "xn--bnk-6cd.example.com", "xn--bnk-6cd.example.com"},
        {"a Cyrillic a among Latin letters", "b\u0430nk.example.com", "xn--bnk-6cd.example.com"},
        {"a Cyrillic a first", "\u0430pple.com", "xn--pple-43d.com"},
        {"two Cyrillic o", "g\u043E\u043Egle.example", "xn--ggle-55da.example"},
        {"Latin with accents", "b\u00FCcher.de", "b\u00FCcher.de"},
        {"Cyrillic alone", "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444", "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"},
        {"Japanese, as the language writes it", "\u4F8B\u3048.jp", "\u4F8B\u3048.jp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostDisplay::shown(c.host), c.shown);
    }
}

}  // namespace host_display_tests
}  // namespace dovede
