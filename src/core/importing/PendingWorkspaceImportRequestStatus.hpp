#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Where a pending import's request stands.
enum class PendingWorkspaceImportRequestStatus {
    // About to be sent; whether the server received it is unknown.
    submitting,
    // Its result is being looked up on the server by client import id.
    checkingResult,
};

template <>
struct EnumTraits<PendingWorkspaceImportRequestStatus> {
    static constexpr std::string_view typeName = "PendingWorkspaceImportRequestStatus";
    static constexpr std::array cases{
        EnumCase<PendingWorkspaceImportRequestStatus>{PendingWorkspaceImportRequestStatus::submitting, "submitting"},
        EnumCase<PendingWorkspaceImportRequestStatus>{PendingWorkspaceImportRequestStatus::checkingResult,
                                                      "checking_result"},
    };
};

}  // namespace dovede
