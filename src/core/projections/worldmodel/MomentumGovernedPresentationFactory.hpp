#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/momentum/MomentumPressureBand.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"
#include "core/support/time/Instant.hpp"

// The governed momentum screen's banner, badges, rows, notices and pressure bands, built
// from a governed projection at a moment. Every text is from MomentumGovernedCopy.
namespace dovede::MomentumGovernedPresentationFactory {

MomentumGovernedPresentation presentation(const MomentumGovernedProjection& projection, Instant now);

// The banner or section notice for an availability (and, when not applicable, the reason).
MomentumGovernedNotice notice(MomentumWorldModelAvailability availability,
                              std::optional<MomentumWorldModelNotApplicableReason> reason);
MomentumGovernedBadges badges(const MomentumGovernedProjection& projection);
// A section's notice: a view the answer did not report reads as missing, unless the whole
// answer does not apply.
MomentumGovernedNotice sectionNotice(MomentumWorldModelAvailability availability,
                                     const MomentumGovernedProjection& projection);
// One half of the team card: no notice when it is exposed in full, the privacy line when it
// is limited, and the section notice when it is not exposed.
std::optional<MomentumGovernedNotice> halfNotice(bool exposed, MomentumWorldModelAvailability availability,
                                                 const MomentumGovernedProjection& projection);
MomentumGovernedTeamPresentation team(const MomentumGovernedProjection& projection, bool isFactualOnly);
MomentumGovernedTaskRowPresentation governedRow(const MomentumGovernedTaskRow& row);
MomentumGovernedTaskRowPresentation factualRow(const MomentumFactualTaskRow& row, Instant now);
MomentumGovernedPersonPresentation person(const DovedeMomentumTeamMemberRow& member, MomentumPressureBand band,
                                          const std::unordered_map<PersonID, std::string>& names);
std::vector<std::string> summaryLabels(const std::optional<DovedeMomentumTeamSummary>& summary);

// The parts that are present and not empty, joined with " · "; none when nothing is left.
std::optional<std::string> joinedLine(const std::vector<std::optional<std::string>>& parts);
// The present parts as sentences: each loses one final ".", empty ones are dropped, the
// rest are joined with ". " and end with one "." ("." when nothing is left).
std::string accessibilitySentence(const std::vector<std::optional<std::string>>& parts);

// The constant notices.
const MomentumGovernedNotice& loadingNotice();
const MomentumGovernedNotice& tasksBlockingYouEmptyNotice();
const MomentumGovernedNotice& tasksYoureBlockingEmptyNotice();
const MomentumGovernedNotice& incompleteEmptyNotice();
const MomentumGovernedNotice& teamEmptyNotice();

}  // namespace dovede::MomentumGovernedPresentationFactory
