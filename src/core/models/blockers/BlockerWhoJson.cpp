/*
 * Converts whom a blocker waits on to and from a JSON union, where the case name tells a known
 * person, with id and display name, from free text.
 */
#include "core/models/blockers/BlockerWhoJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a union whose text case holds an unlabelled payload ({"_0": …})
namespace dovede::json {

Json Codec<BlockerWho>::encode(const BlockerWho& value) {
    if (const auto* known = std::get_if<BlockerWho::Person>(&value.value)) {
        Json payload = Json::object();
        write(payload, "id", known->id);
        write(payload, "displayName", known->displayName);
        return writeUnion("person", std::move(payload));
    }
    return writeUnion("text", unlabelled(std::get<BlockerWho::Text>(value.value).value));
}

BlockerWho Codec<BlockerWho>::decode(const Json& json) {
    // The index tested below is the position in this list, so the order matters: 0 is the person,
    // and the other case falls through to text.
    const UnionCase unionCase = readUnion(json, {"person", "text"});
    return readCase(unionCase, [&](const Json& payload) {
        if (unionCase.index == 0) {
            expectObject(payload);
            return BlockerWho::person(readRequired<PersonID>(payload, "id"),
                                      readRequired<std::string>(payload, "displayName"));
        }
        return BlockerWho::text(readUnlabelled<std::string>(payload));
    });
}

}  // namespace dovede::json
