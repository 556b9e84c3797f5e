/*
 * Writes and reads the journey stage as JSON by giving each of its six cases a key and a field
 * list. The record-union functions work from these CaseCodec specializations, so a new alternative
 * in the stage's variant needs one here as well.
 */
#include "core/models/introduction/IntroductionJourneyStageJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/introduction/IntroductionUnavailableReasonJson.hpp"

namespace dovede::json {

template <>
struct CaseCodec<IntroductionJourneyStage::NotIntroduction> {
    static constexpr std::string_view key = "notIntroduction";
    // An empty tuple, because this case carries no data and its key says everything.
    static constexpr auto fields = std::tuple{};
};

template <>
struct CaseCodec<IntroductionJourneyStage::NeedsUnblockingTask> {
    static constexpr std::string_view key = "needsUnblockingTask";
    static constexpr auto fields = fieldsOf<IntroductionJourneyStage::NeedsUnblockingTask>("blockedItemID");
};

template <>
struct CaseCodec<IntroductionJourneyStage::WorkingOnUnblockingTask> {
    static constexpr std::string_view key = "workingOnUnblockingTask";
    static constexpr auto fields = fieldsOf<IntroductionJourneyStage::WorkingOnUnblockingTask>("itemID");
};

template <>
struct CaseCodec<IntroductionJourneyStage::NeedsUnblockConfirmation> {
    static constexpr std::string_view key = "needsUnblockConfirmation";
    // Both fields are WorkItemIDs, so names given in the wrong order would still compile while
    // exchanging the two tasks.
    static constexpr auto fields =
        fieldsOf<IntroductionJourneyStage::NeedsUnblockConfirmation>("itemID", "blockedItemID");
};

template <>
struct CaseCodec<IntroductionJourneyStage::ReadyToGraduate> {
    static constexpr std::string_view key = "readyToGraduate";
    static constexpr auto fields = std::tuple{};
};

template <>
struct CaseCodec<IntroductionJourneyStage::Unavailable> {
    static constexpr std::string_view key = "unavailable";
    // The reason is a union of its own, which is why its codec header is included above.
    static constexpr auto fields = fieldsOf<IntroductionJourneyStage::Unavailable>("reason");
};

// Passes the inner variant, so the `value` wrapper adds no level to the JSON.
Json Codec<IntroductionJourneyStage>::encode(const IntroductionJourneyStage& value) {
    return encodeRecordUnion(value.value);
}

IntroductionJourneyStage Codec<IntroductionJourneyStage>::decode(const Json& json) {
    return decodeRecordUnion<IntroductionJourneyStage>(json);
}

}  // namespace dovede::json
