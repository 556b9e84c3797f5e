/*
 * Decides whether a navigation section is one in which a coach step may show, by a rule held as a
 * variant: no limit, a list of allowed sections, or a list of excluded ones. The static makers
 * build the rule, `matches` tests a section against it, and IntroductionCoachPrecondition joins
 * the answer with its own conditions. Equality and hashing cover the rule and its set, so the type
 * can be part of larger hashed values.
 */
#pragma once

#include <set>
#include <variant>

#include "core/models/shell/NavigationSection.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The navigation sections in which a coach step may appear.
struct IntroductionCoachSectionMatch {
    // Every section.
    struct Any {
        friend bool operator==(const Any&, const Any&) = default;
        std::size_t hashValue() const { return 0; }
    };
    // Only the sections of the set.
    struct Only {
        std::set<NavigationSection> sections;
        friend bool operator==(const Only&, const Only&) = default;
        std::size_t hashValue() const;
    };
    // Every section but those of the set.
    struct Except {
        std::set<NavigationSection> sections;
        friend bool operator==(const Except&, const Except&) = default;
        std::size_t hashValue() const;
    };

    using Value = std::variant<Any, Only, Except>;
    // A default-made match holds Any, the first alternative, so a precondition that sets no
    // sections puts no limit on them.
    Value value;

    static IntroductionCoachSectionMatch any() { return {Any{}}; }
    static IntroductionCoachSectionMatch only(std::set<NavigationSection> sections) {
        return {Only{std::move(sections)}};
    }
    static IntroductionCoachSectionMatch except(std::set<NavigationSection> sections) {
        return {Except{std::move(sections)}};
    }

    // With an empty set, Only matches no section and Except matches every one. Any is what remains
    // after the two tests, so a new alternative needs its own test here or it would match
    // everywhere.
    bool matches(NavigationSection section) const {
        if (const auto* only = std::get_if<Only>(&value)) return only->sections.contains(section);
        if (const auto* except = std::get_if<Except>(&value)) return !except->sections.contains(section);
        return true;
    }

    friend bool operator==(const IntroductionCoachSectionMatch&, const IntroductionCoachSectionMatch&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

namespace detail {
// The set is walked in sorted order, so two equal sets give the same hash however they were
// filled.
inline std::size_t hashSections(const std::set<NavigationSection>& sections) {
    Hasher h;
    h.combine(sections.size());
    for (auto section : sections) h.combine(section);
    return h.finalize();
}
}  // namespace detail

inline std::size_t IntroductionCoachSectionMatch::Only::hashValue() const { return detail::hashSections(sections); }
inline std::size_t IntroductionCoachSectionMatch::Except::hashValue() const { return detail::hashSections(sections); }

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionCoachSectionMatch::Any);
DOVEDE_STD_HASH(dovede::IntroductionCoachSectionMatch::Only);
DOVEDE_STD_HASH(dovede::IntroductionCoachSectionMatch::Except);
DOVEDE_STD_HASH(dovede::IntroductionCoachSectionMatch);
