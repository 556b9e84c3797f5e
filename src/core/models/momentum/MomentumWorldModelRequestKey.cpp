/*
 * Decides whether a server answer belongs to a request key by comparing project and workspace,
 * both of which must agree.
 */
#include "core/models/momentum/MomentumWorldModelRequestKey.hpp"

#include <algorithm>
#include <cctype>

namespace dovede {

namespace {

std::string momentumKeyLowered(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool MomentumWorldModelRequestKey::matches(const DovedeMomentumFacadeResponse& response) const {
    return momentumKeyLowered(response.projectID) == serverProjectID.lowercaseString() &&
           momentumKeyLowered(response.workspaceID) == workspaceID.lowercaseString();
}

}  // namespace dovede
