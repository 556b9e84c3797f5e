#pragma once

#include <cstdint>
#include <string>

namespace dovede {

// What the Connections pane shows instead of, or as, its list.
struct AgentConnectionsPaneState {
    enum class Kind : std::uint8_t {
        // An explanatory sentence instead of the list.
        quiet,
        // An error sentence instead of the list.
        failed,
        list,
    };
    Kind kind = Kind::list;
    std::string sentence;

    friend bool operator==(const AgentConnectionsPaneState&, const AgentConnectionsPaneState&) = default;
};

}  // namespace dovede
