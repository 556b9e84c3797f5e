#include "devserver/bodies/JsonListStream.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace dovede::devserver::JsonListStream {

nlohmann::json read(std::string_view text, const std::vector<std::string>& path, const Handlers& handlers) {
    using Json = nlohmann::json;
    using Event = Json::parse_event_t;
    // The containers open around the reading, each with its member being read (objects).
    struct Open {
        bool object = false;
        std::string key;
    };
    std::vector<Open> open;
    // Where the list at the path stands among the open containers, while it is open.
    std::optional<std::size_t> list;
    const auto opensAtPath = [&] {
        if (open.size() != path.size()) return false;
        for (std::size_t index = 0; index < path.size(); ++index) {
            if (!open[index].object || open[index].key != path[index]) return false;
        }
        return true;
    };
    // A value just completed: an element of the list is handed over and not kept.
    const auto keep = [&](Json& parsed) {
        if (!list || open.size() != *list + 1) return true;
        handlers.element(std::move(parsed));
        return false;
    };
    const Json::parser_callback_t callback = [&](int, Event event, Json& parsed) {
        switch (event) {
            case Event::object_start:
                open.push_back({true, {}});
                return true;
            case Event::array_start:
                if (!list && opensAtPath()) {
                    list = open.size();
                    handlers.started();
                }
                open.push_back({false, {}});
                return true;
            case Event::key:
                open.back().key = parsed.get<std::string>();
                return true;
            case Event::object_end:
            case Event::array_end:
                open.pop_back();
                if (list && open.size() == *list) {
                    list.reset();
                    return true;
                }
                return keep(parsed);
            case Event::value:
                return keep(parsed);
        }
        return true;
    };
    return Json::parse(text.begin(), text.end(), callback, false);
}

}  // namespace dovede::devserver::JsonListStream
