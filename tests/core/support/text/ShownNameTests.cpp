#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/support/text/ShownName.hpp"

namespace dovede {
namespace shown_name_tests {

struct Case {
    const char* name;
    std::string text;
    std::optional<std::string_view> fault;
    std::string cleaned;
    // What the cleaned name is still refused for: a joiner taken from between two scripts
    // leaves a word that mixes them.
    std::optional<std::string_view> cleanedFault = std::nullopt;
};

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

// What a name may hold, and what is kept of outside text made into one.
TEST(ShownName, ANameIsOneLineOfVisibleTextOfBoundedLength) {
    const std::vector<Case> cases = {
        {"a plain name", "Ann Lee", std::nullopt, "Ann Lee"},
        {"letters past ASCII", "Zo\u00EB \u00C5ngstr\u00F6m", std::nullopt, "Zo\u00EB \u00C5ngstr\u00F6m"},
        {"right-to-left letters", "\u05D3\u05E0\u05D4", std::nullopt, "\u05D3\u05E0\u05D4"},
        {"spaces around it", "  Ann  ", std::nullopt, "Ann"},
        {"a terminal escape", "Ann\x1b[2J", ShownName::controlSentence, "Ann[2J"},
        {"a line break", "Ann\nAdmin", ShownName::controlSentence, "AnnAdmin"},
        {"a C1 control", "Ann\u0085", ShownName::controlSentence, "Ann"},
        {"DEL", "Ann\x7f", ShownName::controlSentence, "Ann"},
        {"a line separator", "Ann\u2028Admin", ShownName::controlSentence, "AnnAdmin"},
        {"bytes that are not UTF-8", "Ann\xff", ShownName::controlSentence, "Ann"},
        {"a right-to-left override", "\u202Edevorppa", ShownName::directionSentence, "devorppa"},
        {"an isolate", "Ann\u2066x\u2069", ShownName::directionSentence, "Annx"},
        {"a direction mark", "Ann\u200F", ShownName::directionSentence, "Ann"},
        {"only spaces", "   ", ShownName::requiredSentence, ""},
        {"only hidden characters", "\u202E\x1b", ShownName::controlSentence, ""},
        {"200 characters", repeated("\u00E9", 200), std::nullopt, repeated("\u00E9", 200)},
        {"201 characters", repeated("\u00E9", 201), ShownName::tooLongSentence, repeated("\u00E9", 200)},
        {"100,000 characters", repeated("a", 100'000), ShownName::tooLongSentence, repeated("a", 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownName::personNameFault(c.text), c.fault);
        EXPECT_EQ(ShownName::cleaned(c.text, ShownName::maximumPersonNameLength), c.cleaned);
        EXPECT_FALSE(ShownName::visibleNameFault(ShownName::cleaned(c.text, 200)) &&
                     !ShownName::cleaned(c.text, 200).empty());
    }
    // A cut never leaves a space at the end nor splits a character.
    EXPECT_EQ(ShownName::cleaned("Ann Lee", 4), "Ann");
    EXPECT_EQ(ShownName::cleaned("e\u0301e\u0301", 3), "e\u0301");
}

// By the rules of a visible name (an app's name is held to them alone), names in every
// script pass as they are, the invisible characters their scripts need included; every
// other invisible character is refused and left out of a cleaned name.
TEST(ShownName, OnlyTheInvisibleCharactersAScriptNeedsStay) {
    const std::string scottishFlag = "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F";
    const std::vector<std::string> accepted = {
        "Zoe\u0308 Ma\u0301rquez",                          // accents as marks
        "Nguye\u0302\u0303n Th\u1ECB",                      // two marks on one letter
        "\u674E\u5C0F\u9F8D",                               // CJK
        "\uAE40\uBBFC\uC900",                               // Hangul
        "\u0645\u062D\u0645\u062F \u0639\u0644\u064A",  // Arabic
        "\u0646\u0627\u0645\u0647\u200C\u0647\u0627",   // Persian with a non-joiner
        "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",   // Hebrew with points
        "\u0915\u094D\u200D\u0937 \u0915\u094D\u200C\u0937",  // Devanagari joiners
        "\u0DC1\u0DCA\u200D\u0DBB\u0DD3",                 // Sinhala
        "\u0F66\u0F92\u0FB2\u0F7C\u0F63",                 // Tibetan stacks
        "\U0001F469\u200D\U0001F469\u200D\U0001F467",     // an emoji family
        "Dev \U0001F469\U0001F3FD\u200D\U0001F4BB",        // a skin tone, then a joiner
        "\U0001F3F3\uFE0F\u200D\U0001F308 Pride",          // a selector, then a joiner
        "Team 1\uFE0F\u20E3",                                // a keycap
        "Kai " + scottishFlag,                                // a subdivision flag
        "\u8FBB\U000E0100 \u5B50",                          // an ideograph's variant
        "\u1820\u180B\u1821",                              // a Mongolian letter's form
        "\u2764\uFE0E Ann",                                  // a symbol's text form
        "\u0628\u0650\u200C\u0647",                        // a non-joiner after a vowel sign
        "\u0645\u062D\u0645\u062F\u200C\u0631\u0636\u0627",  // Persian: a non-joiner after a letter that joins nothing forward
        "\u0627\u200C\u0644",                              // a non-joiner after an alef
        "\u0D28\u0D4D\u200D",                              // a Malayalam chillu: a joiner ending the word
        "\u0D05\u0D35\u0D28\u0D4D\u200D \u0D30\u0D3E\u0D1C",  // a chillu before a space
        "a" + repeated("\u0301", ShownName::maximumMarksPerCharacter),
    };
    for (const auto& name : accepted) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ShownName::visibleNameFault(name), std::nullopt);
        EXPECT_EQ(ShownName::cleaned(name, ShownName::maximumPersonNameLength), name);
    }

    const std::vector<Case> refused = {
        {"a zero-width space alone", "\u200B", ShownName::invisibleSentence, ""},
        {"a byte order mark alone", "\uFEFF", ShownName::invisibleSentence, ""},
        {"a word joiner alone", "\u2060", ShownName::invisibleSentence, ""},
        {"a Hangul filler alone", "\u3164", ShownName::invisibleSentence, ""},
        {"a blank Braille pattern alone", "\u2800", ShownName::invisibleSentence, ""},
        {"a soft hyphen alone", "\u00AD", ShownName::invisibleSentence, ""},
        {"a variation selector alone", "\uFE0F", ShownName::invisibleSentence, ""},
        {"tag characters alone", "\U000E0041\U000E0064\U000E006D", ShownName::invisibleSentence, ""},
        {"a joiner alone", "\u200D", ShownName::invisibleSentence, ""},
        {"marks alone", "\u0301\u0301", ShownName::invisibleSentence, ""},
        {"tag characters after a name", "Ann\U000E0061\U000E0064\U000E006D\U000E0069\U000E006E",
         ShownName::formatSentence, "Ann"},
        {"a language tag", "Ann\U000E0001", ShownName::formatSentence, "Ann"},
        {"a non-character", "Ann\uFFFE", ShownName::formatSentence, "Ann"},
        {"a non-character of the Arabic block", "Ann\uFDD0", ShownName::formatSentence, "Ann"},
        {"a non-character of another plane", "Ann\U0001FFFF", ShownName::formatSentence, "Ann"},
        {"interlinear annotation", "Ann\uFFF9Lee\uFFFAx\uFFFB", ShownName::formatSentence, "AnnLeex"},
        {"a deprecated format character", "Ann\u206ALee\u206F", ShownName::formatSentence, "AnnLee"},
        {"a zero-width space inside", "Ann\u200BLee", ShownName::formatSentence, "AnnLee"},
        {"a soft hyphen inside", "Ann\u00ADLee", ShownName::formatSentence, "AnnLee"},
        {"an invisible operator", "Ann\u2062Lee", ShownName::formatSentence, "AnnLee"},
        {"a Hangul filler inside", "Ann\u3164Lee", ShownName::formatSentence, "AnnLee"},
        {"a joiner at the end", "Ann\u200D", ShownName::formatSentence, "Ann"},
        {"a joiner after a space", "Ann \u200DLee", ShownName::formatSentence, "Ann Lee"},
        {"two joiners between letters", "Ann\u200D\u200DLee", ShownName::formatSentence, "AnnLee"},
        {"a joiner between Latin letters", "An\u200Dn", ShownName::formatSentence, "Ann"},
        {"a joiner after a virama before a Latin letter", "\u0915\u094D\u200DAnn", ShownName::formatSentence,
         "\u0915\u094DAnn", ShownName::mixedScriptSentence},
        {"a non-joiner after a virama before a Latin letter", "\u0915\u094D\u200CAnn", ShownName::formatSentence,
         "\u0915\u094DAnn", ShownName::mixedScriptSentence},
        {"a joiner ending a Latin word", "Ann\u200D Lee", ShownName::formatSentence, "Ann Lee"},
        {"a non-joiner between Persian and Latin letters", "\u0647\u200Ca", ShownName::formatSentence,
         "\u0647a", ShownName::mixedScriptSentence},
        {"a non-joiner ending a Persian word", "\u0645\u062D\u0645\u062F\u200C", ShownName::formatSentence,
         "\u0645\u062D\u0645\u062F"},
        {"a blank Braille pattern after a name", "Ann Rivera\u2800", ShownName::blankSentence, "Ann Rivera"},
        {"a blank Braille pattern as the space", "Ann\u2800Rivera", ShownName::blankSentence, "AnnRivera"},
        {"a null notehead inside", "Ann\U0001D159Lee", ShownName::blankSentence, "AnnLee"},
        {"a non-joiner between Latin letters", "Riv\u200Cera", ShownName::formatSentence, "Rivera"},
        {"a text selector after a letter", "ann\uFE0E", ShownName::formatSentence, "ann"},
        {"an emoji selector after a letter", "Ann\uFE0F", ShownName::formatSentence, "Ann"},
        {"a selector after a Latin letter", "Rive\uFE00ra", ShownName::formatSentence, "Rivera"},
        {"an ideographic selector after a letter", "Rivera\U000E0100", ShownName::formatSentence, "Rivera"},
        {"a Mongolian selector after a Latin letter", "Riv\u180Bera", ShownName::formatSentence, "Rivera"},
        {"a non-joiner between emoji", "\U0001F469\u200C\U0001F4BB", ShownName::formatSentence,
         "\U0001F469\U0001F4BB"},
        {"a selector after a space", "Ann \uFE0FLee", ShownName::formatSentence, "Ann Lee"},
        {"another flag's tags", "\U0001F3F4\U000E0075\U000E0073\U000E0074\U000E0078\U000E007F",
         ShownName::formatSentence, "\U0001F3F4"},
        {"a flag's tags after a letter", "A\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         ShownName::formatSentence, "A"},
        {"one mark past the bound", "a" + repeated("\u0301", ShownName::maximumMarksPerCharacter + 1),
         ShownName::marksSentence, "a" + repeated("\u0301", ShownName::maximumMarksPerCharacter)},
        {"a letter under 199 marks", "Ann" + repeated("\u0300", 199), ShownName::marksSentence,
         "Ann" + repeated("\u0300", ShownName::maximumMarksPerCharacter)},
        {"marks joined once a hidden character goes", "a\u0301\u0301\u0301\u200B\u0301\u0301\u0301\u0301",
         ShownName::formatSentence, "a" + repeated("\u0301", ShownName::maximumMarksPerCharacter)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownName::visibleNameFault(c.text), c.fault);
        const std::string cleaned = ShownName::cleaned(c.text, ShownName::maximumPersonNameLength);
        EXPECT_EQ(cleaned, c.cleaned);
        if (!cleaned.empty()) {
            EXPECT_EQ(ShownName::visibleNameFault(cleaned), c.cleanedFault);
        }
    }
    // A cut leaves no joiner waiting for the letter it cut off.
    EXPECT_EQ(ShownName::cleaned("\u0646\u0627\u0645\u0647\u200C\u0647\u0627", 5), "\u0646\u0627\u0645\u0647");
}

// Two names no reader can tell apart have one skeleton.
TEST(ShownName, ConfusableNamesShareTheirSkeleton) {
    const std::string ann = ShownName::confusableSkeleton("Ann Rivera");
    EXPECT_EQ(ShownName::confusableSkeleton("\u0410nn R\u0456vera"), ann);  // Cyrillic A and i
    EXPECT_EQ(ShownName::confusableSkeleton("Ann  Rivera"), ann);
    EXPECT_EQ(ShownName::confusableSkeleton("Ann\u00A0Rivera"), ann);
    EXPECT_EQ(ShownName::confusableSkeleton("\u0392\u043Eb"), ShownName::confusableSkeleton("Bob"));
    EXPECT_NE(ShownName::confusableSkeleton("Ann Rivers"), ann);
    EXPECT_NE(ShownName::confusableSkeleton("Anna Rivera"), ann);
}

// Names that must not be told apart by the eye alone share a comparison form: what draws
// nothing, letter case, compatibility forms, small capitals, white space and punctuation
// make no difference, while a letter of its own does.
TEST(ShownName, LookAlikesShareAComparisonForm) {
    const std::string ann = "Ann Rivera";
    const std::vector<std::pair<const char*, std::string>> same = {
        {"a joiner between Latin letters", "An\u200Dn Rivera"},
        {"a non-joiner between Latin letters", "Ann Riv\u200Cera"},
        {"an emoji selector after a letter", "Ann\uFE0F Rivera"},
        {"a selector after a letter", "Ann Rive\uFE00ra"},
        {"an ideographic selector", "Ann Rivera\U000E0100"},
        {"a Mongolian selector", "Ann Riv\u180Bera"},
        {"fullwidth letters", "\uFF21\uFF4E\uFF4E \uFF32\uFF49\uFF56\uFF45\uFF52\uFF41"},
        {"small capitals", "\u1D00\u0274\u0274 \u0280\u026A\u1D20\u1D07\u0280\u1D00"},
        {"one small capital", "Ann \u0280ivera"},
        {"lower case", "ann rivera"},
        {"capitals", "ANN RIVERA"},
        {"no space", "AnnRivera"},
        {"two spaces", "Ann  Rivera"},
        {"a no-break space", "Ann\u00A0Rivera"},
        {"a full stop after it", "Ann Rivera."},
        {"a middle dot after it", "Ann Rivera\u00B7"},
        {"a one-dot leader after it", "Ann Rivera\u2024"},
        {"a dot above the i", "Ann Ri\u0307vera"},
        {"a capital I", "Ann RIvera"},
        {"a Cyrillic A", "\u0410nn Rivera"},
        {"Cyrillic A and i", "\u0410nn R\u0456vera"},
        // What draws nothing, and marks that draw within a few pixels of none.
        {"a blank Braille pattern after it", "Ann Rivera\u2800"},
        {"a blank Braille pattern as the space", "Ann\u2800Rivera"},
        {"a Hangul filler as the space", "Ann\u3164Rivera"},
        {"a dotless i under a dot", "Ann R\u0131\u0307vera"},
        {"a dot below at the end", "Ann Rivera\u0323"},
        {"a dot below, composed", "Ann River\u1EA1"},
        {"a low line", "Ann Rivera\u0332"},
        {"a Devanagari virama on a Latin letter", "Ann Rivera\u094D"},
        {"a joiner after a virama, then Latin letters", "An\u094D\u200Dn Rivera"},
        {"a mark on a space", "Ann \u0301Rivera"},
        // What draws within a few pixels of nothing and is no name's.
        {"an object replacement character after it", "Ann Rivera\uFFFC"},
        {"an object replacement character inside", "Ann\uFFFC Rivera"},
        {"a modifier low vertical line after it", "Ann Rivera\u02CC"},
        {"a modifier small iota after it", "Ann Rivera\u1DA5"},
        {"a superscript h after it", "Ann Rivera\u02B0"},
    };
    for (const auto& [name, text] : same) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ShownName::looksAlike(text, ann));
    }
    EXPECT_TRUE(ShownName::looksAlike("dee rivera", "dee.rivera"));
    const std::vector<std::pair<const char*, std::string>> apart = {
        {"another letter", "Ann Rivers"},
        {"one letter more", "Anna Rivera"},
        {"an l for the i", "Ann Rlvera"},
        {"an accent", "Ann Rive\u0301ra"},
        {"a diaeresis", "Ann Rive\u0308ra"},
        {"a symbol that draws", "Ann Rivera \u2605"},
    };
    for (const auto& [name, text] : apart) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ShownName::looksAlike(text, ann));
    }
    // A script's own marks make letters of their own: a vowel sign is no look-alike.
    EXPECT_FALSE(ShownName::looksAlike("\u0915\u0947", "\u0915"));
    EXPECT_FALSE(ShownName::looksAlike("\u05E9\u05B8", "\u05E9"));
    // Names of punctuation alone keep it, so they are not all one name.
    EXPECT_FALSE(ShownName::looksAlike("???", "!!!"));
    EXPECT_FALSE(ShownName::looksAlike("\u02CC", "\u02CF"));
    EXPECT_TRUE(ShownName::looksAlike("Ian\u02CF", "Ian"));
    EXPECT_TRUE(ShownName::looksAlike("Tom\u1DA5", "Tom"));
    // The joiners a script needs are left out of the comparison only.
    const std::string persian = "\u0646\u0627\u0645\u0647\u200C\u0647\u0627";
    EXPECT_EQ(ShownName::personNameFault(persian), std::nullopt);
    EXPECT_TRUE(ShownName::looksAlike(persian, "\u0646\u0627\u0645\u0647\u0647\u0627"));
}

