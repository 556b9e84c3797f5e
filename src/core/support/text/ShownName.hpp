#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A name that one person gives and others see (a person's, an account's, an agent's) is one
// line of visible text. A control character reaches every other screen as it was sent (a
// terminal escape, a line break that starts a second line of the app's own words), a
// direction control turns the words drawn after it around, an invisible character makes a
// blank name or hides text behind a visible one, and a pile of marks on one letter draws
// over the lines around it. The rules below are the profile's, kept by the server for every
// name it stores and used by the app wherever it starts a name from outside text.
//
// Invisible characters that a script needs stay: a zero-width joiner or non-joiner after a
// virama before a letter of its script (Devanagari, Sinhala), a joiner ending a word after
// one (a Malayalam chillu), a non-joiner between two letters of a script whose letters join
// (Arabic, Persian, after any letter), a zero-width joiner between emoji, a variation
// selector right after the character it selects, and the tag characters of the three
// subdivision flags (England, Scotland, Wales). Every other format character, tag and
// non-character is refused, and so is every other character that draws nothing (a Hangul
// filler, a blank Braille pattern). A name holds no at sign: the app tells two members of
// one name apart by the address it writes beside each, which a name may not imitate.
namespace dovede::ShownName {

// The longest person or account name, in Unicode scalars once trimmed.
inline constexpr std::size_t maximumPersonNameLength = 200;
// The most marks (accents, vowel signs, a variation selector) one character carries: more
// than any script's names stack on a letter, far fewer than a pile drawn over other lines.
inline constexpr std::size_t maximumMarksPerCharacter = 6;

inline constexpr std::string_view requiredSentence = "Name is required";
inline constexpr std::string_view controlSentence = "A name cannot contain line breaks or control characters.";
inline constexpr std::string_view directionSentence =
    "A name cannot contain characters that change the direction of text.";
inline constexpr std::string_view invisibleSentence = "A name needs at least one visible character.";
inline constexpr std::string_view formatSentence = "A name cannot contain invisible formatting characters.";
inline constexpr std::string_view blankSentence =
    "A name cannot contain blank characters that draw nothing, such as a blank Braille pattern.";
inline constexpr std::string_view atSignSentence =
    "A name cannot contain an at sign (@) or an e-mail address: the app writes a member's address beside her "
    "name to tell her apart, and a name may not look like it.";
inline constexpr std::string_view marksSentence = "A name can have at most 6 accents or marks on one character.";
inline constexpr std::string_view tooLongSentence = "A name can have at most 200 characters.";
inline constexpr std::string_view characterSentence =
    "A name can hold only the letters, accents and digits names are written with, with spaces, apostrophes, "
    "hyphens and full stops: no symbols, emoji, modifier letters or letters of old or technical writing.";
inline constexpr std::string_view writtenNameSentence =
    "A name here holds only the letters, accents and digits names are written with, spaces and punctuation: no "
    "symbols, emoji or modifier letters.";
inline constexpr std::string_view mixedScriptSentence =
    "A name cannot mix letters of different scripts in one word, such as Latin and Cyrillic: only a look-alike of "
    "another name does.";

// Whether the text holds a control character or a line or paragraph separator, or bytes
// that are not UTF-8.
bool holdsControl(std::string_view text);
// Whether the text holds a bidirectional control.
bool holdsDirectionControl(std::string_view text);

// Why the text cannot be shown as a name, whatever its length, as the sentence the person
// is shown; none when it can (once trimmed).
std::optional<std::string_view> shownTextFault(std::string_view text);

// Whether a word of the text (a run without white space) mixes scripts as only a
// look-alike does: beyond the highly restrictive level of the Unicode security mechanisms
// (Latin with any script but Han, Hiragana, Katakana, Hangul or Bopomofo in one word, such
// as Cyrillic, Tifinagh or Canadian syllabics), or a mark of one script on a letter of
// another (a Devanagari virama on a Latin letter). Characters of the Common and Inherited
// scripts count by their script extensions: an Arabic tatweel in a Latin word is a mix. A
// word in one script, with digits, punctuation and the joiners its writing takes, passes,
// and so do the mixes Chinese, Japanese and Korean writing uses (Han with kana, Hangul or
// Bopomofo, and Latin among them).
bool mixesScripts(std::string_view text);

// Whether the text holds an at sign of any form: "@", and every character that folds or
// reads as one (the fullwidth and small at signs).
bool holdsAtSign(std::string_view text);

// Whether the character is one a name is made of: a character of the Unicode identifier
// profile (UTS #39 Identifier_Status Allowed: ICU's recommended set, which leaves out
// symbols, emoji, modifier letters such as a low vertical line, IPA, and the letters of
// obsolete, technical, epigraphic and little-used scripts, with the characters the profile
// takes beside it that names use: the apostrophes ' and ’, the hyphens - and ‐,
// the full stop, the middle dots, the Armenian, Hebrew, Arabic and Tibetan marks of
// abbreviation and the two joiners, whose places the rules above judge), or the space
// between words (a space, or the ideographic space Japanese writes between the two names).
// A colon is the one character the profile takes that no name needs: it is left out.
bool isNameCharacter(char32_t codePoint);

// Whether the text holds a character no name is made of (`isNameCharacter`).
bool holdsNonNameCharacter(std::string_view text);

// Why the text, a name as the person writes it (her display name, a person of a project),
// cannot be kept, whatever it looks like: the rules of a shown text (`shownTextFault`),
// its length, a word mixing scripts as only a look-alike does (`mixesScripts`) and an at
// sign (`holdsAtSign`), which only the address the app writes beside a name holds. An
// app's own name, which is no person's, is held to these rules alone.
std::optional<std::string_view> visibleNameFault(std::string_view name);

// Why the text cannot be a person's or an account's name, as the sentence the person is
// shown; none when it can (once trimmed): the faults of `visibleNameFault`, and a
// character no name is made of (`holdsNonNameCharacter`).
std::optional<std::string_view> personNameFault(std::string_view name);

// Why a name written inside other text (a blocker's who written as text, the who of its
// reason) cannot be kept: a character that is neither one a name is made of, nor white
// space, punctuation or printable ASCII (a firm's "R&D + Legal" stays). Punctuation is
// left out wherever names are compared (`comparisonForms`), so it hides no member's name;
// a symbol, a modifier letter or an epigraphic letter is not.
std::optional<std::string_view> writtenNameFault(std::string_view text);

// The text as a name: each character the rules refuse and each byte that is not UTF-8 left
// out, then trimmed and cut to at most `maximumScalars` whole characters (trimmed again).
// Empty when nothing visible is left.
std::string cleaned(std::string_view text, std::size_t maximumScalars);

// The name an address gives its account before she chooses one: the part before its first
// "@", cleaned (`cleaned`, at most `maximumPersonNameLength`), each ASCII character no
// name is made of (the plus sign of a sub-address) made a space between words; none when
// nothing visible is left or what is left is no name (`personNameFault`: it mixes
// scripts, it holds another at sign or another character no name is made of). The server starts an account's person with it, and the app shows a member by
// it when her account has no usable name.
std::optional<std::string> nameFromAddress(std::string_view email);

// The name's confusable skeleton (the Unicode confusable skeleton, with each run of white
// space made one space): two names with the same skeleton can be told apart by no reader.
std::string confusableSkeleton(std::string_view name);

// The forms in which two names are compared wherever they must not be told apart only by
// the eye: what draws nothing is left out (every default-ignorable character: joiners,
// variation selectors, tags, Hangul fillers; blank symbols such as a blank Braille
// pattern), and so is what draws within a few pixels of nothing and no name is made of
// (the object replacement character; a modifier letter or symbol outside the identifier
// profile, such as a low vertical line, taken out before it folds into the letter it
// modifies), compatibility forms are folded (NFKC: fullwidth letters, ligatures), small
// capitals are read as the letters they draw, the marks that draw within a few pixels of
// none at the app's sizes are left out (a dot above or below a letter, a mark of another
// script than its letter's, a mark that makes no new letter of a Latin, Greek or Cyrillic
// one: a low line, a dot over a dotless i), white space and punctuation are left out
// wherever they stand ("Ann Rivera." and "AnnRivera" are read as "Ann Rivera"; a name of
// punctuation alone keeps it), and what is left is taken to its confusable skeleton. That
// is done twice: once after case folding, so that capitals make no difference ("ANN
// RIVERA" is "Ann Rivera"), and once before it, so that a capital's own look-alikes meet
// it (a Tifinagh yan before "an" is "Ian", whose capital I draws as a small l). One or
// two forms, none the same; a name keeps its own characters wherever it is stored or
// shown.
std::vector<std::string> comparisonForms(std::string_view name);

// Whether no reader tells the two names apart: they share a comparison form
// (`comparisonForms`).
bool looksAlike(std::string_view one, std::string_view other);

}  // namespace dovede::ShownName
