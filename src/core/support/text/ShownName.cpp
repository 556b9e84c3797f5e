#include "core/support/text/ShownName.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::ShownName {

namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t variationSelector16 = 0xFE0F;
constexpr char32_t blackFlag = 0x1F3F4;
constexpr char32_t blankBraillePattern = 0x2800;
constexpr char32_t musicalNullNotehead = 0x1D159;
// No character: before the first, after the last.
constexpr char32_t none = 0x110000;

char32_t shownCodePoint(const unsigned char* bytes, std::size_t length) {
    if (length == 2) return char32_t(bytes[0] & 0x1F) << 6 | char32_t(bytes[1] & 0x3F);
    if (length == 3) return char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | char32_t(bytes[2] & 0x3F);
    return char32_t(bytes[0] & 0x07) << 18 | char32_t(bytes[1] & 0x3F) << 12 | char32_t(bytes[2] & 0x3F) << 6 |
           char32_t(bytes[3] & 0x3F);
}

bool isNameLineBreak(char32_t codePoint) { return codePoint == 0x2028 || codePoint == 0x2029; }

// One character of a text; a byte that is not UTF-8 is U+FFFD with an empty text.
struct Scalar {
    char32_t codePoint;
    std::string_view piece;
};

// Calls `visit(codePoint, bytes)` for each character; a byte that is not UTF-8 is given as
// U+FFFD with an empty text. Stops when `visit` answers false.
template <typename Visit>
void eachNameCharacter(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        char32_t codePoint = bytes[at];
        std::string_view piece = text.substr(at, 1);
        if (bytes[at] >= 0x80) {
            length = utf8::wellFormedLength(bytes, at, text.size());
            if (length == 0) {
                length = 1;
                codePoint = 0xFFFD;
                piece = {};
            } else {
                codePoint = shownCodePoint(bytes + at, length);
                piece = text.substr(at, length);
            }
        }
        if (!visit(codePoint, piece)) return;
        at += length;
    }
}

std::vector<Scalar> scalarsOf(std::string_view text) {
    std::vector<Scalar> scalars;
    scalars.reserve(text.size());
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        scalars.push_back({codePoint, piece});
        return true;
    });
    return scalars;
}

UChar32 icu(char32_t codePoint) { return static_cast<UChar32>(codePoint); }
std::int32_t categoryMask(char32_t codePoint) { return U_GET_GC_MASK(icu(codePoint)); }
bool isLetter(char32_t codePoint) { return (categoryMask(codePoint) & U_GC_L_MASK) != 0; }
bool isMark(char32_t codePoint) { return (categoryMask(codePoint) & U_GC_M_MASK) != 0; }
bool has(char32_t codePoint, UProperty property) { return u_hasBinaryProperty(icu(codePoint), property) != 0; }
bool isPictographic(char32_t codePoint) { return has(codePoint, UCHAR_EXTENDED_PICTOGRAPHIC); }
bool isTag(char32_t codePoint) { return codePoint >= 0xE0000 && codePoint <= 0xE007F; }

// A symbol whose glyph is empty: it takes a letter's room and draws nothing there, so it
// stands in for a space no rule of white space sees.
bool isBlankSymbol(char32_t codePoint) { return codePoint == blankBraillePattern || codePoint == musicalNullNotehead; }