// A capital draws as its own look-alikes, which its small letter does not: a capital I
// is a small l, and so is a Tifinagh yan. The skeleton taken before case folding meets
// them; the one taken after it still meets the name in other letter case.
TEST(ShownName, ACapitalsLookAlikesMeetIt) {
    const std::vector<std::pair<std::string, std::string>> alike = {
        {"\u2D4Fan", "Ian"},                  // a Tifinagh yan
        {"\u2D4Fngrid Lee", "Ingrid Lee"},
        {"\u2D4Fvan", "Ivan"},
        {"lan", "Ian"},                        // a small l
        {"lngrid Lee", "Ingrid Lee"},
        {"\u2D4Fan", "IAN"},
        {"\u2D4Fan", "lan"},
        {"\u2160an", "Ian"},                  // a Roman numeral one
        {"ian", "IAN"},
    };
    for (const auto& [one, other] : alike) {
        SCOPED_TRACE(one + " / " + other);
        EXPECT_TRUE(ShownName::looksAlike(one, other));
        EXPECT_TRUE(ShownName::looksAlike(other, one));
    }
    // A small i has its dot: it is no l, and no yan.
    for (const auto& [one, other] : std::vector<std::pair<std::string, std::string>>{
             {"ian", "lan"}, {"ian", "\u2D4Fan"}, {"Ann Rivera", "Ann Rlvera"}, {"Ian", "Jan"}}) {
        SCOPED_TRACE(one + " / " + other);
        EXPECT_FALSE(ShownName::looksAlike(one, other));
    }
    EXPECT_EQ(ShownName::comparisonForms("Ann Rivera").size(), 1u);
    EXPECT_EQ(ShownName::comparisonForms("Ian").size(), 2u);
}

