/*
 * Reads one argument description in two ways: schemaOf turns it into JSON Schema, and walk checks
 * a value against it. Both recurse through members and elements in the same manner, so a rule
 * added to one needs its counterpart in the other. The check runs twice over the value, shape
 * before texts, and stops at the first misfit. The second pass relies on the first having proved
 * each kind.
 */
#include "devserver/agents/McpArgumentRules.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::devserver::McpArgumentRules {

namespace {

using Json = nlohmann::json;
using Kind = McpArgument::Kind;

// What UUID::parse accepts, for validators that do not assert the "uuid" format.
constexpr const char* uuidPattern =
    "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$";

const char* typeName(Kind kind) {
    switch (kind) {
        case Kind::text: return "string";
        case Kind::integer: return "integer";
        case Kind::boolean: return "boolean";
        case Kind::object: return "object";
        case Kind::list: return "array";
    }
    return "string";
}

// Gives "a, b, c" for three words; the separator is left out while the result is still empty.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : ", ") + word;
    return out;
}

// An optional member may be null (it then reads as absent); a case of a tagged union
// may not, since only the one case given may be there.
bool nullable(const McpArgument& parent, const McpArgument::Member& member) {
    return !member.required && !parent.exactlyOne;
}

// Recurses with the description. The parent decides orNull, because whether null is allowed
// belongs to the membership and not to the value's own description.
Json schemaOf(const McpArgument& argument, bool orNull) {
    Json out = Json::object();
    out["type"] = orNull ? Json::array({typeName(argument.kind), "null"}) : Json(typeName(argument.kind));
    if (!argument.description.empty()) out["description"] = argument.description;
    switch (argument.kind) {
        case Kind::text:
            if (!argument.choices.empty()) {
                out["enum"] = argument.choices;
                // A validator applies enum as well as type, so a nullable choice must list null in
                // both or null would be refused.
                if (orNull) out["enum"].push_back(nullptr);
            }
            if (argument.uuid) {
                out["format"] = "uuid";
                out["pattern"] = uuidPattern;
            }
            if (argument.dateTime) out["format"] = "date-time";
            if (argument.nonBlank) {
                // The length alone would let a single space through; the pattern asks for at least
                // one character that is not white space.
                out["minLength"] = 1;
                out["pattern"] = "\\S";
            }
            if (argument.maximumLength) out["maxLength"] = *argument.maximumLength;
            break;
        case Kind::object: {
            Json properties = Json::object();
            Json required = Json::array();
            for (const auto& member : argument.members) {
                properties[member.name] = schemaOf(*member.value, nullable(argument, member));
                if (member.required) required.push_back(member.name);
            }
            out["properties"] = properties;
            if (!required.empty()) out["required"] = required;
            // The counterpart of the unknown-argument refusal in walk.
            out["additionalProperties"] = false;
            if (argument.exactlyOne) {
                // With unknown members ruled out, a property count of exactly one means one case
                // of the union.
                out["minProperties"] = 1;
                out["maxProperties"] = 1;
            }
            break;
        }
        case Kind::list:
            // A list element is never nullable, and walk likewise passes a null element on to the
            // kind check, which refuses it.
            out["items"] = schemaOf(*argument.element, false);
            break;
        case Kind::integer:
        case Kind::boolean:
            break;
    }
    return out;
}

bool fits(Kind kind, const Json& value) {
    switch (kind) {
        case Kind::text: return value.is_string();
        // Holds for signed and unsigned integers. A number written as 3.0 is parsed as floating
        // point and does not fit.
        case Kind::integer: return value.is_number_integer();
        case Kind::boolean: return value.is_boolean();
        case Kind::object: return value.is_object();
        case Kind::list: return value.is_array();
    }
    return false;
}

// One walk over the value: first for its shape (kinds, members, what is required), then,
// once the shape holds, for the rules of each text.
enum class Pass { shape, texts };

