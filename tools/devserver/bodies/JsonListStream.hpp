#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// A JSON body read with one of its lists taken an element at a time: the body's value is
// built as usual, except that each element of the list at the path is handed over as soon
// as it is complete and then dropped, so the list costs one element at a time rather than
// a tree of every element. Routes whose bodies are mostly one long list (a shared
// project's events, an import's tasks) read them so. The nesting and element limits are
// the server's screen's, checked before any handler reads a body.
namespace dovede::devserver::JsonListStream {

struct Handlers {
    // A list at the path begins. A body naming the list's member twice begins it twice:
    // like the plain reading, the later one is the one that counts.
    std::function<void()> started;
    // One element of the list, complete, in order.
    std::function<void(nlohmann::json&& element)> element;
};

// The body's value, with the list at `path` (the member names from the root object down)
// left empty, or a discarded value when the body is not JSON (elements handed over before
// the fault then count for nothing). A value at the path that is not a list is kept as
// it is.
nlohmann::json read(std::string_view text, const std::vector<std::string>& path, const Handlers& handlers);

}  // namespace dovede::devserver::JsonListStream
