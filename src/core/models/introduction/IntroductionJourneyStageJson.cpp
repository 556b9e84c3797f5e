#include "core/models/introduction/IntroductionJourneyStageJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/introduction/IntroductionUnavailableReasonJson.hpp"

namespace dovede::json {

Json Codec<IntroductionJourneyStage>::encode(const IntroductionJourneyStage& value) {
    using Stage = IntroductionJourneyStage;
    struct Encode {
        Json operator()(const Stage::NotIntroduction&) const { return writeUnion("notIntroduction"); }
        Json operator()(const Stage::NeedsUnblockingTask& stage) const {
            Json payload = Json::object();
            write(payload, "blockedItemID", stage.blockedItemID);
            return writeUnion("needsUnblockingTask", std::move(payload));
        }
        Json operator()(const Stage::WorkingOnUnblockingTask& stage) const {
            Json payload = Json::object();
            write(payload, "itemID", stage.itemID);
            return writeUnion("workingOnUnblockingTask", std::move(payload));
        }
        Json operator()(const Stage::NeedsUnblockConfirmation& stage) const {
            Json payload = Json::object();
            write(payload, "itemID", stage.itemID);
            write(payload, "blockedItemID", stage.blockedItemID);
            return writeUnion("needsUnblockConfirmation", std::move(payload));
        }
        Json operator()(const Stage::ReadyToGraduate&) const { return writeUnion("readyToGraduate"); }
        Json operator()(const Stage::Unavailable& stage) const {
            Json payload = Json::object();
            write(payload, "reason", stage.reason);
            return writeUnion("unavailable", std::move(payload));
        }
    };
    return std::visit(Encode{}, value.value);
}

IntroductionJourneyStage Codec<IntroductionJourneyStage>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"notIntroduction", "needsUnblockingTask", "workingOnUnblockingTask",
                                                 "needsUnblockConfirmation", "readyToGraduate", "unavailable"});
    return readCase(unionCase, [&](const Json& payload) {
        expectObject(payload);
        switch (unionCase.index) {
            case 0:
                return IntroductionJourneyStage::notIntroduction();
            case 1:
                return IntroductionJourneyStage::needsUnblockingTask(readRequired<WorkItemID>(payload, "blockedItemID"));
            case 2:
                return IntroductionJourneyStage::workingOnUnblockingTask(readRequired<WorkItemID>(payload, "itemID"));
            case 3: {
                auto itemID = readRequired<WorkItemID>(payload, "itemID");
                return IntroductionJourneyStage::needsUnblockConfirmation(
                    std::move(itemID), readRequired<WorkItemID>(payload, "blockedItemID"));
            }
            case 4:
                return IntroductionJourneyStage::readyToGraduate();
            default:
                return IntroductionJourneyStage::unavailable(
                    readRequired<IntroductionUnavailableReason>(payload, "reason"));
        }
    });
}

}  // namespace dovede::json
