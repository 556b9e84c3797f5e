/*
 * Writes and reads a journey action as a union keyed by its case name. Only "showTask" has a
 * payload, the task's id; the other two cases are told by name alone. The coach action codec nests
 * this one inside its "journey" case.
 */
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a union whose case holds an unlabelled payload ({"_0": …})
namespace dovede::json {

Json Codec<IntroductionJourneyAction>::encode(const IntroductionJourneyAction& value) {
    using Action = IntroductionJourneyAction;
    if (const auto* show = std::get_if<Action::ShowTask>(&value.value)) {
        return writeUnion("showTask", unlabelled(Codec<WorkItemID>::encode(show->itemID)));
    }
    if (std::holds_alternative<Action::OpenHeadsUp>(value.value)) return writeUnion("openHeadsUp");
    // Only CreateProject is left here; a new alternative needs its own test above.
    return writeUnion("createProject");
}

IntroductionJourneyAction Codec<IntroductionJourneyAction>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"openHeadsUp", "showTask", "createProject"});
    return readCase(unionCase, [&](const Json& payload) {
        // Index 1 is "showTask" in the list above, so reordering that list means changing these
        // numbers too.
        if (unionCase.index == 1) return IntroductionJourneyAction::showTask(readUnlabelled<WorkItemID>(payload));
        expectObject(payload);
        if (unionCase.index == 0) return IntroductionJourneyAction::openHeadsUp();
        return IntroductionJourneyAction::createProject();
    });
}

}  // namespace dovede::json
