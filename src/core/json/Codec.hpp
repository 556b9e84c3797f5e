#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dovede::json {

// A type's JSON form. Specialisations provide
//   static nlohmann::json encode(const T&);
//   static T decode(const nlohmann::json&);   // throws DecodingError
// Public headers declare their specialisation with DOVEDE_JSON_CODEC (at global scope)
// in a small `<Type>Json.hpp`, so only the .cpp files see nlohmann/json.hpp.
template <typename T, typename Enable = void>
struct Codec;

}  // namespace dovede::json

#define DOVEDE_JSON_CODEC(Type)                                   \
    template <>                                                   \
    struct dovede::json::Codec<Type> {                            \
        static nlohmann::json encode(const Type& value);          \
        static Type decode(const nlohmann::json& json);           \
    }
