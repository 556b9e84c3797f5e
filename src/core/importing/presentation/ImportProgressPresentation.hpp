#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/importing/presentation/ImportActionLook.hpp"
#include "core/importing/presentation/ImportLabelLook.hpp"
#include "core/importing/session/ImportRecoveryRequirement.hpp"
#include "core/importing/settings/ImportProgressRow.hpp"

// The screens from the start of an import to its end: the progress rows with their status
// words and action buttons, the recovery screen's controls, and the result rows.
namespace dovede::ImportProgressPresentation {

inline constexpr std::string_view recoveryNotice = "Dovede will not discard this recovery state automatically.";
inline constexpr std::string_view discardTitle = "Discard recovery data";
inline constexpr std::string_view discardQuestion =
    "Discard the unreadable recovery data? Dovede cannot check whether its import was created afterwards.";
inline constexpr std::string_view importAnotherTitle = "Import another CSV";

// The status word in its colour (no symbol).
ImportLabelLook statusLook(ImportProgressStatus status);
ImportActionLook actionLook(ImportUserAction action);
std::vector<ImportActionLook> actionLooks(const ImportProgressRow& row);
// Both titles send the same cancel.
std::string cancelTitle(std::int64_t projectCount);

// The controls of a recovery case, as the pane draws them.
enum class RecoveryControl : std::uint8_t {
    checkStatus,
    chooseTodoist,
    chooseJira,
    chooseCustom,
    checkAgain,
    done,
    discard,
};
std::vector<RecoveryControl> recoveryControls(const ImportRecoveryRequirement& requirement);
std::string recoveryControlTitle(RecoveryControl control);
// The critical notice of a receipt that cannot be used, shown instead of buttons.
bool showsRecoveryNotice(const ImportRecoveryRequirement& requirement);

// One line of the result: the destination's name with its mark, coloured by outcome.
ImportLabelLook resultLook(const ImportProgressRow& row);

}  // namespace dovede::ImportProgressPresentation
