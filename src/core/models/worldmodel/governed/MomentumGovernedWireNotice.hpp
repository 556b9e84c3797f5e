#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A notice of the governed momentum wire form: its symbol name stays out.
struct MomentumGovernedWireNotice {
    std::string text;
    std::optional<std::string> detail;
    SignalTone tone = SignalTone::neutral;

    static constexpr auto members =
        std::tuple{&MomentumGovernedWireNotice::text, &MomentumGovernedWireNotice::detail,
                   &MomentumGovernedWireNotice::tone};
    friend bool operator==(const MomentumGovernedWireNotice&, const MomentumGovernedWireNotice&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireNotice);
