/*
 * Writes and reads the coach's three unions: section match, target and action. Encoding finds the
 * case held and writes its name, with the payload wrapped when there is one. Decoding matches the
 * name against a list, then uses its position in that list to choose which payload to read and
 * which value to build. The order of each list is therefore tied to the index tests below it.
 */
#include "core/models/introduction/IntroductionCoachUnionsJson.hpp"

#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"

// hand-written: unions whose cases hold an unlabelled payload ({"_0": …})
namespace dovede::json {

namespace {

// The set is walked in sorted order, so equal sets give the same array.
Json encodeSections(const std::set<NavigationSection>& sections) {
    Json array = Json::array();
    for (auto section : sections) array.push_back(Codec<NavigationSection>::encode(section));
    return array;
}

// Read as a list first and then gathered into a set, so order and repeats in the JSON don't
// matter: an array of three entries with one repeated gives a set of two, and is written back with
// two.
std::set<NavigationSection> decodeSections(const Json& payload) {
    const auto sections = readUnlabelled<std::vector<NavigationSection>>(payload);
    return {sections.begin(), sections.end()};
}

}  // namespace

Json Codec<IntroductionCoachSectionMatch>::encode(const IntroductionCoachSectionMatch& value) {
    using Match = IntroductionCoachSectionMatch;
    if (const auto* only = std::get_if<Match::Only>(&value.value)) {
        return writeUnion("only", unlabelled(encodeSections(only->sections)));
    }
    if (const auto* except = std::get_if<Match::Except>(&value.value)) {
        return writeUnion("except", unlabelled(encodeSections(except->sections)));
    }
    // Any is the one alternative left after the two tests above.
    return writeUnion("any");
}

// The indexes follow the list given to `readUnion`: 0 is "any", 1 is "only" and 2 is "except".
// Index 0 has no payload to read, so its value is only required to be an object.
IntroductionCoachSectionMatch Codec<IntroductionCoachSectionMatch>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"any", "only", "except"});
    return readCase(unionCase, [&](const Json& payload) {
        if (unionCase.index == 1) return IntroductionCoachSectionMatch::only(decodeSections(payload));
        if (unionCase.index == 2) return IntroductionCoachSectionMatch::except(decodeSections(payload));
        expectObject(payload);
        return IntroductionCoachSectionMatch::any();
    });
}

Json Codec<IntroductionCoachTarget>::encode(const IntroductionCoachTarget& value) {
    const std::string_view name = rawValue(value.kind);
    // Both tests are needed: the id is dereferenced on the next line, and an id set on a kind that
    // carries none is left out of the JSON.
    if (IntroductionCoachTarget::carriesItem(value.kind) && value.itemID) {
        return writeUnion(name, unlabelled(Codec<WorkItemID>::encode(*value.itemID)));
    }
    return writeUnion(name);
}

IntroductionCoachTarget Codec<IntroductionCoachTarget>::decode(const Json& json) {
    using Kind = IntroductionCoachTarget::Kind;
    // The names come from the enum's table instead of being repeated here, so a kind added to the
    // table is recognised without a change to this list.
    std::vector<std::string_view> names;
    for (const auto& entry : EnumTraits<Kind>::cases) names.push_back(entry.raw);
    const UnionCase unionCase = readUnion(json, names);
    return readCase(unionCase, [&](const Json& payload) {
        // `names` was filled from `cases` in order, so the position of the matched name is also
        // the position of its kind.
        const Kind kind = EnumTraits<Kind>::cases[unionCase.index].value;
        if (IntroductionCoachTarget::carriesItem(kind)) {
            return IntroductionCoachTarget{kind, readUnlabelled<WorkItemID>(payload)};
        }
        expectObject(payload);
        return IntroductionCoachTarget{kind, std::nullopt};
    });
}

Json Codec<IntroductionCoachAction>::encode(const IntroductionCoachAction& value) {
    using Action = IntroductionCoachAction;
    if (const auto* journey = std::get_if<Action::Journey>(&value.value)) {
        return writeUnion("journey", unlabelled(Codec<IntroductionJourneyAction>::encode(journey->action)));
    }
    if (const auto* clear = std::get_if<Action::ClearBlocker>(&value.value)) {
        return writeUnion("clearBlocker", unlabelled(Codec<WorkItemID>::encode(clear->itemID)));
    }
    if (std::holds_alternative<Action::Advance>(value.value)) return writeUnion("advance");
    // Reached by whatever the three tests above don't catch. A new action needs its own test
    // before this line, or it would be written as "back".
    return writeUnion("back");
}

IntroductionCoachAction Codec<IntroductionCoachAction>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"journey", "clearBlocker", "advance", "back"});
    return readCase(unionCase, [&](const Json& payload) {
        // Indexes 0 and 1, "journey" and "clearBlocker", have payloads of different types and are
        // read apart. Indexes 2 and 3 carry none and share the object check below.
        if (unionCase.index == 0) {
            return IntroductionCoachAction::journey(readUnlabelled<IntroductionJourneyAction>(payload));
        }
        if (unionCase.index == 1) return IntroductionCoachAction::clearBlocker(readUnlabelled<WorkItemID>(payload));
        expectObject(payload);
        return unionCase.index == 2 ? IntroductionCoachAction::advance() : IntroductionCoachAction::back();
    });
}

}  // namespace dovede::json
