/*
 * Checks name suggestions and single-name completion over one shared roster, and the cache that
 * keeps prepared candidates per roster revision. Matching ignores case and accents and looks at
 * the start of a name or of a later word. The last test counts reads of the name source to show
 * when the cache asks for the names again.
 */
#include <gtest/gtest.h>

#include "core/projections/people/PersonNameAutocomplete.hpp"

namespace dovede {
namespace person_name_autocomplete_tests {

using Names = std::vector<std::string>;
namespace Autocomplete = PersonNameAutocomplete;

// Holds names that need care: spaces to trim, an empty and a blank entry to drop, and "emile
// zola", which counts as a repeat of "Émile Zola" and gives way to that earlier spelling.
const Names roster{"Émile Zola", "  Ana Lima ", "", "   ", "emile zola", "Bo Chen", "Anaïs Nin", "Zoë Ng"};

TEST(PersonNameAutocomplete, Suggestions) {
    struct Case {
        const char* name;
        const char* query;
        Names expected;
    };
    const std::vector<Case> cases{
        {"empty query: every distinct name, trimmed, first spelling kept", "",
         {"Émile Zola", "Ana Lima", "Bo Chen", "Anaïs Nin", "Zoë Ng"}},
        {"spaces fold to the empty query", "  \n", {"Émile Zola", "Ana Lima", "Bo Chen", "Anaïs Nin", "Zoë Ng"}},
        {"plain query finds accented names", "emi", {"Émile Zola"}},
        {"capitals with accents find the same", "ÉMI", {"Émile Zola"}},
        {"accented query finds plain names", "ànà", {"Ana Lima", "Anaïs Nin"}},
        {"second word", "zo", {"Émile Zola", "Zoë Ng"}},
        {"a word inside the query does not match across words", "ma zo", {}},
        {"whole-name prefix across a space", "ana l", {"Ana Lima"}},
        {"no match", "xy", {}},
    };
    const PersonNameCandidates candidates(roster);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autocomplete::suggestions(c.query, roster), c.expected);
        // The raw roster and the prepared candidates must give the same list in the same order.
        EXPECT_EQ(Autocomplete::suggestions(c.query, candidates), c.expected);
    }
}

TEST(PersonNameAutocomplete, Completion) {
    struct Case {
        const char* name;
        const char* query;
        std::optional<std::string> expected;
    };
    // "EM" completes although the roster spells that name twice, as the two spellings count as one
    // match. "an" fits both Ana Lima and Anaïs Nin, so nothing is offered.
    const std::vector<Case> cases{
        {"one letter never completes", "b", std::nullopt},
        {"spaces and one letter fold to one letter", "  b  ", std::nullopt},
        {"one accented letter is one character", "é", std::nullopt},
        {"two letters complete the only match", "bo", "Bo Chen"},
        {"accents folded", "EM", "Émile Zola"},
        {"two matches: no completion", "an", std::nullopt},
        {"the whole name already typed", "bo chen", std::nullopt},
        {"the whole name in other case and accents", "EMILE ZOLA", std::nullopt},
        {"by a later word", "ng", "Zoë Ng"},
        {"nothing matches", "qq", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autocomplete::completion(c.query, roster), c.expected);
    }
}

TEST(PersonNameAutocomplete, TheCacheFoldsOncePerRosterRevision) {
    Autocomplete::Cache cache;
    int reads = 0;
    Names names{"Ana Lima"};
    // Captures by reference, so a name added later is seen at the next read.
    auto source = [&] {
        ++reads;
        return names;
    };
    EXPECT_EQ(cache.candidates(1, source).size(), 1u);
    EXPECT_EQ(Autocomplete::completion("an", cache.candidates(1, source)), "Ana Lima");
    EXPECT_EQ(reads, 1);

    names.push_back("Anaïs Nin");
    EXPECT_EQ(Autocomplete::completion("an", cache.candidates(1, source)), "Ana Lima") << "same revision, old roster";
    // Revision 2 makes the cache read again; "an" now fits two names, so the completion goes away.
    EXPECT_EQ(Autocomplete::completion("an", cache.candidates(2, source)), std::nullopt);
    EXPECT_EQ(reads, 2);
}

}  // namespace person_name_autocomplete_tests
}  // namespace dovede
