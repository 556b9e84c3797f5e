/*
 * Reads and writes the ingest's answer and its single verdicts as JSON. Each type has one table of
 * names that its encoder and both of its decoders use, so the two input forms, `Json` and
 * `TapeValue`, follow the same keys.
 */
#include "core/models/worldmodel/WorldModelIngestionResponseJson.hpp"

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The wire keys differ from the member names but keep the order of
// `WorldModelIngestionResult::members`: "event_id" is third, as `eventID` is there.
constexpr auto resultFields =
    fieldsOf<WorldModelIngestionResult>("source_event_id", "status", "event_id", "reason");
constexpr auto responseFields = fieldsOf<WorldModelIngestionResponse>("accepted", "duplicates", "rejected", "results");
}  // namespace

Json Codec<WorldModelIngestionResult>::encode(const WorldModelIngestionResult& value) {
    return encodeFields(value, resultFields);
}
WorldModelIngestionResult Codec<WorldModelIngestionResult>::decode(const Json& json) {
    return decodeFields<WorldModelIngestionResult>(json, resultFields);
}
WorldModelIngestionResult Codec<WorldModelIngestionResult>::decode(const TapeValue& json) {
    return decodeFields<WorldModelIngestionResult>(json, resultFields);
}

Json Codec<WorldModelIngestionResponse>::encode(const WorldModelIngestionResponse& value) {
    return encodeFields(value, responseFields);
}
WorldModelIngestionResponse Codec<WorldModelIngestionResponse>::decode(const Json& json) {
    return decodeFields<WorldModelIngestionResponse>(json, responseFields);
}
WorldModelIngestionResponse Codec<WorldModelIngestionResponse>::decode(const TapeValue& json) {
    return decodeFields<WorldModelIngestionResponse>(json, responseFields);
}

}  // namespace dovede::json
