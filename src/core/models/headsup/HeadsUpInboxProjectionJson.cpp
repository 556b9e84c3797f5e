/*
 * Gives the inbox projection its JSON form, with one table for each of its two cases and a codec
 * that passes the union through them.
 */
#include "core/models/headsup/HeadsUpInboxProjectionJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/headsup/HeadsUpItemJson.hpp"
#include "core/models/headsup/HeadsUpKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

template <>
struct CaseCodec<HeadsUpInboxProjection::WaitingOn> {
    static constexpr std::string_view key = "waitingOn";
    // Only names are listed, matched by position to WaitingOn::members: "viewer" first,
    // "kindOptions" fourth. Reordering one list means reordering the other.
    static constexpr auto fields =
        fieldsOf<HeadsUpInboxProjection::WaitingOn>("viewer", "resolvedBy", "items", "kindOptions");
};

template <>
struct CaseCodec<HeadsUpInboxProjection::ViewerUnresolved> {
    static constexpr std::string_view key = "viewerUnresolved";
    // No fields: the key by itself carries the meaning.
    static constexpr auto fields = std::tuple{};
};

Json Codec<HeadsUpInboxProjection>::encode(const HeadsUpInboxProjection& value) {
    return encodeRecordUnion(value.value);
}

HeadsUpInboxProjection Codec<HeadsUpInboxProjection>::decode(const Json& json) {
    return decodeRecordUnion<HeadsUpInboxProjection>(json);
}

}  // namespace dovede::json
