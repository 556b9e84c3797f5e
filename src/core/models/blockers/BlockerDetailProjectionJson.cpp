#include "core/models/blockers/BlockerDetailProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/blockers/BlockerWhoJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

namespace {
constexpr auto blockerDetailProjectionFields = std::tuple{
    field("kind", &BlockerDetailProjection::kind),
    field("kindTitle", &BlockerDetailProjection::kindTitle),
    field("reason", &BlockerDetailProjection::reason),
    field("owner", &BlockerDetailProjection::owner),
    field("who", &BlockerDetailProjection::who),
    field("what", &BlockerDetailProjection::what),
    field("reasonIsCustom", &BlockerDetailProjection::reasonIsCustom),
};
}  // namespace

Json Codec<BlockerDetailProjection>::encode(const BlockerDetailProjection& value) { return encodeFields(value, blockerDetailProjectionFields); }

BlockerDetailProjection Codec<BlockerDetailProjection>::decode(const Json& json) { return decodeFields<BlockerDetailProjection>(json, blockerDetailProjectionFields); }

}  // namespace dovede::json
