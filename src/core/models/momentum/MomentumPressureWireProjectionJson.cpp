/*
 * Gives the document, its person rows and its explainer items their JSON form. A table per type
 * pairs key names with the type's members, and the encoder and both decoders of that type work
 * from the same table, so written and read keys cannot drift apart.
 */
#include "core/models/momentum/MomentumPressureWireProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Names follow the order of the type's members tuple; a name out of place would attach its key to
// another field.
constexpr auto momentumPressureWirePersonRowFields = fieldsOf<MomentumPressureWirePersonRow>(
    "personID", "name", "bandTitle", "bandTone", "trendLabel", "reasonLabels", "bucketLabels");
constexpr auto momentumPressureWireExplainerItemFields = fieldsOf<MomentumPressureWireExplainerItem>("title", "detail");
constexpr auto momentumPressureWireProjectionFields = fieldsOf<MomentumPressureWireProjection>(
    "source", "scopeLabel", "isEmpty", "stalledVisibleCount", "tasksBlockingYouCount", "tasksYoureBlockingCount",
    "personRows", "reasonCategories", "aggregateLabels", "emptyStateTitle", "emptyStateDetail", "explainerTitle",
    "explainerItems");
}  // namespace

// Defines one encoder and two decoders, for a Json value and for a TapeValue, per type. It is
// undefined after its last use to keep the name local.
#define DOVEDE_MOMENTUM_PRESSURE_CODEC(Type, fields)                                          \
    Json Codec<Type>::encode(const Type& value) { return encodeFields(value, fields); }       \
    Type Codec<Type>::decode(const Json& json) { return decodeFields<Type>(json, fields); }   \
    Type Codec<Type>::decode(const TapeValue& json) { return decodeFields<Type>(json, fields); }

DOVEDE_MOMENTUM_PRESSURE_CODEC(MomentumPressureWirePersonRow, momentumPressureWirePersonRowFields)
DOVEDE_MOMENTUM_PRESSURE_CODEC(MomentumPressureWireExplainerItem, momentumPressureWireExplainerItemFields)
DOVEDE_MOMENTUM_PRESSURE_CODEC(MomentumPressureWireProjection, momentumPressureWireProjectionFields)

#undef DOVEDE_MOMENTUM_PRESSURE_CODEC

}  // namespace dovede::json
