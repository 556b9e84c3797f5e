#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/support/types/AlternativeOf.hpp"

namespace dovede {

// The scaffolding of a closed union of record cases, shared by the project's commands and
// events: built from exactly one of its cases, read back with getIf/is, compared and
// hashed case first. A union names its cases and adds what it means on top:
//
//   struct WorkspaceEvent : CaseUnion<events::WorkspaceEventKinds> { using CaseUnion::CaseUnion; ... };
//
// Copying, moving, destroying and comparing the variant instantiate its visit tables over
// every case. Those members are declared here and defined in CaseUnionMembers.hpp, which
// only the union's own source file includes and instantiates once
// (`template struct CaseUnion<...>;`), instead of every source that passes one along.
template <typename Cases>
struct CaseUnion {
    using Value = Cases;

    static constexpr std::size_t caseCount = std::variant_size_v<Value>;

    Value value;

    CaseUnion(const CaseUnion&);
    CaseUnion(CaseUnion&&) noexcept;
    CaseUnion& operator=(const CaseUnion&);
    CaseUnion& operator=(CaseUnion&&) noexcept;
    ~CaseUnion();

    template <typename Case>
        requires AlternativeOf<std::remove_cvref_t<Case>, Value>
    CaseUnion(Case&& chosen) : value(std::forward<Case>(chosen)) {}  // NOLINT(google-explicit-constructor)
    // The case built in place from `args`: a reader passes something that converts to the
    // case, so that the record it decodes is made where the union keeps it, not moved there.
    template <typename Case, typename... Args>
        requires AlternativeOf<Case, Value>
    explicit CaseUnion(std::in_place_type_t<Case> kind, Args&&... args) : value(kind, std::forward<Args>(args)...) {}

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    bool operator==(const CaseUnion&) const;
    // The case's position in the union, then every field in order.
    std::size_t hashValue() const;
};

}  // namespace dovede
