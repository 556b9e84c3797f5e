#pragma once

// Tagged unions whose cases are records, such as the workspace commands and events:
// {"caseKey": {field: …}}. Each case type has a CaseCodec specialisation next to its
// union's codec, naming the case and listing its fields once; the union's variant alone
// gives the order in which the keys are listed. Include this only from .cpp files: it
// pulls in nlohmann/json.hpp.

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/FieldTable.hpp"
#include "core/json/JsonCoding.hpp"

namespace dovede::json {

// Specialised per case with
//   static constexpr std::string_view key;          the member name of the case;
//   static constexpr auto fields = std::tuple{…};   the payload's field table (FieldTable.hpp),
//                                                   members in declaration order.
// Left undefined, so that a case added to a union without its codec does not compile.
template <typename Case>
struct CaseCodec;

namespace detail {

template <typename Union, typename Variant>
struct RecordUnionCases;

template <typename Union, typename... Cases>
struct RecordUnionCases<Union, std::variant<Cases...>> {
    static const std::vector<std::string_view>& keys() {
        static const std::vector<std::string_view> keys{CaseCodec<Cases>::key...};
        return keys;
    }

    // A case read where it is to be kept: converting to the case, it is built by whatever
    // it initialises (the union's storage), never made aside and moved in.
    template <typename Case, typename V>
    struct CaseReading {
        const V& payload;
        operator Case() const { return decodeFields<Case>(payload, CaseCodec<Case>::fields); }  // NOLINT(google-explicit-constructor)
    };

    template <typename Case, typename V>
    static Union read(const V& payload) {
        // A union that builds a case in place from its arguments is given the reading.
        if constexpr (std::is_constructible_v<Union, std::in_place_type_t<Case>, CaseReading<Case, V>>) {
            return Union(std::in_place_type<Case>, CaseReading<Case, V>{payload});
        } else {
            return Union(decodeFields<Case>(payload, CaseCodec<Case>::fields));
        }
    }

    template <typename V>
    static constexpr std::array<Union (*)(const V&), sizeof...(Cases)> readers{&read<Cases, V>...};
};

}  // namespace detail

// {"caseKey": payload} for whichever case the variant holds.
template <typename... Cases>
Json encodeRecordUnion(const std::variant<Cases...>& value) {
    return std::visit(
        [](const auto& record) {
            using Case = std::remove_cvref_t<decltype(record)>;
            return writeUnion(CaseCodec<Case>::key, encodeFields(record, CaseCodec<Case>::fields));
        },
        value);
}

// Reads a Union (a wrapper whose `Value` is the variant and which converts from each
// case). Only members named after a case count; inside the case object only members
// named after a field.
template <typename Union, JsonValue V>
Union decodeRecordUnion(const V& json) {
    using Cases = detail::RecordUnionCases<Union, typename Union::Value>;
    const UnionCase unionCase = readUnion(json, Cases::keys());
    return readCase(unionCase, Cases::template readers<V>[unionCase.index]);
}

}  // namespace dovede::json
