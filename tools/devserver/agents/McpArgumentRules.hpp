#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "devserver/agents/McpArgument.hpp"

namespace dovede::devserver {

// What is wrong with a tool's arguments: the sentence, the top-level argument it is in
// and the path to the value itself ("plan.checkpoints[1].status").
struct McpArgumentMisfit {
    std::string message;
    std::string argument;
    std::string path;
};

// The two readings of one `McpArgument`: the JSON Schema an agent reads, and the check
// its call meets. A value of the wrong kind anywhere is named before a value of the right
// kind that breaks a rule of its own (a word outside its choices, a text that is no UUID).
namespace McpArgumentRules {

nlohmann::json schema(const McpArgument& argument);

std::optional<McpArgumentMisfit> misfit(const McpArgument& argument, const nlohmann::json& value);

// The indefinite article a noun takes: "an integer", "a string", "a UUID".
std::string withArticle(const std::string& noun);

}  // namespace McpArgumentRules

}  // namespace dovede::devserver