// Whether the character draws nothing at all: white space, a default-ignorable character
// (joiners, selectors, tags, Hangul fillers) or a blank symbol.
bool drawsNothing(char32_t codePoint) {
    return has(codePoint, UCHAR_WHITE_SPACE) || has(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           isBlankSymbol(codePoint);
}

// Whether the character draws something of its own: a letter, digit, punctuation or
// symbol that is neither white space nor blank.
bool isVisible(char32_t codePoint) {
    constexpr std::int32_t drawn = U_GC_L_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK | U_GC_CO_MASK;
    return (categoryMask(codePoint) & drawn) != 0 && !drawsNothing(codePoint);
}

// The tag characters of the three subdivision flags that follow a black flag: "gbeng",
// "gbsct" and "gbwls", each ended by the cancel tag.
std::size_t subdivisionFlagTagsAt(const std::vector<Scalar>& scalars, std::size_t at) {
    static constexpr std::array<std::u32string_view, 3> flags = {
        U"\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
        U"\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
        U"\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F",
    };
    for (const auto flag : flags) {
        if (scalars.size() - at < flag.size()) continue;
        bool matches = true;
        for (std::size_t index = 0; index < flag.size() && matches; ++index) {
            matches = scalars[at + index].codePoint == flag[index];
        }
        if (matches) return flag.size();
    }
    return 0;
}

enum class Verdict { kept, control, direction, format, blank, marks };

constexpr std::uint8_t viramaCombiningClass = 9;

bool afterVirama(char32_t codePoint) { return u_getCombiningClass(icu(codePoint)) == viramaCombiningClass; }

std::int32_t joiningType(char32_t codePoint) {
    return codePoint == none ? U_JT_NON_JOINING : u_getIntPropertyValue(icu(codePoint), UCHAR_JOINING_TYPE);
}

bool inScript(char32_t codePoint, UScriptCode script) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(icu(codePoint), &status) == script && U_SUCCESS(status);
}

UScriptCode scriptOf(char32_t codePoint) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(icu(codePoint), &status);
    return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

// Whether the character is written in a script of its own rather than with any (digits,
// punctuation, marks that go on every script's letters).
bool hasOwnScript(UScriptCode script) {
    return script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_INVALID_CODE;
}

// Whether the two characters are written in one script: the script of either is among
// those the other is used with.
bool shareScript(char32_t one, char32_t other) {
    const UScriptCode first = scriptOf(one);
    const UScriptCode second = scriptOf(other);
    if (first == second) return true;
    return (hasOwnScript(first) && uscript_hasScript(icu(other), first)) ||
           (hasOwnScript(second) && uscript_hasScript(icu(one), second));
}

// Whether the letter is of a script whose letters join (Arabic, Syriac, N'Ko, Mongolian):
// after any of them a non-joiner keeps the next letter's own form, as Persian writes it
// after letters that join forward and after those that do not alike.
bool joinsInItsScript(char32_t codePoint) {
    const std::int32_t type = joiningType(codePoint);
    return isLetter(codePoint) && (type == U_JT_RIGHT_JOINING || type == U_JT_DUAL_JOINING ||
                                   type == U_JT_LEFT_JOINING || type == U_JT_JOIN_CAUSING);
}

// Whether a word ends after this character: the text ends, or white space or punctuation
// follows.
bool endsWord(char32_t next) {
    return next == none || has(next, UCHAR_WHITE_SPACE) || (categoryMask(next) & U_GC_P_MASK) != 0;
}

// Whether the mark belongs to scripts of their own, none of them its base letter's (a
// Devanagari virama on a Latin letter): no script's writing does that, and it draws within
// a few pixels of the letter alone. A base of no script of its own (a digit, a symbol, an
// emoji) takes any mark.
bool markOfAnotherScript(char32_t mark, char32_t base) {
    if (base == none || !hasOwnScript(scriptOf(base))) return false;
    const UScriptCode baseScript = scriptOf(base);
    std::array<UScriptCode, 32> scripts{};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count =
        uscript_getScriptExtensions(icu(mark), scripts.data(), static_cast<std::int32_t>(scripts.size()), &status);
    if (U_FAILURE(status)) return false;
    bool ofItsOwn = false;
    for (std::int32_t index = 0; index < count; ++index) {
        if (scripts[static_cast<std::size_t>(index)] == baseScript) return false;
        ofItsOwn = ofItsOwn || hasOwnScript(scripts[static_cast<std::size_t>(index)]);
    }
    return ofItsOwn;
}

// Whether the variation selector selects a form of the character before it: an emoji's
// text or emoji presentation, an ideograph's variant, a Mongolian letter's form. None of
// the standard variants is of a Latin, Greek or Cyrillic letter, where a selector only
// hides a difference between two names.
bool selects(char32_t selector, char32_t base) {
    if (selector == 0xFE0E || selector == variationSelector16) return has(base, UCHAR_EMOJI);
    if (selector >= 0xE0100) return has(base, UCHAR_IDEOGRAPHIC);
    if (selector >= 0x180B && selector <= 0x180F) return inScript(base, USCRIPT_MONGOLIAN);
    return !(isLetter(base) &&
             (inScript(base, USCRIPT_LATIN) || inScript(base, USCRIPT_GREEK) || inScript(base, USCRIPT_CYRILLIC)));
}

