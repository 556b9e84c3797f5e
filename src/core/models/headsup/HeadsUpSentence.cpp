/*
 * Builds a sentence either by joining its runs' texts or from runs and plain text given together.
 */
#include "core/models/headsup/HeadsUpSentence.hpp"

namespace dovede {

HeadsUpSentence::HeadsUpSentence(std::vector<Run> runs) : runs_(std::move(runs)) {
    for (const auto& run : runs_) plainText_ += run.text;
}

HeadsUpSentence HeadsUpSentence::stored(std::vector<Run> runs, std::string plainText) {
    // Starts from the empty sentence, so no joining takes place.
    HeadsUpSentence sentence;
    sentence.runs_ = std::move(runs);
    sentence.plainText_ = std::move(plainText);
    return sentence;
}

}  // namespace dovede
