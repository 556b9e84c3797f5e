#pragma once

#include <variant>
#include <vector>

#include "core/models/worldmodel/YondelSourceFactBody.hpp"
#include "core/models/worldmodel/YondelSourceFactFailureCode.hpp"

namespace dovede {

// What an input establishes: at most one fact (none: valid, nothing new), a fact the
// source cannot state for want of knowledge, or a rejected input.
struct YondelSourceFactResult {
    struct Facts {
        std::vector<YondelSourceFactBody> bodies;
        friend bool operator==(const Facts&, const Facts&) = default;
    };
    struct Unavailable {
        YondelSourceFactFailureCode code;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Rejected {
        YondelSourceFactFailureCode code;
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };

    std::variant<Facts, Unavailable, Rejected> value;

    static YondelSourceFactResult facts(std::vector<YondelSourceFactBody> bodies = {}) {
        return {Facts{std::move(bodies)}};
    }
    static YondelSourceFactResult unavailable(YondelSourceFactFailureCode code) { return {Unavailable{code}}; }
    static YondelSourceFactResult rejected(YondelSourceFactFailureCode code) { return {Rejected{code}}; }

    friend bool operator==(const YondelSourceFactResult&, const YondelSourceFactResult&) = default;
};

}  // namespace dovede