// What the rules make of each character of a text, in order: `judge(verdict, scalar)` is
// called once for each. A character is judged by the ones kept before it (and, for a
// joiner, the one after it), so a text made of the kept ones is judged kept throughout.
struct Judged {
    bool visible = false;
    bool format = false;
    bool blank = false;
    bool marks = false;
};

template <typename Judge>
Judged judged(const std::vector<Scalar>& scalars, Judge judge) {
    Judged found;
    char32_t lastKept = none;
    bool pictographicBase = false;
    std::size_t marks = 0;
    // The last kept character that is not transparent to joining.
    char32_t lastJoining = none;
    const auto keep = [&](const Scalar& scalar) {
        judge(Verdict::kept, scalar);
        lastKept = scalar.codePoint;
        if (joiningType(lastKept) != U_JT_TRANSPARENT) lastJoining = lastKept;
    };
    const auto refuse = [&](Verdict verdict, const Scalar& scalar) {
        if (verdict == Verdict::format) found.format = true;
        if (verdict == Verdict::blank) found.blank = true;
        if (verdict == Verdict::marks) found.marks = true;
        judge(verdict, scalar);
    };
    // A character a variation selector or a mark may follow.
    const auto afterBase = [&] {
        return lastKept != none && !isMark(lastKept) && !has(lastKept, UCHAR_WHITE_SPACE) &&
               u_charType(icu(lastKept)) != U_FORMAT_CHAR;
    };
    for (std::size_t at = 0; at < scalars.size(); ++at) {
        const Scalar& scalar = scalars[at];
        const char32_t c = scalar.codePoint;
        const char32_t next = at + 1 < scalars.size() ? scalars[at + 1].codePoint : none;
        if (scalar.piece.empty() || IsolatedText::isControl(c) || isNameLineBreak(c)) {
            refuse(Verdict::control, scalar);
        } else if (IsolatedText::isBidiControl(c)) {
            refuse(Verdict::direction, scalar);
        } else if (has(c, UCHAR_NONCHARACTER_CODE_POINT)) {
            refuse(Verdict::format, scalar);
        } else if (c == zeroWidthJoiner || c == zeroWidthNonJoiner) {
            // Only where the script's writing takes it: after a virama, before a letter of
            // the virama's own script (Devanagari, Sinhala), or a joiner ending a word
            // there (a Malayalam chillu); a non-joiner between two letters of a script
            // whose letters join (Arabic, Persian). Between Latin letters it draws nothing
            // and only hides text.
            const bool afterLetter = lastKept != none && (isLetter(lastKept) || isMark(lastKept));
            const bool nextLetter = next != none && isLetter(next);
            const bool viramaJoin =
                afterLetter && afterVirama(lastKept) &&
                ((nextLetter && shareScript(lastKept, next)) || (c == zeroWidthJoiner && endsWord(next)));
            const bool cursiveBreak = c == zeroWidthNonJoiner && afterLetter && nextLetter &&
                                      joinsInItsScript(lastJoining) && shareScript(lastJoining, next);
            const bool betweenLetters = viramaJoin || cursiveBreak;
            const bool betweenEmoji = c == zeroWidthJoiner && pictographicBase && lastKept != none &&
                                      (isPictographic(lastKept) || has(lastKept, UCHAR_EMOJI_MODIFIER) ||
                                       lastKept == variationSelector16) &&
                                      next != none && isPictographic(next);
            if (betweenLetters || betweenEmoji) {
                keep(scalar);
            } else {
                refuse(Verdict::format, scalar);
            }
        } else if (isTag(c)) {
            const std::size_t flag = lastKept == blackFlag ? subdivisionFlagTagsAt(scalars, at) : 0;
            if (flag == 0) {
                refuse(Verdict::format, scalar);
                continue;
            }
            for (std::size_t index = 0; index < flag; ++index) keep(scalars[at + index]);
            at += flag - 1;
        } else if (has(c, UCHAR_VARIATION_SELECTOR)) {
            if (afterBase() && selects(c, lastKept)) {
                keep(scalar);
                ++marks;
            } else {
                refuse(Verdict::format, scalar);
            }
        } else if (u_charType(icu(c)) == U_FORMAT_CHAR || has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
            refuse(Verdict::format, scalar);
        } else if (isBlankSymbol(c)) {
            refuse(Verdict::blank, scalar);
        } else if (isMark(c)) {
            if (marks >= maximumMarksPerCharacter) {
                refuse(Verdict::marks, scalar);
            } else {
                keep(scalar);
                ++marks;
            }
        } else {
            // A skin tone stays with the emoji it follows.
            if (!(pictographicBase && has(c, UCHAR_EMOJI_MODIFIER))) pictographicBase = isPictographic(c);
            marks = 0;
            found.visible = found.visible || isVisible(c);
            keep(scalar);
        }
    }
    return found;
}

