/*
 * Checks how text is walked in stretches of about a given number of bytes. Each call returns the
 * offset where the stretch starting at from ends, and that offset is the next start. The limit
 * gives way where keeping to it would split a character or a line break, or make no progress.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/projections/text/TextStretches.hpp"

namespace dovede {
namespace text_stretches_tests {

TEST(TextStretches, AStretchEndsAtABlankOrAWholeCharacterAndNeverSplitsABreak) {
    // With a limit of 12, "aaaa bbbb cccc dddd" has its last space at 9 and ends at 10. In the
    // next case the space at 1 lies in the first half, so the stretch runs to 12. A limit of 10
    // that falls between \r and \n gives 11, one byte over.
    const struct {
        const char* name;
        std::string text;
        std::size_t from;
        std::size_t most;
        std::size_t end;
    } cases[] = {
        {"the rest fits", "short text", 0, 64, 10},
        {"the rest fits from the middle", "one two three", 4, 9, 13},
        {"from the end", "abc", 3, 2, 3},
        {"after the last space in the second half", "aaaa bbbb cccc dddd", 0, 12, 10},
        {"a space in the first half only is not taken", "a bbbbbbbbbbbbbbbbb", 0, 12, 12},
        {"after a line feed", "aaaaaaa\nbbbbbbbbbb", 0, 10, 8},
        {"a carriage return keeps its line feed", "aaaaaaaaa\r\nbbbbbbb", 0, 10, 11},
        {"a carriage return alone ends the stretch", "aaaaaaaa\rbbbbbbbbb", 0, 10, 9},
        // "é" is two bytes, "€" three: a cut falling inside one steps back to its start.
        {"not inside a two-byte character", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 0, 5, 4},
        {"not inside a three-byte character", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 0, 7, 6},
        {"at least one character", "\xE2\x82\xAC\xE2\x82\xAC", 0, 2, 3},
        {"at least one byte", "abc", 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextStretches::end(c.text, c.from, c.most), c.end);
    }
}

TEST(TextStretches, StretchesJoinedAreTheText) {
    std::string text;
    for (int i = 0; i < 3'000; ++i) text += i % 7 == 0 ? "\xE2\x82\xAC\r\n" : (i % 5 == 0 ? "word " : "\xC3\xA9t\xC3\xA9");
    // A limit of 1 is smaller than every non-ASCII character in the text, so it exercises the
    // overrun.
    for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{4'096}}) {
        SCOPED_TRACE(most);
        std::string joined;
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = TextStretches::end(text, from, most);
            // Without progress this loop would never finish, so the test stops here.
            ASSERT_GT(end, from);
            if (end < text.size()) {
                // UTF-8 continuation bytes have 10 as their top two bits; a stretch must not end
                // before one.
                ASSERT_NE(static_cast<unsigned char>(text[end]) & 0xC0, 0x80) << "inside a character at " << end;
                ASSERT_FALSE(text[end - 1] == '\r' && text[end] == '\n') << "between a break's halves at " << end;
            }
            joined += text.substr(from, end - from);
            from = end;
        }
        EXPECT_EQ(joined, text);
    }
}

}  // namespace text_stretches_tests
}  // namespace dovede
