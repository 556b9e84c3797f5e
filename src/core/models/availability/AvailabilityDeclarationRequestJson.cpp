/*
 * Builds the JSON object of an availability declaration key by key, without a field table. The
 * CalendarDay codec included here writes a day as yyyy-MM-dd text.
 */
#include "core/models/availability/AvailabilityDeclarationRequestJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

Json Codec<AvailabilityDeclarationRequest>::encode(const AvailabilityDeclarationRequest& value) {
    Json out = Json::object();
    write(out, "kind", value.kind);
    write(out, "availability", value.availability);
    write(out, "starts_on", value.startsOn);
    write(out, "ends_on", value.endsOn);
    return out;
}

}  // namespace dovede::json
