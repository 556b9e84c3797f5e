#pragma once

#include <string_view>

namespace dovede::WorkspaceLifecycleContractV2 {

// The name of lifecycle contract version 2.
inline constexpr std::string_view identifier = "dovede.lifecycle.v2";

}  // namespace dovede::WorkspaceLifecycleContractV2