// The characters the rules keep, in order.
std::string keptOf(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    (void)judged(scalarsOf(text), [&](Verdict verdict, const Scalar& scalar) {
        if (verdict == Verdict::kept) kept.append(scalar.piece);
    });
    return kept;
}

std::string collapsedWhiteSpace(std::string_view text) {
    std::string collapsed;
    collapsed.reserve(text.size());
    bool inSpace = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        if (text::isWhitespaceOrNewline(codePoint) || has(codePoint, UCHAR_WHITE_SPACE)) {
            inSpace = true;
            return true;
        }
        if (inSpace && !collapsed.empty()) collapsed += ' ';
        inSpace = false;
        collapsed.append(piece);
        return true;
    });
    return collapsed;
}

struct SpoofCheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker for the process: once opened it is only read, from any thread.
const USpoofChecker* spoofChecker() {
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        if (U_FAILURE(status)) opened = nullptr;
        return std::unique_ptr<USpoofChecker, SpoofCheckerClose>(opened);
    }();
    return checker.get();
}

// One checker of the highly restrictive level, for the process: once set up it is only
// read. A word passes in one script, or in Latin with Han and kana, Han and Bopomofo, or
// Han and Hangul; each character of the Common and Inherited scripts counts by its script
// extensions (a tatweel is Arabic, so it makes a Latin word a mix).
const USpoofChecker* scriptMixChecker() {
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        if (U_FAILURE(status)) return std::unique_ptr<USpoofChecker, SpoofCheckerClose>();
        uspoof_setChecks(opened, USPOOF_RESTRICTION_LEVEL, &status);
        uspoof_setRestrictionLevel(opened, USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status)) {
            uspoof_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<USpoofChecker, SpoofCheckerClose>(opened);
    }();
    return checker.get();
}

const icu::Normalizer2* foldingNormalizer() {
    static const icu::Normalizer2* normalizer = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFKCCasefoldInstance(status);
        return U_FAILURE(status) ? nullptr : instance;
    }();
    return normalizer;
}

// NFKC with case folding, which also leaves out every default-ignorable character.
icu::UnicodeString folded(const icu::UnicodeString& text) {
    const icu::Normalizer2* normalizer = foldingNormalizer();
    if (normalizer == nullptr) return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = normalizer->normalize(text, status);
    return U_FAILURE(status) ? text : out;
}

icu::UnicodeString skeletonOf(const icu::UnicodeString& text) {
    const USpoofChecker* checker = spoofChecker();
    if (checker == nullptr) return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    uspoof_getSkeletonUnicodeString(checker, 0, text, out, &status);
    return U_FAILURE(status) ? text : out;
}

// The blocks that hold small capitals (IPA, phonetic extensions, Latin Extended-D and
// Latin Extended-G): only their characters are read by name.
bool mayBeSmallCapital(UChar32 codePoint) {
    return (codePoint >= 0x0250 && codePoint <= 0x02AF) || (codePoint >= 0x1D00 && codePoint <= 0x1DBF) ||
           (codePoint >= 0xA720 && codePoint <= 0xA7FF) || (codePoint >= 0x1DF00 && codePoint <= 0x1DFFF);
}

