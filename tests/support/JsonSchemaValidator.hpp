#pragma once

// JSON values checked against JSON Schemas by a validator that is not the server's own:
// Python's jsonschema (Debian's python3-jsonschema), run as its own process, under both
// Draft 7 and Draft 2020-12 with formats asserted. Header-only.

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScratchFolder.hpp"

extern char** environ;

namespace dovede::testing {

// What the validators said of one value: the problems with the schema itself, and each
// draft's first refusal of the value (none when every draft takes it).
struct JsonSchemaVerdict {
    std::vector<std::string> schemaProblems;
    std::vector<std::string> refusals;
};

inline constexpr const char* jsonSchemaScript = R"(
import json, sys
from jsonschema import Draft7Validator, Draft202012Validator, FormatChecker
from jsonschema.exceptions import SchemaError
verdicts = []
for case in json.load(open(sys.argv[1])):
    verdict = {"schemaProblems": [], "refusals": []}
    for draft in (Draft7Validator, Draft202012Validator):
        try:
            draft.check_schema(case["schema"])
        except SchemaError as error:
            verdict["schemaProblems"].append(draft.__name__ + ": " + error.message)
            continue
        errors = list(draft(case["schema"], format_checker=FormatChecker()).iter_errors(case["instance"]))
        if errors:
            verdict["refusals"].append(draft.__name__ + ": " + errors[0].message)
    verdicts.append(verdict)
json.dump(verdicts, open(sys.argv[2], "w"))
)";

// One verdict per {"schema", "instance"} pair, in order; one process for them all.
inline std::vector<JsonSchemaVerdict> validateJsonSchemas(const nlohmann::json& cases) {
    ScratchFolder folder;
    const std::string input = (folder / "cases.json").string();
    const std::string output = (folder / "verdicts.json").string();
    std::ofstream(input) << cases.dump();
    std::vector<std::string> arguments = {"python3", "-c", jsonSchemaScript, input, output};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("python3 did not start (scripts/setup.sh installs it with python3-jsonschema)");
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the JSON Schema validator failed (is python3-jsonschema installed?)");
    }
    std::ifstream read(output);
    std::stringstream text;
    text << read.rdbuf();
    std::vector<JsonSchemaVerdict> out;
    for (const auto& verdict : nlohmann::json::parse(text.str())) {
        out.push_back({verdict["schemaProblems"].get<std::vector<std::string>>(),
                       verdict["refusals"].get<std::vector<std::string>>()});
    }
    return out;
}

}  // namespace dovede::testing
