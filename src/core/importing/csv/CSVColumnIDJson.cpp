#include "core/importing/csv/CSVColumnIDJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<CSVColumnID>::encode(const CSVColumnID& value) {
    Json out = Json::object();
    write(out, "normalizedHeader", value.normalizedHeader);
    write(out, "occurrenceIndex", value.occurrenceIndex);
    write(out, "sourceIndex", value.sourceIndex);
    return out;
}

CSVColumnID Codec<CSVColumnID>::decode(const Json& json) {
    expectObject(json);
    return CSVColumnID{readRequired<std::string>(json, "normalizedHeader"),
                       readRequired<std::int64_t>(json, "occurrenceIndex"),
                       readRequired<std::int64_t>(json, "sourceIndex")};
}

}  // namespace dovede::json
