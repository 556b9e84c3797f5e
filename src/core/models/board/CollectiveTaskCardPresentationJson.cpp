/*
 * Turns a collective card into JSON and back, keeping the card's invariants on the way in.
 * Encoding leaves out absent optional fields and adds one value computed from the others. Decoding
 * reads every field first and then tests them together, because most rules concern a pair of
 * fields; the first broken rule ends the read.
 */
#include "core/models/board/CollectiveTaskCardPresentationJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/board/CollectiveTaskCardActionJson.hpp"
#include "core/support/text/Text.hpp"

// hand-written: writes a derived member (isTeammateOwned) and refuses contradictory cards as it reads
namespace dovede::json {

Json Codec<CollectiveTaskCardPresentation>::encode(const CollectiveTaskCardPresentation& value) {
    Json out = Json::object();
    write(out, "label", value.label);
    writeIfPresent(out, "action", value.action);
    writeIfPresent(out, "ownerUserID", value.ownerUserID);
    write(out, "isContextOnly", value.isContextOnly);
    // Computed from the owner and the context flag, so decode recomputes it through the method
    // instead of reading it.
    write(out, "isTeammateOwned", value.isTeammateOwned());
    writeIfPresent(out, "mayEdit", value.mayEdit);
    writeIfPresent(out, "creatorUserID", value.creatorUserID);
    return out;
}

CollectiveTaskCardPresentation Codec<CollectiveTaskCardPresentation>::decode(const Json& json) {
    expectObject(json);
    CollectiveTaskCardPresentation card;
    card.label = readRequired<std::string>(json, "label");
    card.action = readOptional<CollectiveTaskCardAction>(json, "action");
    card.ownerUserID = readOptional<UUID>(json, "ownerUserID");
    // A missing flag means an ordinary card, not a context-only one.
    card.isContextOnly = readOr<bool>(json, "isContextOnly", false);
    card.mayEdit = readOptional<bool>(json, "mayEdit");
    card.creatorUserID = readOptional<UUID>(json, "creatorUserID");

    // A label of nothing but blanks is refused as well as an empty one.
    if (text::isBlank(card.label)) {
        throwDataCorrupted("A collective card's label is what a screen reader announces; it cannot be empty.");
    }
    if (card.isContextOnly && card.action) {
        throwDataCorrupted("A context-only card is read-only for every role, so it cannot offer an action.");
    }
    if (card.isContextOnly && card.ownerUserID) {
        throwDataCorrupted("A context-only card is not held by a member, so it cannot name an owner.");
    }
    // An absent action compares unequal to `take`, so an owned card with no action passes, as does
    // one offering `release`.
    if (card.ownerUserID && card.action == CollectiveTaskCardAction::take) {
        throwDataCorrupted("A card somebody already holds cannot offer Take.");
    }
    // Only an explicit true is refused; absent and false both fit a read-only card.
    if (card.isContextOnly && card.mayEdit == true) {
        throwDataCorrupted("A context-only card is read-only for every role, so it cannot be editable.");
    }
    return card;
}

}  // namespace dovede::json
