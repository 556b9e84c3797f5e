/*
 * Maps the projection and its nested types to and from JSON. Each type has one table of field
 * names, and the same table drives encoding and both ways of decoding, so the written and read
 * names cannot drift apart. The projection's fields include rows and badges, whose own codecs are
 * defined here as well.
 */
#include "core/models/momentum/MomentumWireProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Names are matched by position with the type's members tuple: "date" goes with the first entry
// and "state" with the second.
constexpr auto momentumWireDayCellFields = fieldsOf<MomentumWireDayCell>("date", "state");
constexpr auto momentumWireFlowRowFields =
    fieldsOf<MomentumWireFlowRow>("id", "title", "downstreamLabel", "terminalState", "accessibilitySummary",
                                  "stallAnnotation", "stallReleaseNote", "cells");
constexpr auto momentumWireWaitingOnRowFields =
    fieldsOf<MomentumWireWaitingOnRow>("id", "name", "detail", "isUnassigned", "isLongWait");
constexpr auto momentumWireBadgesFields = fieldsOf<MomentumWireBadges>("tasksBlockingYou", "tasksYoureBlocking");
constexpr auto momentumWireProjectionFields = fieldsOf<MomentumWireProjection>(
    "range", "headlineEmphasis", "headlineRemainder", "scoreChipSummary", "deltaSummary", "deltaCauseSummary",
    "deltaTone", "assumptionsAwaitingCallLabel", "flowRows", "collapsedRowsLabel", "waitingOnYouRows",
    "hasWaitingOnYou", "waitingOn", "badges");
}  // namespace

// Defines the three codec functions of one type: one encoder, and a decoder for each of the two
// input forms, Json and TapeValue. The macro is undefined after its last use so that it stays
// local.
#define DOVEDE_MOMENTUM_WIRE_CODEC(Type, fields)                                              \
    Json Codec<Type>::encode(const Type& value) { return encodeFields(value, fields); }       \
    Type Codec<Type>::decode(const Json& json) { return decodeFields<Type>(json, fields); }   \
    Type Codec<Type>::decode(const TapeValue& json) { return decodeFields<Type>(json, fields); }

DOVEDE_MOMENTUM_WIRE_CODEC(MomentumWireDayCell, momentumWireDayCellFields)
DOVEDE_MOMENTUM_WIRE_CODEC(MomentumWireFlowRow, momentumWireFlowRowFields)
DOVEDE_MOMENTUM_WIRE_CODEC(MomentumWireWaitingOnRow, momentumWireWaitingOnRowFields)
DOVEDE_MOMENTUM_WIRE_CODEC(MomentumWireBadges, momentumWireBadgesFields)
DOVEDE_MOMENTUM_WIRE_CODEC(MomentumWireProjection, momentumWireProjectionFields)

#undef DOVEDE_MOMENTUM_WIRE_CODEC

}  // namespace dovede::json
