#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/models/worldmodel/YondelSourceFactInput.hpp"
#include "core/models/worldmodel/YondelSourceFactResult.hpp"

namespace dovede {

// The source-fact contract "yondel.source-facts.v1": one small document describing a
// change to a task gives the fact it establishes, or why it gives none. A fact is stated
// only when the source has all it needs and the change is consistent with what it claims
// to know. Pure; any thread.
namespace YondelSourceFactBodyContract {

inline constexpr std::string_view identifier = "yondel.source-facts.v1";
inline constexpr std::size_t maximumInputBytes = 262'144;

// Rejected with `invalidContract` unless the bytes are canonical and readable.
YondelSourceFactResult evaluate(std::string_view inputJSON);
// The same rules on an input made in memory.
YondelSourceFactResult evaluate(const YondelSourceFactInput& input);

bool isCanonicalJSON(std::string_view bytes);
std::string canonicalJSONData(const YondelSourceFactBody& body);

}  // namespace YondelSourceFactBodyContract

}  // namespace dovede
