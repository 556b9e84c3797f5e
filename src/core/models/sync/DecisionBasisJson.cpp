/*
 * Writes a decision's basis as JSON and reads it back, with the key "assumption" or "blocker"
 * telling which of the two shapes it holds. Encoding picks the key from the variant's active
 * alternative and puts "seen_through" beside it. Decoding checks that sequence and the choice of
 * key before it reads the chosen shape, and throws on negative numbers or an ambiguous shape. The
 * two directions must change together, since they share key names and the meaning of null.
 */
#include "core/models/sync/DecisionBasisJson.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonCoding.hpp"
#include "core/models/assumptions/AssumptionStateJson.hpp"

// hand-written: a basis is one of two shapes, and an assumption's state or a blocker as read may be null
namespace dovede::json {

Json Codec<DecisionBasis>::encode(const DecisionBasis& basis) {
    Json out = Json::object();
    if (const auto* seen = std::get_if<DecisionBasis::OnAssumption>(&basis.value)) {
        Json assumption = Json::object();
        write(assumption, "id", seen->assumptionID);
        // A missing state is written as an explicit null, so the key is present either way.
        assumption["state"] = seen->state ? Codec<AssumptionState>::encode(*seen->state) : Json(nullptr);
        write(assumption, "decisions", static_cast<std::int64_t>(seen->decisions));
        out["assumption"] = std::move(assumption);
    } else {
        const auto& read = std::get<DecisionBasis::OnBlocker>(basis.value);
        Json blocker = Json::object();
        write(blocker, "task_id", read.itemID);
        if (read.blocker) {
            Json shown = Json::object();
            shown["holder"] = read.blocker->holder ? encodeValue(*read.blocker->holder) : Json(nullptr);
            write(shown, "reason", read.blocker->reason);
            blocker["read"] = std::move(shown);
        } else {
            // Null here says the task had no blocker, which differs from a blocker without a
            // holder: that one is an object whose "holder" is null.
            blocker["read"] = nullptr;
        }
        write(blocker, "words_count", read.wordsCount);
        out["blocker"] = std::move(blocker);
    }
    write(out, "seen_through", basis.seenThrough);
    return out;
}

DecisionBasis Codec<DecisionBasis>::decode(const Json& json) {
    expectObject(json);
    const auto seenThrough = readRequired<std::int64_t>(json, "seen_through");
    if (seenThrough < 0) throwDataCorrupted("seen_through is below 0");
    const auto assumption = json.find("assumption");
    const auto blocker = json.find("blocker");
    // The two sides are equal when both keys are missing or both are present, so either case
    // throws. Past this point exactly one iterator is valid to dereference.
    if ((assumption == json.end()) == (blocker == json.end())) {
        throwDataCorrupted("A basis names exactly one of an assumption and a blocker");
    }
    if (assumption != json.end()) {
        expectObject(*assumption);
        // Read as signed so that a negative count is caught before the cast: -1 cast straight to
        // `std::size_t` would become a huge count.
        const auto decisions = readRequired<std::int64_t>(*assumption, "decisions");
        if (decisions < 0) throwDataCorrupted("decisions is below 0");
        return DecisionBasis{DecisionBasis::OnAssumption{readRequired<AssumptionID>(*assumption, "id"),
                                                         readOptional<AssumptionState>(*assumption, "state"),
                                                         static_cast<std::size_t>(decisions)},
                             seenThrough};
    }
    expectObject(*blocker);
    std::optional<DecisionBasis::OnBlocker::Read> read;
    // A missing "read" and a null one both decode as no blocker; a present one must be an object
    // with a reason.
    if (const auto shown = blocker->find("read"); shown != blocker->end() && !shown->is_null()) {
        expectObject(*shown);
        read = DecisionBasis::OnBlocker::Read{readOptional<PersonID>(*shown, "holder"),
                                              readRequired<std::string>(*shown, "reason")};
    }
    return DecisionBasis{DecisionBasis::OnBlocker{readRequired<WorkItemID>(*blocker, "task_id"), std::move(read),
                                                  readRequired<bool>(*blocker, "words_count")},
                         seenThrough};
}

}  // namespace dovede::json
