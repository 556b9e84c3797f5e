#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Which identity service issued a provider token.
enum class AuthProviderKind { clerk };

template <>
struct EnumTraits<AuthProviderKind> {
    static constexpr std::string_view typeName = "AuthProviderKind";
    static constexpr std::array cases{
        EnumCase<AuthProviderKind>{AuthProviderKind::clerk, "clerk"},
    };
};

}  // namespace dovede
