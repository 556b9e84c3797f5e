/*
 * Checks three ways of preparing text for comparison: trimming and normalizing an e-mail address,
 * folding text for search, and ordering two texts by a locale. Folding rewrites one text so that
 * spellings match, whereas ordering leaves both texts alone and answers with a weak ordering.
 */
#include <gtest/gtest.h>

#include "core/support/text/DovedeText.hpp"
#include "core/support/text/DovedeTextOrder.hpp"
#include "core/support/text/SearchFolding.hpp"

namespace dovede {
namespace dovede_text_tests {

TEST(DovedeText, TrimmedAndNormalizedEmail) {
    EXPECT_EQ(DovedeText::trimmed("\u00A0 x y\n\t"), "x y");
    struct Case {
        std::optional<std::string> input;
        std::optional<std::string> expected;
    };
    // Missing input, blank input and text without an @ all give nullopt. The lone "@" passes, so a
    // result is no proof of a usable address.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"  Ana.Lima@Example.COM \n", "ana.lima@example.com"},
        {"no-at-sign", std::nullopt},
        {"   ", std::nullopt},
        {"@", "@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.value_or("<none>"));
        EXPECT_EQ(DovedeText::normalizedEmail(c.input), c.expected);
    }
}

TEST(SearchFolding, FoldsCaseAndAccentsAndTrims) {
    struct Case {
        const char* input;
        const char* folded;
    };
    // É as one character and as E followed by the combining accent U+0301 must fold alike. Folding
    // can change the length, as ß becomes "ss", and Ł is only lower-cased because Unicode does not
    // split its stroke off as an accent.
    const std::vector<Case> cases{
        {"  Ana ", "ana"},
        {"ÉMILE", "emile"},
        {"E\u0301mile", "emile"},
        {"Zoë Ng", "zoe ng"},
        {"Straße", "strasse"},
        {"Łukasz", "łukasz"},
        {"\u3000東京\n", "東京"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::searchFolded(c.input), c.folded);
    }
}

TEST(DovedeTextOrder, ComparesByTheLocaleIgnoringCase) {
    struct Case {
        const char* lhs;
        const char* rhs;
        const char* locale;
        std::weak_ordering expected;
    };
    // "ANA" and "ana" are equivalent though their bytes differ, so equivalence here does not mean
    // equal text; an accent still separates "ana" from "Ána". An unknown locale must still give an
    // order.
    const std::vector<Case> cases{
        {"apple", "Banana", "en_US", std::weak_ordering::less},
        {"ANA", "ana", "en_US", std::weak_ordering::equivalent},
        {"ana", "Ána", "en_US", std::weak_ordering::less},
        // Swedish orders "ä" after "z"; English beside "a".
        {"ärlig", "zebra", "sv_SE", std::weak_ordering::greater},
        {"ärlig", "zebra", "en_US", std::weak_ordering::less},
        {"b", "a", "no-such-locale", std::weak_ordering::greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lhs) + " vs " + c.rhs + " in " + c.locale);
        EXPECT_EQ(DovedeTextOrder::compare(c.lhs, c.rhs, c.locale), c.expected);
    }
}

}  // namespace dovede_text_tests
}  // namespace dovede
