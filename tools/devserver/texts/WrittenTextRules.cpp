#include "devserver/texts/WrittenTextRules.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

#include "core/models/commands/WrittenTexts.hpp"
#include "core/models/workspace/TextFieldLimits.hpp"

namespace dovede::devserver::WrittenTextRules {
namespace {

using Json = nlohmann::json;
using TextFieldLimits::Measure;

std::optional<AppendRefusal> invalid(std::optional<std::string> sentence) {
    if (!sentence) return std::nullopt;
    return AppendRefusal{422, "COMMAND_INVALID", std::move(*sentence), std::nullopt};
}

// An envelope's member named as a long text is.
bool namesLongText(std::string_view name) { return name == "summary" || name == "description"; }

// One value met in the walk of an envelope: where it is, by its parent's place in the walk.
struct Place {
    const Json* value;
    std::size_t parent;
    std::string key;  // empty for a list's element
    std::size_t index = 0;
    // Whether the nearest member name above names a long text.
    bool longText = false;
};

// "payload.notes[2]": the path of a place, read back through its parents.
std::string pathOf(const std::vector<Place>& places, std::size_t at) {
    std::vector<std::string> parts;
    for (; at != 0; at = places[at].parent) {
        parts.push_back(places[at].key.empty() ? "[" + std::to_string(places[at].index) + "]" : places[at].key);
    }
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!path.empty() && !part->starts_with('[')) path += '.';
        path += *part;
    }
    return path;
}

}  // namespace

std::optional<std::string> taskFault(std::string_view title, std::string_view summary) {
    return WrittenTexts::fault({{TextField::taskTitle, title}, {TextField::taskSummary, summary}});
}

std::optional<AppendRefusal> refusal(const WorkspaceCommand& command) {
    return invalid(WrittenTexts::fault(WrittenTexts::ofCommand(command)));
}

std::optional<std::string> uploadedFault(const WorkspaceEvent& event) {
    return WrittenTexts::fault(WrittenTexts::ofEvent(event));
}

std::optional<std::string> envelopeFault(const Json& envelope) {
    // Walked without recursion: a body's lists may nest as deep as its bytes allow.
    std::vector<Place> places{{&envelope, 0, {}, 0, false}};
    for (std::size_t at = 0; at < places.size(); ++at) {
        const Json& value = *places[at].value;
        const bool longText = places[at].longText;
        if (value.is_object()) {
            for (auto member = value.begin(); member != value.end(); ++member) {
                places.push_back({&member.value(), at, member.key(), 0, namesLongText(member.key())});
            }
        } else if (value.is_array()) {
            for (std::size_t index = 0; index < value.size(); ++index) {
                places.push_back({&value[index], at, {}, index, longText});
            }
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            const Measure measure = longText ? Measure::bytes : Measure::scalars;
            const std::int64_t maximum = longText ? TextFieldLimits::longTextBytes : TextFieldLimits::shortTextScalars;
            if (TextFieldLimits::measured(measure, text) > maximum) {
                return "\"" + pathOf(places, at) + "\" can hold " + TextFieldLimits::bound(measure, maximum) + ".";
            }
            if (TextFieldLimits::holdsRefusedControl(TextFieldLimits::Lines::many, text)) {
                return "\"" + pathOf(places, at) +
                       "\" cannot contain control characters or characters that change the direction of text.";
            }
        }
    }
    return std::nullopt;
}

}  // namespace dovede::devserver::WrittenTextRules
