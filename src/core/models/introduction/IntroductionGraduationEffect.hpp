/*
 * Describes one piece of graduation work as a value: preparing storage for a given project, or
 * saving a catalog. The value carries out nothing itself; IntroductionGraduationPlan holds a list
 * of them beside the catalog and the created project. Equality and hashing are provided so that
 * whole plans can be compared and hashed.
 */
#pragma once

#include <variant>

#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What graduating the "Start Here" demo must carry out, in order.
struct IntroductionGraduationEffect {
    // Create the folder of the new project's event log.
    struct PrepareLocalStorage {
        ProjectID projectID;
        friend bool operator==(const PrepareLocalStorage&, const PrepareLocalStorage&) = default;
    };
    // Save the plan's catalog.
    struct SaveCatalog {
        // Holds no catalog of its own; the one to save is in the plan that lists this effect.
        friend bool operator==(const SaveCatalog&, const SaveCatalog&) = default;
    };

    using Value = std::variant<PrepareLocalStorage, SaveCatalog>;
    Value value;

    static IntroductionGraduationEffect prepareLocalStorage(ProjectID id) { return {PrepareLocalStorage{std::move(id)}}; }
    static IntroductionGraduationEffect saveCatalog() { return {SaveCatalog{}}; }

    friend bool operator==(const IntroductionGraduationEffect&, const IntroductionGraduationEffect&) = default;
    // Only declared here, because its body hashes the variant and so needs the hashes of both
    // alternatives, which are specialised below.
    std::size_t hashValue() const;
};

}  // namespace dovede

template <>
struct std::hash<dovede::IntroductionGraduationEffect::PrepareLocalStorage> {
    std::size_t operator()(const dovede::IntroductionGraduationEffect::PrepareLocalStorage& value) const noexcept {
        return std::hash<dovede::ProjectID>{}(value.projectID);
    }
};
template <>
struct std::hash<dovede::IntroductionGraduationEffect::SaveCatalog> {
    // There is no state to tell two of these apart, so one constant serves them all.
    std::size_t operator()(const dovede::IntroductionGraduationEffect::SaveCatalog&) const noexcept { return 0; }
};

DOVEDE_STD_HASH(dovede::IntroductionGraduationEffect);

// Must stay after the specialisations above. It is `inline` because a header may be included by
// several source files.
inline std::size_t dovede::IntroductionGraduationEffect::hashValue() const { return Hasher{}.combine(value).finalize(); }
