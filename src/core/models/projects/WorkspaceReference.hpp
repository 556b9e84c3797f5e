#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// One place in a project's state where a record names another record by identifier:
// the kind of record the name must lead to, the identifier's text, and a short path
// text (`site`) telling a reader where the name sits.
struct WorkspaceReference {
    enum class Target : std::uint8_t { workItem, person, meeting };

    Target target = Target::workItem;
    std::string id;
    std::string site;

    friend bool operator==(const WorkspaceReference&, const WorkspaceReference&) = default;
    std::size_t hashValue() const;
};

template <>
struct EnumTraits<WorkspaceReference::Target> {
    static constexpr std::string_view typeName = "WorkspaceReference.Target";
    static constexpr std::array cases{
        EnumCase<WorkspaceReference::Target>{WorkspaceReference::Target::workItem, "workItem"},
        EnumCase<WorkspaceReference::Target>{WorkspaceReference::Target::person, "person"},
        EnumCase<WorkspaceReference::Target>{WorkspaceReference::Target::meeting, "meeting"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::WorkspaceReference::Target> {
    std::size_t operator()(dovede::WorkspaceReference::Target value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

inline std::size_t dovede::WorkspaceReference::hashValue() const {
    return Hasher{}.combineAll(target, id, site).finalize();
}

DOVEDE_STD_HASH(dovede::WorkspaceReference);