// The small letter a small capital draws ("LATIN LETTER SMALL CAPITAL R" draws "r"), or
// the character itself.
UChar32 withoutSmallCapital(UChar32 codePoint) {
    if (!mayBeSmallCapital(codePoint)) return codePoint;
    std::array<char, 128> name{};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = u_charName(codePoint, U_UNICODE_CHAR_NAME, name.data(), name.size(), &status);
    if (U_FAILURE(status) || length <= 0) return codePoint;
    std::string text(name.data(), static_cast<std::size_t>(length));
    constexpr std::string_view smallCapital = "LETTER SMALL CAPITAL ";
    const auto at = text.find(smallCapital);
    if (at == std::string::npos) return codePoint;
    text.replace(at, smallCapital.size(), "SMALL LETTER ");
    status = U_ZERO_ERROR;
    const UChar32 letter = u_charFromName(U_UNICODE_CHAR_NAME, text.c_str(), &status);
    return U_FAILURE(status) ? codePoint : letter;
}

const icu::Normalizer2* canonicalNormalizer(bool composing) {
    static const icu::Normalizer2* decomposing = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
        return U_FAILURE(status) ? nullptr : instance;
    }();
    static const icu::Normalizer2* composed = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
        return U_FAILURE(status) ? nullptr : instance;
    }();
    return composing ? composed : decomposing;
}

constexpr UChar32 combiningDotAbove = 0x0307;
constexpr UChar32 combiningDotBelow = 0x0323;

// A mark of one dot, above or below a letter: at the app's sizes a letter with it draws
// within a few pixels of the letter without it ("ạ" of "a", "ż" of "z", a dotless
// i under a dot of an i).
bool isFaintMark(UChar32 codePoint) { return codePoint == combiningDotAbove || codePoint == combiningDotBelow; }

// The letter without the faint marks it is made of ("ạ" is "a", "ệ" is "ê"),
// or the letter itself.
icu::UnicodeString withoutFaintMarks(UChar32 codePoint) {
    const icu::Normalizer2* decomposing = canonicalNormalizer(false);
    const icu::Normalizer2* composing = canonicalNormalizer(true);
    icu::UnicodeString parts;
    if (decomposing == nullptr || composing == nullptr || !decomposing->getDecomposition(codePoint, parts)) {
        return icu::UnicodeString(codePoint);
    }
    icu::UnicodeString kept;
    bool left = false;
    for (std::int32_t at = 0; at < parts.length();) {
        const UChar32 part = parts.char32At(at);
        at += U16_LENGTH(part);
        if (isFaintMark(part)) {
            left = true;
        } else {
            kept.append(part);
        }
    }
    if (!left) return icu::UnicodeString(codePoint);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = composing->normalize(kept, status);
    return U_FAILURE(status) ? kept : out;
}

// Whether a mark drawn on the base is one that makes no letter of it: the scripts whose
// letters take their accents as letters of their own (Latin, Greek, Cyrillic) and digits
// and symbols. Once composed, a mark left beside such a base makes no letter that a reader
// reads apart from the base alone ("a" under a low line, a dotless i under a dot).
bool takesMarksAsLetters(UChar32 base) {
    const UScriptCode script = scriptOf(static_cast<char32_t>(base));
    return script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC ||
           script == USCRIPT_COMMON;
}

