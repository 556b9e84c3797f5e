#pragma once

// The switch of the governed momentum read. Off: every screen asks the store with it, so
// the governed views are not drawn and the local figures are shown instead.
namespace dovede::MomentumGovernedRead {

inline constexpr bool isEnabled = false;

}  // namespace dovede::MomentumGovernedRead
