/*
 * Carries the result of accepting an invitation as one of two alternatives, so a failure sentence
 * and an activation flag can never be present together.
 */
#pragma once

#include <string>
#include <variant>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How accepting an invitation ended: accepted (and whether that opened a project), or
// failed with the sentence to show.
struct InvitationAcceptOutcome {
    struct Accepted {
        bool activatedProject = false;
        friend bool operator==(const Accepted&, const Accepted&) = default;
    };
    struct Failed {
        std::string sentence;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // Has no initializer, so a default-made outcome is the first alternative: Accepted with
    // activatedProject false.
    std::variant<Accepted, Failed> value;

    static InvitationAcceptOutcome accepted(bool activatedProject) { return {Accepted{activatedProject}}; }
    static InvitationAcceptOutcome failed(std::string sentence) { return {Failed{std::move(sentence)}}; }

    friend bool operator==(const InvitationAcceptOutcome&, const InvitationAcceptOutcome&) = default;
    std::size_t hashValue() const {
        if (const auto* accepted = std::get_if<Accepted>(&value)) {
            return Hasher{}.combineAll(value.index(), accepted->activatedProject).finalize();
        }
        // With two alternatives, whatever is not Accepted must be Failed. A third one would make
        // std::get throw here until it had its own branch.
        return Hasher{}.combineAll(value.index(), std::get<Failed>(value).sentence).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::InvitationAcceptOutcome);
