#pragma once

#include <optional>
#include <string>

namespace dovede {

// The wording of the question asked once a task that unblocks another is finished: with
// the name of the person who owns the blocker, whether to tell her; otherwise whether to
// clear the blocker.
struct UnblockingConfirmationPresentation {
    std::string title;
    std::string message;
    std::string confirmButtonTitle;

    // The titles go in exactly as given; the owner's name is trimmed, and a blank one
    // counts as none.
    static UnblockingConfirmationPresentation make(const std::string& taskTitle, const std::string& blockedTitle,
                                                   const std::optional<std::string>& ownerName);

    // The dismissing button, the same for both forms.
    static constexpr const char* cancelButtonTitle = "Not yet";

    friend bool operator==(const UnblockingConfirmationPresentation&, const UnblockingConfirmationPresentation&) =
        default;
};

}  // namespace dovede
