#pragma once

#include <string>
#include <string_view>

// The wording of the workspace server's momentum codes. A code outside a table is shown
// with its underscores as blanks (buckets), or so and with each word capitalised (the
// others).
namespace dovede::MomentumWorldModelLabels {

std::string reason(std::string_view code);
std::string trend(std::string_view code);
std::string bucket(std::string_view code);
std::string privacyReason(std::string_view code);

// The fallbacks: underscores as blanks, and that with each word's first letter upper-case
// and the rest lower-case.
std::string spaced(std::string_view code);
std::string capitalised(std::string_view code);

}  // namespace dovede::MomentumWorldModelLabels
