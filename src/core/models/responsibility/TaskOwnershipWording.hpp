#pragma once

#include <string_view>

// The sentences of the owner-only refusals on shared boards.
namespace dovede::TaskOwnershipWording {

inline constexpr std::string_view claimBeforeDone = "Take this task before moving it to Done.";

// The owner-only refusal; the invitation to take the task is added only when the task can
// be taken (nobody holds it, or its claimant has left).
constexpr std::string_view ownerOnly(bool isAvailable) {
    return isAvailable ? "Only this task's owner can change it. Take the task to make it yours."
                       : "Only this task's owner can change it.";
}

}  // namespace dovede::TaskOwnershipWording