// A word mixing scripts as only a look-alike does is refused; one script a word, and the
// mixes real writing uses, pass.
TEST(ShownName, AWordMixesScriptsOnlyAsWritingDoes) {
    const std::vector<std::string> mixed = {
        "\u0410nn",                 // a Cyrillic A among Latin letters
        "Ann R\u0456vera",          // a Cyrillic i
        "B\u03BFb",                 // a Greek o
        "Jean-\u0410nn",            // across a hyphen
        "\u0391\u043D\u043D\u0430",  // Greek and Cyrillic
        "Rivera\u094D",             // a Devanagari virama on a Latin letter
        "\u0645\u0915\u093F",      // a Devanagari vowel sign on an Arabic letter
        // Latin with any script but Han, kana, Hangul or Bopomofo.
        "\u2D4Fan",                 // a Tifinagh yan
        "\u2D4Fngrid Lee",
        "\u2D4Fvan",
        "I\u142FAN",                // a Canadian syllabics letter
        "Ann Rivera\u0640",         // an Arabic tatweel, Arabic by its script extensions
        "Ann Riv\u0640era",
        "Ann \u13A1ivera",          // a Cherokee letter
        "Ann Rivera\u05D5",         // a Hebrew letter
        "\u0627\u0644\u0640x",      // a Latin letter after Arabic
    };
    for (const auto& name : mixed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ShownName::mixesScripts(name));
        EXPECT_EQ(ShownName::personNameFault(name), ShownName::mixedScriptSentence);
        EXPECT_EQ(ShownName::nameFromAddress(name + "@example.com"), std::nullopt);
    }
    const std::vector<std::string> passing = {
        "Ann Rivera",
        "\u0410\u043D\u043D\u0430 \u0418\u0432\u0430\u043D\u043E\u0432\u0430",  // Cyrillic
        "\u0395\u03BB\u03AD\u03BD\u03B7",                                          // Greek
        "Ann \u0418\u0432\u0430\u043D\u043E\u0432\u0430",                          // a word of each
        "\u5C71\u7530\u305F\u308D\u3046",                                          // kanji with kana
        "\u30C6\u30B9\u30C8Team",                                                  // kana with Latin
        "\uD55C\uAD6D\u4EBA",                                                      // Hangul with Han
        "\u0410\u043D\u043D\u04301",                                              // Cyrillic with a digit
        "\u0645\u062D\u0645\u062F2",                                              // Arabic with a digit
        "\u0915\u094D\u200D\u0937",                                               // Devanagari with a joiner
        "\U0001F469\u200D\U0001F4BB Dev",                                           // emoji
        "\u0915\u094D\u0937",                                                    // a virama on its own script's letter
        "1\uFE0F\u20E3 \u0967",                                                  // marks on a digit
        "\u0645\u064E\u0631",                                                    // a vowel mark of Arabic
        "Zo\u00EB \u0160imkov\u00E1",                                             // Latin letters past ASCII
        "\u0141ukasz Nowak",
        "Nguy\u1EC5n V\u0103n An",                                                 // Vietnamese, composed
        "Nguye\u0302\u0303n Va\u0306n An",                                         // and decomposed
        "\u0645\u062D\u0645\u062F\u200C\u0631\u0636\u0627",                      // Persian with a non-joiner
        "\u0627\u0644\u0639\u0640\u0640\u0644\u064A",                            // Arabic with a tatweel
        "\u0D05\u0D28\u0D4D\u200D\u0D35\u0D30\u0D4D\u200D",                      // Malayalam, chillus with joiners
        "\u0D05\u0D7B\u0D35\u0D7C",                                              // and as letters of their own
        "\uAE40\uBBFC\uC900",                                                     // Korean
        "\u5C71\u7530 \u592A\u90CE",                                              // Japanese
        "\u738B\u5C0F\u660E Wang",                                                // Chinese and Latin, a word each
        "Ann Rivera",
    };
    for (const auto& name : passing) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ShownName::mixesScripts(name));
        EXPECT_EQ(ShownName::visibleNameFault(name), std::nullopt);
    }
}

