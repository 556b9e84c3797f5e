#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/agents/AgentAttentionAction.hpp"
#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/models/agents/AgentTagProjection.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/models/agents/AgentWaitingTarget.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/projections/agents/AgentStepInputs.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {

struct AgentBoardKeptTables;

// What one agents board build leaves for the next: each agent task's record with its
// card, and the facts every record was built from. A build handed it compares a task's
// work item, work state and what it reads of other tasks and people with what its kept
// record was built from, builds again only the records whose inputs changed, and leaves
// the others in place (the tags, links and board order are worked out again unless the
// build is told that only some work states changed and none of what they read moved). The
// store holds one beside its memoised display, so a board made again after one report
// builds one record instead of all of them. An empty one makes a build from nothing; the
// result is the same either way.
struct AgentBoardKept {
    struct Entry {
        AgentTaskProjection task;
        // What the record read of its work item beyond the title and summary it holds.
        WorkStatus status = WorkStatus::backlog;
        Instant itemUpdatedAt;
        // What the owner state was handed as the task waited on.
        std::optional<AgentWaitingTarget> waitingOn;
        // False for a record whose work state lost requests on the way in: it is always
        // built again.
        bool reusable = false;
        // The card, made with the calendar of `cardsLocale` and `cardsZone`, and shared
        // with the displays made since; none until a lane shows the task, and dropped
        // whenever the record changes. The Done lane's card with its evidence likewise.
        std::optional<SharedValue<AgentCardDisplay>> card;
        std::optional<SharedValue<AgentDoneCardDisplay>> doneCard;

        void dropCards() {
            card.reset();
            doneCard.reset();
        }
    };

    // The agent tasks by identifier text, as the build numbers the eligible tasks.
    std::vector<std::unique_ptr<Entry>> entries;
    // The same, in board order.
    std::vector<Entry*> order;

    // The facts shared by every record of the last build. The records were derived with
    // reports known up to `reportsKnownAt`.
    bool built = false;
    std::optional<Instant> reportsKnownAt;
    std::optional<PersonID> viewerID;
    std::vector<HeadsUpItem> headsUp;
    std::unordered_map<std::string, AgentAttentionAction> supportedActions;

    std::string cardsLocale;
    TimeZone cardsZone;

    // What the last build's tagging and linking steps read, written out, and the
    // tags it put on each eligible task by position: a build that reads the same takes
    // neither step again. Empty until a build keeps them.
    AgentStepInputs tagInputs;
    std::vector<std::vector<AgentTagProjection>> tagsByPosition;
    AgentStepInputs linkInputs;
    // The tables the last build made of the snapshot's tasks and assumptions, for a build
    // told that only some work states changed since (`AgentBoardKeptTables`).
    std::shared_ptr<AgentBoardKeptTables> tables;
    // False for a build made once and dropped, which keeps nothing for a next one.
    bool keepsForNext = true;

    // How many records the last build made rather than reused.
    std::size_t recordsBuilt = 0;

    // Nothing kept: the next build makes every record.
    void forget() {
        entries.clear();
        order.clear();
        built = false;
        tagInputs.clear();
        tagsByPosition.clear();
        linkInputs.clear();
        tables.reset();
    }
    // Keeps the cards only while they were made for this locale and zone.
    void keepCardsFor(const std::string& locale, const TimeZone& zone) {
        if (locale == cardsLocale && zone == cardsZone) return;
        for (const auto& entry : entries) entry->dropCards();
        cardsLocale = locale;
        cardsZone = zone;
    }
    // The records in board order, moved out; nothing is kept after.
    std::vector<AgentTaskProjection> takeTasks() {
        std::vector<AgentTaskProjection> tasks;
        tasks.reserve(order.size());
        for (Entry* entry : order) tasks.push_back(std::move(entry->task));
        forget();
        return tasks;
    }
};

}  // namespace dovede
