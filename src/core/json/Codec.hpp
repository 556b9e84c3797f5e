#pragma once

#include <nlohmann/json_fwd.hpp>

// Complete, so that choosing between the two readers never asks nlohmann whether its value
// converts to an incomplete type. A light header (no parser).
#include "core/json/TapeValue.hpp"

namespace dovede::json {

// A type's JSON form. Specialisations provide
//   static nlohmann::json encode(const T&);
//   static T decode(const nlohmann::json&);   // throws DecodingError
//   static T decode(const TapeValue&);        // the same rules over a large document's tape
// Public headers declare their specialisation with DOVEDE_JSON_CODEC (at global scope)
// in a small `<Type>Json.hpp`, so only the .cpp files see nlohmann/json.hpp. The second
// reader is defined only for the types read from large documents (the event log's).
template <typename T, typename Enable = void>
struct Codec;

}  // namespace dovede::json

#define DOVEDE_JSON_CODEC(Type)                                   \
    template <>                                                   \
    struct dovede::json::Codec<Type> {                            \
        static nlohmann::json encode(const Type& value);          \
        static Type decode(const nlohmann::json& json);           \
        static Type decode(const ::dovede::json::TapeValue& json); \
    }
