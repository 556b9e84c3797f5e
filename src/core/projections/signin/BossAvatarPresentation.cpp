/*
 * Hands the name to NameInitials::of, so the badge follows that function's rule.
 */
#include "core/projections/signin/BossAvatarPresentation.hpp"

#include "core/support/text/NameInitials.hpp"

namespace dovede::BossAvatarPresentation {

std::string initials(std::string_view name) { return NameInitials::of(name); }

}  // namespace dovede::BossAvatarPresentation
