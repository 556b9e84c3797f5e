#pragma once

#include <string>
#include <variant>

namespace dovede {

// Where an add button of the connect guide sends the user.
struct AgentConnectorRoute {
    // Copy `paste`, then open the installed desktop application at `page`; `web` is the same
    // destination in the browser.
    struct App {
        std::string page;
        std::string paste;
        std::string web;
        friend bool operator==(const App&, const App&) = default;
    };
    // Open the address in the browser.
    struct Web {
        std::string url;
        friend bool operator==(const Web&, const Web&) = default;
    };

    std::variant<App, Web> value;

    // The browser address of either case.
    const std::string& web() const {
        if (const auto* app = std::get_if<App>(&value)) return app->web;
        return std::get<Web>(value).url;
    }

    friend bool operator==(const AgentConnectorRoute&, const AgentConnectorRoute&) = default;
};

}  // namespace dovede
