#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"

namespace dovede {

// The pure decisions of clearing the completed tasks of a project: which form the clear
// takes, in which order per-task deletions are sent on a shared project, how their
// outcomes add up, what a re-read of the board changes about a refusal, and the command
// identifier of each per-task deletion. It lives only in memory during one clear.
struct CompletedClear {
    // Clear exactly these tasks, in this order.
    struct Each {
        std::vector<WorkItemID> itemIDs;
        friend bool operator==(const Each&, const Each&) = default;
    };
    // Clear every completed task of the project in one request.
    struct ClearAll {
        friend bool operator==(const ClearAll&, const ClearAll&) = default;
    };

    // The outcome of one task within a shared clear run.
    struct Step {
        // Refused on this side before anything was sent.
        struct RefusedHere {
            std::string message;
            friend bool operator==(const RefusedHere&, const RefusedHere&) = default;
        };
        // The server refused the command.
        struct RefusedThere {
            std::string message;
            friend bool operator==(const RefusedThere&, const RefusedThere&) = default;
        };
        // The command did not land (a transport failure, for example).
        struct Failed {
            std::string message;
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        // The server accepted the command.
        struct Landed {
            friend bool operator==(const Landed&, const Landed&) = default;
        };

        std::variant<RefusedHere, RefusedThere, Failed, Landed> value;

        static Step refusedHere(std::string message) { return Step{RefusedHere{std::move(message)}}; }
        static Step refusedThere(std::string message) { return Step{RefusedThere{std::move(message)}}; }
        static Step failed(std::string message) { return Step{Failed{std::move(message)}}; }
        static Step landed() { return Step{Landed{}}; }

        friend bool operator==(const Step&, const Step&) = default;
    };

    // The outcome of a whole run.
    struct Verdict {
        // At least one command did not land; the sentence of the first such task.
        struct Failed {
            std::string message;
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        // Nothing was accepted and every refusal was decided on this side.
        struct Refused {
            std::string message;
            friend bool operator==(const Refused&, const Refused&) = default;
        };
        // Nothing was accepted and the server refused some tasks: re-read the board before
        // judging.
        struct Reread {
            std::vector<WorkItemID> refused;
            std::string message;
            friend bool operator==(const Reread&, const Reread&) = default;
        };
        // The clear took effect, or there was nothing to do.
        struct Applied {
            friend bool operator==(const Applied&, const Applied&) = default;
        };

        std::variant<Failed, Refused, Reread, Applied> value;

        static Verdict failed(std::string message) { return Verdict{Failed{std::move(message)}}; }
        static Verdict refused(std::string message) { return Verdict{Refused{std::move(message)}}; }
        static Verdict reread(std::vector<WorkItemID> refused, std::string message) {
            return Verdict{Reread{std::move(refused), std::move(message)}};
        }
        static Verdict applied() { return Verdict{Applied{}}; }

        friend bool operator==(const Verdict&, const Verdict&) = default;
    };

    // What is expected of the server for one task before it is sent. Ordered: allowed,
    // then unknown, then refusals by their sentences (by code point).
    struct Prediction {
        struct Allowed {
            friend bool operator==(const Allowed&, const Allowed&) = default;
            friend auto operator<=>(const Allowed&, const Allowed&) = default;
        };
        struct Unknown {
            friend bool operator==(const Unknown&, const Unknown&) = default;
            friend auto operator<=>(const Unknown&, const Unknown&) = default;
        };
        struct Refused {
            std::string message;
            friend bool operator==(const Refused&, const Refused&) = default;
            friend auto operator<=>(const Refused&, const Refused&) = default;
        };

        std::variant<Allowed, Unknown, Refused> value;

        static Prediction allowed() { return Prediction{Allowed{}}; }
        static Prediction unknown() { return Prediction{Unknown{}}; }
        static Prediction refused(std::string message) { return Prediction{Refused{std::move(message)}}; }

        friend bool operator==(const Prediction&, const Prediction&) = default;
        // UTF-8 texts compare bytewise in code-point order.
        friend auto operator<=>(const Prediction&, const Prediction&) = default;
    };

    std::variant<Each, ClearAll> value;

    static CompletedClear each(std::vector<WorkItemID> itemIDs) { return CompletedClear{Each{std::move(itemIDs)}}; }
    static CompletedClear clearAll() { return CompletedClear{ClearAll{}}; }

    // The most per-task commands one shared clear run sends.
    static constexpr int deletesPerRequest = 10;

    // `clearAll` unless a completed task is protected; then `each` with the eligible tasks
    // that are not protected, in eligible order (possibly none).
    static CompletedClear plan(const std::vector<WorkItemID>& completed, const std::vector<WorkItemID>& eligible,
                               const std::unordered_set<WorkItemID>& protectedIDs);

    // Allowed tasks first, then unknown ones, then refusals by sentence; stable otherwise.
    static std::vector<std::pair<WorkItemID, Prediction>> sendingOrder(
        std::vector<std::pair<WorkItemID, Prediction>> pairs);

    // Folds the outcomes of a run, in the order the tasks were handled, into one verdict.
    static Verdict verdict(const std::vector<std::pair<WorkItemID, Step>>& steps);

    // `applied` as soon as one refused task is gone from the re-read board (later tasks are
    // not asked); otherwise `refused` with the message.
    static Verdict afterReread(const std::vector<WorkItemID>& refused, const std::string& message,
                               const std::function<bool(const WorkItemID&)>& isGone);

    // The command identifier of one task's deletion within a run: an upper-case UUID text
    // derived from the two identifiers alone, so a retried run sends the same identifiers
    // and the server can recognise deletions it has already recorded.
    static WorkspaceCommandID itemCommandID(const WorkspaceCommandID& clearing, const WorkItemID& itemID);

    friend bool operator==(const CompletedClear&, const CompletedClear&) = default;
};

}  // namespace dovede
