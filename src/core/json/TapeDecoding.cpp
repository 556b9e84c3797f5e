#include "core/json/TapeDecoding.hpp"

namespace dovede::json::tape {

std::string_view runAsArray(std::string& buffer, std::string_view first, std::string_view last) {
    const std::string_view run(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
    buffer.clear();
    buffer.reserve(run.size() + 2 + TapeParser::padding);
    buffer.push_back('[');
    buffer.append(run);
    buffer.push_back(']');
    const std::size_t length = buffer.size();
    buffer.append(TapeParser::padding, ' ');
    return {buffer.data(), length};
}

}  // namespace dovede::json::tape