// The composed text (NFKC, case folded or not) as it draws: white space, punctuation and
// what draws nothing left out with the marks on them, small capitals read as their
// letters, and the marks that draw within a few pixels of none left out (one dot above or
// below, a mark of another script than its letter's, a mark that makes no new letter);
// none when nothing but white space and punctuation is left.
std::optional<icu::UnicodeString> drawnLettersOf(const icu::UnicodeString& text) {
    icu::UnicodeString letters;
    UChar32 base = U_SENTINEL;
    bool baseKept = false;
    for (std::int32_t at = 0; at < text.length();) {
        const UChar32 c = text.char32At(at);
        at += U16_LENGTH(c);
        if ((U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) {
            const bool faint = isFaintMark(c) || markOfAnotherScript(static_cast<char32_t>(c), static_cast<char32_t>(base)) ||
                               (u_charType(c) == U_NON_SPACING_MARK && takesMarksAsLetters(base));
            if (baseKept && !faint) letters.append(c);
            continue;
        }
        base = c;
        baseKept = !(u_isUWhiteSpace(c) || (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0 || drawsNothing(static_cast<char32_t>(c)));
        if (baseKept) letters.append(withoutFaintMarks(withoutSmallCapital(c)));
    }
    if (letters.isEmpty()) return std::nullopt;
    return letters;
}

const icu::Normalizer2* compatibilityNormalizer() {
    static const icu::Normalizer2* normalizer = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFKCInstance(status);
        return U_FAILURE(status) ? nullptr : instance;
    }();
    return normalizer;
}

// NFKC with letter case kept, and every default-ignorable character left out, as the
// folding leaves them out: a capital's own look-alikes are those of the capital (a
// capital I draws as a small l, and so does the Tifinagh letter yan), which its small
// letter no longer has.
icu::UnicodeString unfolded(const icu::UnicodeString& text) {
    const icu::Normalizer2* normalizer = compatibilityNormalizer();
    icu::UnicodeString composed = text;
    if (normalizer != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString out = normalizer->normalize(text, status);
        if (U_SUCCESS(status)) composed = out;
    }
    icu::UnicodeString kept;
    for (std::int32_t at = 0; at < composed.length();) {
        const UChar32 c = composed.char32At(at);
        at += U16_LENGTH(c);
        if (!has(static_cast<char32_t>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) kept.append(c);
    }
    return kept;
}

// The text's form as it draws (`drawnLettersOf`), taken to its skeleton. A skeleton may
// hold capitals or compatibility forms of its own, or a letter under a mark it no longer
// makes a letter with (a dotless i's skeleton is an i, under the dot it carried): folded
// once more, read as it draws again.
icu::UnicodeString lookForm(const icu::UnicodeString& text) {
    const icu::UnicodeString once = skeletonOf(drawnLettersOf(text).value_or(text));
    const icu::UnicodeString again = folded(once);
    return skeletonOf(drawnLettersOf(again).value_or(again));
}

// The characters the identifier profile takes beside ICU's recommended set (UTS #39's
// Inclusion: Identifier_Status Allowed, Identifier_Type Inclusion) that names use, the
// colon left out, and the spaces between words.
constexpr std::array<char32_t, 19> nameCharactersBesideRecommended = {
    U' ',       // space
    U'\'',      // apostrophe: O'Brien
    U'-',       // hyphen-minus: Anne-Marie
    U'.',       // full stop: J. R. Smith
    0x00B7,     // middle dot: Catalan l·l
    0x0375,     // Greek lower numeral sign
    0x058A,     // Armenian hyphen
    0x05F3,     // Hebrew geresh
    0x05F4,     // Hebrew gershayim
    0x06FD,     // Arabic sign sindhi ampersand
    0x06FE,     // Arabic sign sindhi postposition men
    0x0F0B,     // Tibetan mark intersyllabic tsheg
    zeroWidthNonJoiner,
    zeroWidthJoiner,
    0x2010,     // hyphen
    0x2019,     // right single quotation mark, the typographic apostrophe: D’Angelo
    0x2027,     // hyphenation point
    0x30A0,     // Katakana-Hiragana double hyphen
    0x30FB,     // Katakana middle dot
};
constexpr char32_t ideographicSpace = 0x3000;

// The recommended set of ICU's spoof checker, for the process: once made it is only read.
const USet* recommendedCharacters() {
    static const USet* set = [] {
        UErrorCode status = U_ZERO_ERROR;
        const USet* recommended = uspoof_getRecommendedSet(&status);
        return U_FAILURE(status) ? nullptr : recommended;
    }();
    return set;
}

}  // namespace

bool isNameCharacter(char32_t codePoint);

namespace {

// Whether the character draws within a few pixels of nothing beside a name and is no
// character a name is made of: the object replacement character (nothing at the end of a
// line), and the modifier letters and symbols outside the identifier profile (a low
// vertical line, a low acute accent, a small iota, a superscript h).
bool drawsAlmostNothing(UChar32 codePoint) {
    constexpr UChar32 objectReplacement = 0xFFFC;
    if (codePoint == objectReplacement) return true;
    const bool modifier = (U_GET_GC_MASK(codePoint) & (U_GC_LM_MASK | U_GC_SK_MASK)) != 0;
    return modifier && !isNameCharacter(static_cast<char32_t>(codePoint));
}

// The text without what draws almost nothing (`drawsAlmostNothing`), taken out before
// compatibility folding makes a modifier letter the letter it modifies; the text itself
// when nothing else is left.
icu::UnicodeString withoutAlmostNothing(const icu::UnicodeString& text) {
    icu::UnicodeString kept;
    for (std::int32_t at = 0; at < text.length();) {
        const UChar32 c = text.char32At(at);
        at += U16_LENGTH(c);
        if (!drawsAlmostNothing(c)) kept.append(c);
    }
    return kept.isEmpty() ? text : kept;
}

}  // namespace

bool isNameCharacter(char32_t codePoint) {
    if (codePoint == ideographicSpace || std::ranges::find(nameCharactersBesideRecommended, codePoint) !=
                                             nameCharactersBesideRecommended.end()) {
        return true;
    }
    const USet* recommended = recommendedCharacters();
    return recommended != nullptr && uset_contains(recommended, icu(codePoint)) != 0;
}

bool holdsNonNameCharacter(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        found = piece.empty() || !isNameCharacter(codePoint);
        return !found;
    });
    return found;
}

