/*
 * Turns the governed wire types to and from JSON through one table of field names for each type. A
 * single macro writes the codec functions, which hand the value or the document and the matching
 * table to the shared field helpers. The tables follow the order of each type's member tuple.
 */
#include "core/models/worldmodel/governed/MomentumGovernedWireProjectionJson.hpp"

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Order matters: `text` comes first because it is the first entry of the notice's tuple. In the
// section table, `title` and `detail` are both strings, so swapping the two names would still fit
// the types.
constexpr auto noticeFields = fieldsOf<MomentumGovernedWireNotice>("text", "detail", "tone");
constexpr auto badgeFields = fieldsOf<MomentumGovernedWireBadge>("count", "detail");
constexpr auto badgesFields = fieldsOf<MomentumGovernedWireBadges>("tasksBlockingYou", "tasksYoureBlocking");
// The row type is an alias of the presentation's row, so changing that struct's tuple calls for a
// change here.
constexpr auto taskRowFields =
    fieldsOf<MomentumGovernedWireTaskRow>("id", "title", "isPlaceholder", "canOpen", "detail", "bandLabel",
                                          "bandTone", "tags", "ownerLine", "waitingLabel", "accessibilityLabel");
constexpr auto taskListFields = fieldsOf<MomentumGovernedWireTaskList>("kind", "rows", "notice", "footnote");
constexpr auto taskSectionFields = fieldsOf<MomentumGovernedWireTaskSection>("title", "detail", "list");
constexpr auto gatedSurfaceFields = fieldsOf<MomentumGovernedWireGatedSurface>("surface", "title", "detail");
constexpr auto projectionFields =
    fieldsOf<MomentumGovernedWireProjection>("range", "availability", "isFactualOnly", "banner", "badges",
                                             "tasksBlockingYou", "tasksYoureBlocking", "gatedSurfaces");
}  // namespace

// Both decode overloads read through the same table as encode, so one list of names serves writing
// and both kinds of input.
#define DOVEDE_GOVERNED_WIRE_CODEC(Type, fields)                                              \
    Json Codec<Type>::encode(const Type& value) { return encodeFields(value, fields); }       \
    Type Codec<Type>::decode(const Json& json) { return decodeFields<Type>(json, fields); }   \
    Type Codec<Type>::decode(const TapeValue& json) { return decodeFields<Type>(json, fields); }

DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireNotice, noticeFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireBadge, badgeFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireBadges, badgesFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireTaskRow, taskRowFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireTaskList, taskListFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireTaskSection, taskSectionFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireGatedSurface, gatedSurfaceFields)
DOVEDE_GOVERNED_WIRE_CODEC(MomentumGovernedWireProjection, projectionFields)

#undef DOVEDE_GOVERNED_WIRE_CODEC

}  // namespace dovede::json
