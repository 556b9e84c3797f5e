/*
 * Holds exactly one of four display states together with the texts that state needs. The static
 * functions build a state, callers read it from the variant, and equality and hashing both take in
 * the active alternative as well as its texts. A default-made value is Hidden, so a card shows
 * nothing until a state is chosen.
 */
#pragma once

#include <string>
#include <variant>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What a team card shows about the team's link to a company: a plain statement, an offer
// to link, the statement with an offer to unlink, or nothing.
struct CompanyLinkAffordance {
    struct Fact {
        std::string text;
        friend bool operator==(const Fact&, const Fact&) = default;
    };
    struct OfferLink {
        std::string explanation;
        std::string help;
        friend bool operator==(const OfferLink&, const OfferLink&) = default;
    };
    // Carries the statement itself, since this state shows the link and the offer to undo it
    // together.
    struct OfferUnlink {
        std::string fact;
        friend bool operator==(const OfferUnlink&, const OfferUnlink&) = default;
    };
    struct Hidden {
        friend bool operator==(const Hidden&, const Hidden&) = default;
    };

    std::variant<Fact, OfferLink, OfferUnlink, Hidden> value = Hidden{};

    static CompanyLinkAffordance fact(std::string text) { return {Fact{std::move(text)}}; }
    static CompanyLinkAffordance offerLink(std::string explanation, std::string help) {
        return {OfferLink{std::move(explanation), std::move(help)}};
    }
    static CompanyLinkAffordance offerUnlink(std::string fact) { return {OfferUnlink{std::move(fact)}}; }
    static CompanyLinkAffordance hidden() { return {Hidden{}}; }

    friend bool operator==(const CompanyLinkAffordance&, const CompanyLinkAffordance&) = default;
    std::size_t hashValue() const {
        return std::visit(
            [this](const auto& state) -> std::size_t {
                using State = std::decay_t<decltype(state)>;
                Hasher hasher;
                // The index goes in first so that states with the same text differ in what is
                // hashed: Fact "A" feeds 0 and "A", OfferUnlink "A" feeds 2 and "A". Hidden feeds
                // only 3.
                hasher.combine(value.index());
                if constexpr (std::is_same_v<State, Fact>) hasher.combine(state.text);
                if constexpr (std::is_same_v<State, OfferLink>) hasher.combineAll(state.explanation, state.help);
                if constexpr (std::is_same_v<State, OfferUnlink>) hasher.combine(state.fact);
                return hasher.finalize();
            },
            value);
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CompanyLinkAffordance);