std::optional<std::string_view> writtenNameFault(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        const bool printableAscii = codePoint >= 0x20 && codePoint < 0x7F;
        const bool punctuation = (categoryMask(codePoint) & U_GC_P_MASK) != 0;
        found = piece.empty() || !(printableAscii || punctuation || has(codePoint, UCHAR_WHITE_SPACE) ||
                                   isNameCharacter(codePoint));
        return !found;
    });
    if (found) return writtenNameSentence;
    return std::nullopt;
}

bool mixesScripts(std::string_view text) {
    bool mixed = false;
    char32_t base = none;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view) {
        if (!isMark(codePoint)) {
            base = codePoint;
            return true;
        }
        mixed = markOfAnotherScript(codePoint, base);
        return !mixed;
    });
    if (mixed) return true;
    const USpoofChecker* checker = scriptMixChecker();
    if (checker == nullptr) return false;
    std::size_t wordStart = std::string_view::npos;
    const auto judgeWord = [&](std::size_t end) {
        if (wordStart == std::string_view::npos) return;
        const std::string_view word = text.substr(wordStart, end - wordStart);
        wordStart = std::string_view::npos;
        if (word.size() > static_cast<std::size_t>(INT32_MAX)) return;
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t result =
            uspoof_checkUTF8(checker, word.data(), static_cast<std::int32_t>(word.size()), nullptr, &status);
        if (U_SUCCESS(status) && (result & USPOOF_RESTRICTION_LEVEL) != 0) mixed = true;
    };
    std::size_t at = 0;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        const std::size_t length = piece.empty() ? 1 : piece.size();
        if (text::isWhitespaceOrNewline(codePoint) || has(codePoint, UCHAR_WHITE_SPACE)) {
            judgeWord(at);
        } else if (wordStart == std::string_view::npos) {
            wordStart = at;
        }
        at += length;
        return !mixed;
    });
    judgeWord(text.size());
    return mixed;
}

bool holdsControl(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        found = piece.empty() || IsolatedText::isControl(codePoint) || isNameLineBreak(codePoint);
        return !found;
    });
    return found;
}

bool holdsDirectionControl(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view) {
        found = IsolatedText::isBidiControl(codePoint);
        return !found;
    });
    return found;
}

std::optional<std::string_view> shownTextFault(std::string_view text) {
    if (holdsControl(text)) return controlSentence;
    if (holdsDirectionControl(text)) return directionSentence;
    if (text::trimmed(text).empty()) return requiredSentence;
    const Judged found = judged(scalarsOf(text), [](Verdict, const Scalar&) {});
    if (!found.visible) return invisibleSentence;
    if (found.format) return formatSentence;
    if (found.blank) return blankSentence;
    if (found.marks) return marksSentence;
    return std::nullopt;
}

