#include "core/json/JsonCoding.hpp"
#include "core/models/sharing/TeamCreationPolicy.hpp"

// hand-written: a scalar vocabulary whose unknown words read as owners
namespace dovede::json {

Json Codec<TeamCreationPolicy>::encode(const TeamCreationPolicy& value) { return std::string(rawValue(value)); }

TeamCreationPolicy Codec<TeamCreationPolicy>::decode(const Json& json) {
    return Codec<std::string>::decode(json) == "everyone" ? TeamCreationPolicy::everyone : TeamCreationPolicy::owners;
}

}  // namespace dovede::json
