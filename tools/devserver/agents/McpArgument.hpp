#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovede::devserver {

// One JSON value an MCP tool accepts as (part of) its arguments. The endpoint checks the
// arguments against it and lists it as the tool's JSON Schema, both from this one
// description, so the schema an agent reads and the check its call meets cannot differ.
struct McpArgument {
    enum class Kind { text, integer, boolean, object, list };

    // One member of an object. An optional member may also be null, which reads as absent.
    struct Member {
        std::string name;
        std::shared_ptr<const McpArgument> value;
        bool required = false;
    };

    Kind kind = Kind::text;
    std::string description;

    // Texts: the words it must be one of, or its form.
    std::vector<std::string> choices;
    bool uuid = false;                        // the hyphenated 8-4-4-4-12 hexadecimal form
    bool dateTime = false;                    // an ISO 8601 internet date-time
    bool nonBlank = false;                    // holds something besides white space
    std::optional<std::size_t> maximumLength;  // in characters (Unicode scalars)

    // Objects: their members (no others), and whether exactly one of them is given (a
    // tagged union, one member per case).
    std::vector<Member> members;
    bool exactlyOne = false;

    // Lists: what each element is.
    std::shared_ptr<const McpArgument> element;

    static McpArgument text(std::string description = {});
    static McpArgument uuidText(std::string description = {});
    static McpArgument dateTimeText(std::string description = {});
    static McpArgument choice(std::vector<std::string> words, std::string description = {});
    static McpArgument integer(std::string description = {});
    static McpArgument boolean(std::string description = {});
    static McpArgument object(std::vector<Member> members, std::string description = {});
    static McpArgument list(McpArgument element, std::string description = {});

    // Members built in place: `required("id", McpArgument::uuidText())`.
    static Member required(std::string name, McpArgument value);
    static Member optional(std::string name, McpArgument value);
};

}  // namespace dovede::devserver
