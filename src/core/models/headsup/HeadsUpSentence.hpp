#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The one-line request of a heads-up item: plain and emphasised stretches of text in
// reading order. The stretches carry their own blanks, so the plain text is their texts
// put together with nothing in between.
class HeadsUpSentence {
public:
    struct Run {
        std::string text;
        // Shown emphasised: a person's name, a task's title, "You're", "Your assumption".
        bool strong = false;

        static Run run(std::string text, bool strong = false) { return Run{std::move(text), strong}; }

        friend bool operator==(const Run&, const Run&) = default;
        std::size_t hashValue() const { return Hasher{}.combineAll(text, strong).finalize(); }
    };

    HeadsUpSentence() = default;
    explicit HeadsUpSentence(std::vector<Run> runs);

    // A sentence read back from storage keeps the plain text as it was written.
    static HeadsUpSentence stored(std::vector<Run> runs, std::string plainText);

    const std::vector<Run>& runs() const { return runs_; }
    const std::string& plainText() const { return plainText_; }

    friend bool operator==(const HeadsUpSentence&, const HeadsUpSentence&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(runs_, plainText_).finalize(); }

private:
    std::vector<Run> runs_;
    std::string plainText_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::HeadsUpSentence::Run);
DOVEDE_STD_HASH(dovede::HeadsUpSentence);
