/*
 * Decides whether a project id can serve as a single folder name, and words the refusal when it
 * cannot.
 */
#include "core/support/files/ProjectPathPolicy.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::ProjectPathPolicy {

bool isSafeFolderName(std::string_view rawValue) {
    if (rawValue.size() > maximumFolderNameBytes) return false;
    if (text::isBlank(rawValue) || rawValue == "." || rawValue == "..") return false;
    // The explicit length 3 keeps the NUL in the set; without it the literal would end after the
    // backslash.
    return rawValue.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string refusal(std::string_view rawValue) {
    // The text itself would make an unreadable sentence of hundreds of characters.
    if (rawValue.size() > maximumFolderNameBytes) {
        return "Not a valid project id: it is longer than " + std::to_string(maximumFolderNameBytes) + " bytes.";
    }
    std::string shown;
    for (char c : rawValue) {
        // A NUL is spelled out as a backslash and a zero, so it stays visible and cannot cut the
        // message short.
        if (c == '\0') shown += "\\0";
        else shown += c;
    }
    return "Not a valid project id: " + shown + ".";
}

std::expected<void, std::string> check(const ProjectID& id) {
    if (isSafeFolderName(id.rawValue)) return {};
    return std::unexpected(refusal(id.rawValue));
}

}  // namespace dovede::ProjectPathPolicy
