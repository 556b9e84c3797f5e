#pragma once

#include <string>
#include <string_view>

namespace dovede::text {

// The form in which typed text is matched against names: case and accents folded away
// ("Émile" and "emile" fold alike), lower-cased, trimmed of white space and line breaks.
std::string searchFolded(std::string_view text);

}  // namespace dovede::text
