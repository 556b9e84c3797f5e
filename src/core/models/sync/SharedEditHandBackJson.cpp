#include "core/models/sync/SharedEditHandBackJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedEditHandBackFields = std::tuple{
    field("id", &SharedEditHandBack::id),
    field("itemID", &SharedEditHandBack::itemID),
    field("title", &SharedEditHandBack::title),
    field("summary", &SharedEditHandBack::summary),
    field("blockerWhat", &SharedEditHandBack::blockerWhat),
    field("message", &SharedEditHandBack::message),
};
}  // namespace

Json Codec<SharedEditHandBack>::encode(const SharedEditHandBack& value) { return encodeFields(value, sharedEditHandBackFields); }

SharedEditHandBack Codec<SharedEditHandBack>::decode(const Json& json) { return decodeFields<SharedEditHandBack>(json, sharedEditHandBackFields); }

}  // namespace dovede::json
