#pragma once

#include <string>
#include <string_view>

#include "core/importing/csv/JiraBaseURLValidation.hpp"

// The Jira links of the generic import. Links are composed text; nothing is fetched.
namespace dovede::JiraSourceURL {

// Accepts an https origin without user, password, path (beyond "/"), query or fragment;
// an empty "?" or "#" counts as present.
JiraBaseURLValidation validateBaseURL(std::string_view typed);

// The base as given, "/browse/", and the trimmed key percent-encoded as a path segment;
// empty when the key is blank.
std::string make(std::string_view baseURL, std::string_view issueKey);

}  // namespace dovede::JiraSourceURL