bool holdsAtSign(std::string_view text) {
    if (text.find('@') != std::string_view::npos) return true;
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX / 4));
    const icu::UnicodeString form = skeletonOf(folded(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length))));
    return form.indexOf(static_cast<char16_t>(u'@')) >= 0;
}

std::optional<std::string_view> visibleNameFault(std::string_view name) {
    if (const auto fault = shownTextFault(name)) return fault;
    if (text::unicodeScalarCount(text::trimmed(name)) > maximumPersonNameLength) return tooLongSentence;
    if (mixesScripts(name)) return mixedScriptSentence;
    if (holdsAtSign(name)) return atSignSentence;
    return std::nullopt;
}

std::optional<std::string_view> personNameFault(std::string_view name) {
    if (const auto fault = visibleNameFault(name)) return fault;
    if (holdsNonNameCharacter(text::trimmedView(name))) return characterSentence;
    return std::nullopt;
}

std::string cleaned(std::string_view text, std::size_t maximumScalars) {
    // Cutting can leave a joiner with nothing after it: kept again until nothing changes
    // (each round only drops characters).
    std::string name = text::trimmed(text::prefixWithinScalarLimit(text::trimmed(keptOf(text)), maximumScalars));
    while (true) {
        std::string again = text::trimmed(keptOf(name));
        if (again == name) break;
        name = std::move(again);
    }
    const Judged found = judged(scalarsOf(name), [](Verdict, const Scalar&) {});
    return found.visible ? name : std::string();
}

std::optional<std::string> nameFromAddress(std::string_view email) {
    std::string spaced;
    eachNameCharacter(cleaned(email.substr(0, email.find('@')), maximumPersonNameLength),
                      [&](char32_t codePoint, std::string_view piece) {
                          if (codePoint > U' ' && codePoint < 0x7F && !isNameCharacter(codePoint)) {
                              spaced += ' ';
                          } else {
                              spaced.append(piece);
                          }
                          return true;
                      });
    std::string name = collapsedWhiteSpace(text::trimmed(spaced));
    if (name.empty() || personNameFault(name)) return std::nullopt;
    return name;
}

std::string confusableSkeleton(std::string_view name) {
    const std::string collapsed = collapsedWhiteSpace(name);
    const USpoofChecker* checker = spoofChecker();
    if (checker == nullptr || collapsed.size() > static_cast<std::size_t>(INT32_MAX / 4)) return collapsed;
    const auto length = static_cast<std::int32_t>(collapsed.size());
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t needed = uspoof_getSkeletonUTF8(checker, 0, collapsed.data(), length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return collapsed;
    std::string skeleton(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUTF8(checker, 0, collapsed.data(), length, skeleton.data(), needed, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return collapsed;
    return skeleton;
}

std::vector<std::string> comparisonForms(std::string_view name) {
    // Screens ask for the forms of the same few names over and over (each card's holder,
    // each member): each thread keeps the last ones it made, a bounded number of short
    // names.
    constexpr std::size_t remembered = 1024;
    constexpr std::size_t rememberedLength = 1024;
    thread_local std::unordered_map<std::string, std::vector<std::string>> recent;
    if (name.size() <= rememberedLength) {
        if (const auto found = recent.find(std::string(name)); found != recent.end()) return found->second;
    }
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(name.size(), INT32_MAX / 4));
    const icu::UnicodeString text =
        withoutAlmostNothing(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), length)));
    std::vector<std::string> forms;
    const std::array<icu::UnicodeString, 2> made = {lookForm(folded(text)), lookForm(unfolded(text))};
    for (const icu::UnicodeString& form : made) {
        std::string out;
        form.toUTF8String(out);
        if (std::ranges::find(forms, out) == forms.end()) forms.push_back(std::move(out));
    }
    if (name.size() <= rememberedLength) {
        if (recent.size() >= remembered) recent.clear();
        recent.emplace(std::string(name), forms);
    }
    return forms;
}

bool looksAlike(std::string_view one, std::string_view other) {
    const std::vector<std::string> first = comparisonForms(one);
    const std::vector<std::string> second = comparisonForms(other);
    return std::ranges::any_of(
        first, [&](const std::string& form) { return std::ranges::find(second, form) != second.end(); });
}

}  // namespace dovede::ShownName
