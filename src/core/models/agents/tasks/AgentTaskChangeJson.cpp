/*
 * Writes and reads a task change, a variant with one record type per case, as JSON. Each CaseCodec
 * specialisation binds a record type to its key and its field labels. The codec's encode and both
 * decode overloads hand the work to the shared record-union functions, which rely on these
 * specialisations. caseName takes its answer from the same keys, so the name a change reports and
 * the name it is written under cannot differ.
 */
#include "core/models/agents/tasks/AgentTaskChangeJson.hpp"

#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/agents/reports/AgentCheckpointJson.hpp"
#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"
#include "core/models/agents/reports/AgentExecutorJson.hpp"
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"
#include "core/models/agents/reports/AgentOutputJson.hpp"
#include "core/models/agents/reports/AgentPlanJson.hpp"
#include "core/models/agents/tasks/AgentReopenNoteJson.hpp"
#include "core/models/agents/reports/AgentSessionJson.hpp"
#include "core/models/agents/reports/AgentUnclaimedJson.hpp"
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"

// {"caseName": {field: …}}: each case's fields under their labels, optional ones only when
// present (a reopen note without text writes itself as null, and so its member is null).
namespace dovede::json {

// Labels pair with the record's members by position, as fieldsOf receives only the type and the
// strings. Reordering the labels without the members would put the provider under "id" and the id
// under "provider".
template <>
struct CaseCodec<AgentTaskChange::ProviderReported> {
    static constexpr std::string_view key = "providerReported";
    static constexpr auto fields = fieldsOf<AgentTaskChange::ProviderReported>("id", "provider");
};

template <>
struct CaseCodec<AgentTaskChange::SessionReported> {
    static constexpr std::string_view key = "sessionReported";
    static constexpr auto fields = fieldsOf<AgentTaskChange::SessionReported>("session");
};

// "id" is also a label in the provider, attempt and output-removal cases, so only the key around
// the record tells which kind of thing it names.
template <>
struct CaseCodec<AgentTaskChange::CoordinationUpdated> {
    static constexpr std::string_view key = "coordinationUpdated";
    static constexpr auto fields = fieldsOf<AgentTaskChange::CoordinationUpdated>("id", "request");
};

template <>
struct CaseCodec<AgentTaskChange::Enrolled> {
    static constexpr std::string_view key = "enrolled";
    static constexpr auto fields = fieldsOf<AgentTaskChange::Enrolled>("executor", "unclaimed");
};

template <>
struct CaseCodec<AgentTaskChange::AttemptStarted> {
    static constexpr std::string_view key = "attemptStarted";
    static constexpr auto fields = fieldsOf<AgentTaskChange::AttemptStarted>("id", "executor", "reportWithinMinutes");
};

template <>
struct CaseCodec<AgentTaskChange::AttemptFinished> {
    static constexpr std::string_view key = "attemptFinished";
    static constexpr auto fields =
        fieldsOf<AgentTaskChange::AttemptFinished>("id", "outcome", "summary", "handoff", "unclaimed");
};

// These labels are spelled as in the stored work state, where the same three names appear.
template <>
struct CaseCodec<AgentTaskChange::ActivityChanged> {
    static constexpr std::string_view key = "activityChanged";
    static constexpr auto fields =
        fieldsOf<AgentTaskChange::ActivityChanged>("activity", "reportWithinMinutes", "waitingOn");
};

template <>
struct CaseCodec<AgentTaskChange::PlanReplaced> {
    static constexpr std::string_view key = "planReplaced";
    static constexpr auto fields = fieldsOf<AgentTaskChange::PlanReplaced>("plan");
};

template <>
struct CaseCodec<AgentTaskChange::CheckpointUpdated> {
    static constexpr std::string_view key = "checkpointUpdated";
    static constexpr auto fields = fieldsOf<AgentTaskChange::CheckpointUpdated>("checkpoint");
};

template <>
struct CaseCodec<AgentTaskChange::ProgressReported> {
    static constexpr std::string_view key = "progressReported";
    static constexpr auto fields = fieldsOf<AgentTaskChange::ProgressReported>("summary", "checkpointID", "handoff");
};

template <>
struct CaseCodec<AgentTaskChange::OutputRecorded> {
    static constexpr std::string_view key = "outputRecorded";
    static constexpr auto fields = fieldsOf<AgentTaskChange::OutputRecorded>("output");
};

// Removing output "o1" reads {"outputRemoved": {"id": "o1"}}; the output itself is not repeated.
template <>
struct CaseCodec<AgentTaskChange::OutputRemoved> {
    static constexpr std::string_view key = "outputRemoved";
    static constexpr auto fields = fieldsOf<AgentTaskChange::OutputRemoved>("id");
};

template <>
struct CaseCodec<AgentTaskChange::CompletionChanged> {
    static constexpr std::string_view key = "completionChanged";
    static constexpr auto fields =
        fieldsOf<AgentTaskChange::CompletionChanged>("completed", "summary", "handoff", "reason");
};

// The specialisations above must stay ahead of this point: C++ requires an explicit specialisation
// to be declared before the first use that would instantiate it. The inner variant is passed, not
// the wrapper around it.
Json Codec<AgentTaskChange>::encode(const AgentTaskChange& value) { return encodeRecordUnion(value.value); }

AgentTaskChange Codec<AgentTaskChange>::decode(const Json& json) { return decodeRecordUnion<AgentTaskChange>(json); }

// Same template as for Json, so both sources are read by one set of keys and labels.
AgentTaskChange Codec<AgentTaskChange>::decode(const TapeValue& json) {
    return decodeRecordUnion<AgentTaskChange>(json);
}

}  // namespace dovede::json

namespace dovede {

// The generic lambda receives a const reference, while CaseCodec is specialised on the bare record
// type, hence remove_cvref_t. The view refers to a string literal and so stays valid after the
// change is gone.
std::string_view AgentTaskChange::caseName() const {
    return std::visit([](const auto& change) { return json::CaseCodec<std::remove_cvref_t<decltype(change)>>::key; },
                      value);
}

}  // namespace dovede
