#include "support/TestSupport.hpp"

#include <stdexcept>

namespace dovede::testing {

nlohmann::json parseJson(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) throw std::invalid_argument("test JSON does not parse: " + std::string(text));
    return *parsed;
}

}  // namespace dovede::testing