// Returns the sentence for the first rule the text breaks, or nothing. The choices are compared
// exactly, so a word in another case is refused.
std::optional<std::string> textRule(const McpArgument& argument, const std::string& text, const std::string& path) {
    const std::string named = "The argument \"" + path + "\"";
    if (!argument.choices.empty() && std::ranges::find(argument.choices, text) == argument.choices.end()) {
        return named + " must be one of: " + joined(argument.choices) + ".";
    }
    if (argument.uuid && !UUID::parse(text)) return named + " must be a UUID.";
    if (argument.dateTime && !iso8601::parseInternetDateTime(text, true)) {
        return named + " must be an ISO 8601 date and time, such as 2026-05-22T12:00:00Z.";
    }
    // Counts Unicode scalars, not bytes: a text of 200 accented letters meets a maximum of 200
    // although it takes more bytes in UTF-8.
    const bool tooLong = argument.maximumLength && text::unicodeScalarCount(text) > *argument.maximumLength;
    if ((argument.nonBlank && text::isBlank(text)) || tooLong) {
        return named + " must hold 1 to " + std::to_string(argument.maximumLength.value_or(0)) + " characters.";
    }
    return std::nullopt;
}

using Found = std::optional<McpArgumentMisfit>;

Found at(const std::string& path, std::string message) {
    // Cuts the path at its first dot or bracket: "plan.checkpoints[1].status" gives the argument
    // "plan", and a path with neither is its own argument.
    return McpArgumentMisfit{std::move(message), path.substr(0, path.find_first_of(".[")), path};
}

// Returns the first misfit in depth-first order. The root is walked with an empty path, so a
// top-level member's path is just its name.
Found walk(const McpArgument& argument, const Json& value, const std::string& path, Pass pass) {
    if (pass == Pass::shape && !fits(argument.kind, value)) {
        return at(path, "The argument \"" + path + "\" must be " + withArticle(typeName(argument.kind)) + ".");
    }
    switch (argument.kind) {
        case Kind::text:
            if (pass == Pass::shape) return std::nullopt;
            // The shape pass has already proved that this is a string, so get cannot throw here.
            if (auto broken = textRule(argument, value.get<std::string>(), path)) return at(path, std::move(*broken));
            return std::nullopt;
        case Kind::object: {
            const auto inner = [&](const std::string& name) { return path.empty() ? name : path + "." + name; };
            if (pass == Pass::shape) {
                // Unknown names are looked for before missing ones, so a misspelled required
                // member is reported under the name that was sent.
                for (const auto& [name, ignored] : value.items()) {
                    if (std::ranges::find(argument.members, name, &McpArgument::Member::name) == argument.members.end()) {
                        return at(inner(name), "Unknown argument \"" + inner(name) + "\".");
                    }
                }
                // A null member counts towards the size. A union sent as one null case passes here
                // and is then refused by that case's own kind check.
                if (argument.exactlyOne && value.size() != 1) {
                    std::vector<std::string> names;
                    for (const auto& member : argument.members) names.push_back(member.name);
                    return at(path, "The argument \"" + path + "\" must hold exactly one of: " + joined(names) + ".");
                }
            }
            for (const auto& member : argument.members) {
                const auto found = value.find(member.name);
                // A null required member is as missing; a null case of a union is no case.
                const bool given = found != value.end() && !(found->is_null() && !argument.exactlyOne);
                if (given) {
                    // In the texts pass the same test skips null optional members, which would
                    // otherwise reach get with no string to read.
                    if (auto problem = walk(*member.value, *found, inner(member.name), pass)) return problem;
                } else if (member.required && pass == Pass::shape) {
                    return at(inner(member.name), "The argument \"" + inner(member.name) + "\" is required.");
                }
            }
            return std::nullopt;
        }
        case Kind::list:
            for (std::size_t index = 0; index < value.size(); ++index) {
                // The index becomes part of the path, so the second element of "steps" is named
                // "steps[1]".
                if (auto problem = walk(*argument.element, value[index], path + "[" + std::to_string(index) + "]", pass)) {
                    return problem;
                }
            }
            return std::nullopt;
        case Kind::integer:
        case Kind::boolean:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

Json schema(const McpArgument& argument) { return schemaOf(argument, false); }

std::optional<McpArgumentMisfit> misfit(const McpArgument& argument, const Json& value) {
    // The order matters: a wrong kind late in the arguments is reported before a bad word early in
    // them, and the texts pass may then read values without testing their kinds.
    for (const Pass pass : {Pass::shape, Pass::texts}) {
        if (auto problem = walk(argument, value, "", pass)) return problem;
    }
    return std::nullopt;
}

std::string withArticle(const std::string& noun) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    const char first = noun.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(noun.front())));
    // The letter u is left out on purpose of the result "a UUID"; "array" and "integer" take "an".
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o';
    return (vowel ? "an " : "a ") + noun;
}

}  // namespace dovede::devserver::McpArgumentRules