// The app writes a member's address beside her name to tell two members of one name apart:
// no name holds an at sign of any form, so none can write that text itself.
TEST(ShownName, ANameHoldsNoAtSign) {
    const std::vector<std::pair<const char*, std::string>> imitations = {
        {"an address", "ann@example.com"},
        {"the told-apart text", "Ann Rivera (ann@example.com)"},
        {"a fullwidth at sign", "Ann Rivera (ann\u2026\uFF20example.com)"},
        {"a small at sign", "Ann Rivera (ann\u2026\uFE6Bexample.com)"},
        {"an at sign alone", "@"},
    };
    for (const auto& [name, text] : imitations) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ShownName::holdsAtSign(text));
        EXPECT_EQ(ShownName::personNameFault(text), ShownName::atSignSentence);
    }
    // The part of an address before its "@" starts no name that holds another.
    EXPECT_EQ(ShownName::nameFromAddress("ann\uFF20home@example.com"), std::nullopt);
    EXPECT_EQ(ShownName::nameFromAddress("ann.rivera@example.com"), "ann.rivera");
    for (const std::string text : {"Ann Rivera (ann.example.com)", "Ann \u24D0 Rivera", "Ann & Rivera"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ShownName::holdsAtSign(text));
    }
}

// A person's name holds only what names are made of (the identifier profile's characters,
// with the space, the apostrophes, the hyphens and the full stop): a symbol, the object
// replacement character, a modifier letter or an epigraphic letter draws within a few
// pixels of a name without it, so none is a name, while the names real scripts write pass.
TEST(ShownName, ANameHoldsOnlyWhatNamesAreMadeOf) {
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"an object replacement character at the end", "Ann Rivera\uFFFC"},
        {"an object replacement character inside", "Ann\uFFFC Rivera"},
        {"an epigraphic I longa for the I of Ian", "\uA7FEan"},
        {"a modifier low vertical line after a name", "Ann Rivera\u02CC"},
        {"a modifier low acute accent", "Ian\u02CF"},
        {"a modifier small iota", "Tom\u1DA5"},
        {"a symbol", "Ann Rivera \u2605"},
        {"an emoji", "Sam \U0001F469\u200D\U0001F4BB"},
        {"an IPA letter", "Ann Ri\u028Bera"},
        {"fullwidth letters", "\uFF21nn"},
        {"a Tifinagh letter alone", "\u2D4F\u2D4F"},
        {"a colon", "Ann: approved"},
        {"Hebrew points", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ShownName::holdsNonNameCharacter(text));
        EXPECT_EQ(ShownName::personNameFault(text), ShownName::characterSentence);
        // Started from an address, the name leaves the character out.
        EXPECT_FALSE(ShownName::holdsNonNameCharacter(ShownName::nameFromAddress(text + "@example.com").value_or("")));
    }
    const std::vector<std::string> kept = {
        "Jos\u00E9 \u00C1lvarez",
        "\u0141ukasz \u017B\u00F3\u0142\u0107",
        "Nguy\u1EC5n V\u0103n Anh",
        "Nguye\u0302\u0303n Va\u0306n Anh",
        "\uAE40\uBBFC\uC900",
        "\u5C71\u7530 \u592A\u90CE",
        "\u5C71\u7530\u3000\u592A\u90CE",  // with the ideographic space
        "\u3084\u307E\u3060",
        "\u0645\u0647\u0631\u0646\u0648\u0634 \u0646\u06CC\u06A9\u200C\u0646\u0627\u0645",  // Persian, a non-joiner
        "O'Brien",
        "Anne-Marie",
        "D\u2019Angelo",
        "Jean\u2010Luc",
        "J. R. Smith",
        "Agent 007",
        "\u05E9\u05DC\u05D5\u05DD",                     // Hebrew
        "\u0915\u094D\u200D\u0937",                     // Devanagari with a joiner
        "\u0410\u043D\u043D\u0430 \u0418\u0432\u0430\u043D\u043E\u0432\u0430",
        "Hawai\u02BBi",                                   // the okina
    };
    for (const auto& name : kept) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ShownName::holdsNonNameCharacter(name));
        EXPECT_EQ(ShownName::personNameFault(name), std::nullopt);
        EXPECT_EQ(ShownName::writtenNameFault(name), std::nullopt);
    }
    // The part of an address before its "@" starts a name of what names are made of: the
    // plus sign of a sub-address is a space between words.
    EXPECT_EQ(ShownName::nameFromAddress("ann+work@example.com"), "ann work");
    EXPECT_EQ(ShownName::nameFromAddress("o'brien@example.com"), "o'brien");
    EXPECT_EQ(ShownName::nameFromAddress("\uA7FE\u2605@example.com"), std::nullopt);
}

// A name written inside other text (a blocker's who, the who of its reason) may hold
// punctuation and the ASCII a firm's name uses, but no character that only draws as a
// name does.
TEST(ShownName, ANameWrittenInTextHoldsNoSymbolOrLetterNamesAreNotWrittenWith) {
    for (const std::string text : {"Legal (EU)", "R&D + Legal", "Acme \u2014 legal", "\u00ABHire firm\u00BB", "Ann Rivera."}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShownName::writtenNameFault(text), std::nullopt);
    }
    for (const std::string text : {"Ann Rivera\uFFFC", "\uA7FEan", "Tom\u1DA5", "Ann Rivera\u02CC", "Legal \u2605",
                                   "\u2D4Fan"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShownName::writtenNameFault(text), ShownName::writtenNameSentence);
    }
}

}  // namespace shown_name_tests
}  // namespace dovede
