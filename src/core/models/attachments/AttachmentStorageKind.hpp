#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Where an attached file's bytes live. This application assigns only local and
// remoteAvailable; the other two are kept as read.
enum class AttachmentStorageKind : std::uint8_t {
    // In this machine's attachment store.
    local,
    // Meant for the workspace server but not yet available there.
    remotePending,
    // On the workspace server, ready to download.
    remoteAvailable,
    // The record points to the workspace server, which does not have the bytes.
    remoteMissing,
};

template <>
struct EnumTraits<AttachmentStorageKind> {
    static constexpr std::string_view typeName = "AttachmentStorageKind";
    static constexpr std::array cases{
        EnumCase<AttachmentStorageKind>{AttachmentStorageKind::local, "local"},
        EnumCase<AttachmentStorageKind>{AttachmentStorageKind::remotePending, "remotePending"},
        EnumCase<AttachmentStorageKind>{AttachmentStorageKind::remoteAvailable, "remoteAvailable"},
        EnumCase<AttachmentStorageKind>{AttachmentStorageKind::remoteMissing, "remoteMissing"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::AttachmentStorageKind> {
    std::size_t operator()(dovede::AttachmentStorageKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
