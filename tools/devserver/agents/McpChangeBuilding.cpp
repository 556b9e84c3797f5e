#include "devserver/agents/McpChangeBuilding.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/DecodingError.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/agents/reports/AgentCheckpointJson.hpp"
#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"
#include "core/models/agents/reports/AgentExecutorJson.hpp"
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"
#include "core/models/agents/reports/AgentOutputJson.hpp"
#include "core/models/agents/reports/AgentPlanJson.hpp"
#include "core/models/agents/reports/AgentSessionJson.hpp"
#include "core/models/agents/reports/AgentUnclaimedJson.hpp"
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"
#include "core/models/agents/tasks/AgentReopenNoteJson.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::devserver::McpChangeBuilding {

namespace {

using json::Json;
using Stamp = McpRecordField::Stamp;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The type of a member from its pointer.
template <typename Pointer>
struct MemberType;
template <typename Record, typename Member>
struct MemberType<Member Record::*> {
    using type = Member;
};
template <typename Record, std::size_t I>
using MemberAt = typename MemberType<std::remove_cvref_t<decltype(std::get<I>(Record::members))>>::type;

// The records an argument may hold whose own fields the server partly stamps.
template <typename T>
constexpr bool partlyStamped = std::is_same_v<T, AgentSession> || std::is_same_v<T, AgentCoordinationRequest>;

struct Reading {
    const Json& toolArguments;
    const AgentExecutor& reporter;
};

[[noreturn]] void misfitTable(const McpRecordField& field) {
    throw std::logic_error("The record field \"" + field.field + "\" does not fit its tool's table.");
}

template <typename Record>
Record build(const std::vector<McpRecordField>& fields, const Json& object, const Reading& reading);

template <typename Member>
Member stamped(const McpRecordField& field, const Reading& reading) {
    if constexpr (std::is_same_v<Member, std::string>) {
        if (field.stamp == Stamp::agent) return reading.reporter.id;
    }
    if constexpr (std::is_same_v<Member, AgentExecutor>) {
        if (field.stamp == Stamp::executor) return reading.reporter;
    }
    if constexpr (std::is_default_constructible_v<Member>) {
        // The batch that records the change stamps it (AgentTaskBatches::changeEvents).
        if (field.stamp == Stamp::batch) return Member{};
    }
    misfitTable(field);
}

// A record held by an argument, built from its own fields; the path names the argument.
template <typename Record>
Record nestedRecord(const McpRecordField& field, const Json& value, const Reading& reading) {
    if constexpr (partlyStamped<Record>) {
        try {
            return build<Record>(field.members, json::expectObject(value), reading);
        } catch (json::DecodingError& error) {
            throw json::nested(std::move(error), field.field);
        }
    } else {
        misfitTable(field);
    }
}

// The same checks the record's codec makes of a member: a required one must be there and
// not null, an optional one missing or null is absent.
template <typename Member>
Member partlyStampedMember(const McpRecordField& field, const Json* found, const Reading& reading) {
    if constexpr (IsOptional<Member>::value) {
        if (!found || found->is_null()) return std::nullopt;
        return nestedRecord<typename Member::value_type>(field, *found, reading);
    } else {
        if (!found) json::throwKeyNotFound(field.field);
        if (found->is_null()) {
            try {
                json::throwValueNotFound("value");
            } catch (json::DecodingError& error) {
                throw json::nested(std::move(error), field.field);
            }
        }
        return nestedRecord<Member>(field, *found, reading);
    }
}

template <typename Member>
Member member(const McpRecordField& field, const Json& object, const Reading& reading) {
    if (field.stamp != Stamp::none) return stamped<Member>(field, reading);
    const Json* found = json::value::member(object, field.argument);
    if ((!found || found->is_null()) && !field.otherwise.empty()) {
        found = json::value::member(reading.toolArguments, field.otherwise);
    }
    if (!field.members.empty()) return partlyStampedMember<Member>(field, found, reading);
    if constexpr (IsOptional<Member>::value) {
        return json::readOptionalFound<typename Member::value_type>(found, field.field);
    } else {
        Member value = json::readRequiredFound<Member>(found, field.field);
        if constexpr (std::is_same_v<Member, std::string>) {
            if (field.lowercase) {
                if (const auto uuid = UUID::parse(value)) value = uuid->lowercaseString();
            }
        }
        return value;
    }
}

// The record's members read in their declared order, as its codec reads them, so the first
// that fails is the one named.
template <typename Record>
Record build(const std::vector<McpRecordField>& fields, const Json& object, const Reading& reading) {
    constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Record::members)>>;
    if (fields.size() != count) throw std::logic_error("A tool's record fields do not match its change.");
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return Record{member<MemberAt<Record, I>>(fields[I], object, reading)...};
    }(std::make_index_sequence<count>{});
}

// The case the tool names, its failures on the path under the case's name as the change's
// codec puts them.
template <std::size_t I = 0>
AgentTaskChange buildCase(const McpTool& tool, const Json& arguments, const Reading& reading) {
    if constexpr (I == std::variant_size_v<AgentTaskChange::Value>) {
        throw std::logic_error("No change has the case \"" + tool.caseName + "\".");
    } else {
        using Case = std::variant_alternative_t<I, AgentTaskChange::Value>;
        if (AgentTaskChange{Case{}}.caseName() != tool.caseName) return buildCase<I + 1>(tool, arguments, reading);
        try {
            return AgentTaskChange{build<Case>(tool.record, arguments, reading)};
        } catch (json::DecodingError& error) {
            throw json::nested(std::move(error), tool.caseName);
        }
    }
}

}  // namespace

std::variant<AgentTaskChange, McpArgumentMisfit> change(const McpTool& tool, const Json& arguments,
                                                        const AgentExecutor& reporter) {
    try {
        return buildCase(tool, arguments, Reading{arguments, reporter});
    } catch (const json::DecodingError& error) {
        // The path runs from the change's case; the argument is its first step after it.
        std::string path = error.codingPath;
        if (const auto dot = path.find('.'); dot != std::string::npos) path = path.substr(dot + 1);
        const std::string argument = path.substr(0, path.find_first_of(".["));
        return McpArgumentMisfit{"The argument \"" + (argument.empty() ? path : argument) +
                                     "\" does not read: " + error.message(),
                                 argument.empty() ? path : argument, path};
    }
}

}  // namespace dovede::devserver::McpChangeBuilding
