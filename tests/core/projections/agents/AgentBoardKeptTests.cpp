#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "AgentBoardFixtures.hpp"
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/projections/agents/AgentBoardKept.hpp"
#include "core/support/text/SharedText.hpp"

// A make that reuses the records and cards of the make before must give what a make from
// nothing gives, after every kind of edit, and must build again only what changed.
namespace dovede {
namespace agent_board_kept_tests {

using namespace dovede::testing::snapshots;
using namespace testing::agents;
namespace Factory = AgentBoardDisplayFactory;

const UUID me = *UUID::parse("bbbbbbbb-0000-4000-8000-000000000002");

WorkItemID id(int n) { return WorkItemID("w." + std::to_string(n)); }

HeadsUpItem assumptionRow(const std::string& assumptionID, std::string detail) {
    return HeadsUpItem(HeadsUpItem::Ref::assumption(AssumptionID(assumptionID)), HeadsUpItemKind::assumption,
                       HeadsUpSentence(std::vector<HeadsUpSentence::Run>{HeadsUpSentence::Run::run("Someone asks")}),
                       std::nullopt, std::move(detail), {}, std::nullopt, 0);
}

// Twelve agent tasks in every lane and two plain tasks: dependencies between them,
// requests between agents, blockers that mention other tasks on the odd ones, linked
// assumptions (one mentioning a task, one blocking), outputs on the done ones.
AgentBoardInputs world() {
    World world;
    for (int i = 0; i < 12; ++i) {
        WorkItem item = task("w." + std::to_string(i),
                             i % 3 == 0 ? WorkStatus::complete : i % 3 == 1 ? WorkStatus::inMotion : WorkStatus::backlog,
                             t(-i));
        item.dependencyIDs = {id((i + 1) % 14), id((i + 5) % 12)};
        const std::string agent = "agent." + std::to_string(i % 4);
        const std::string label = "Agent " + std::to_string(i % 4);
        AgentWorkState state = i % 3 == 0 ? done(work(agent, label, "claude", t(-30 - i)), t(-20 - i))
                                          : running(work(agent, label, i % 2 ? "codex" : "claude", t(-7 - i)));
        if (i % 3 == 0) {
            state.outputs = {AgentOutput{"o." + std::to_string(i), "Pull", "pull_request",
                                         AgentOutputLocator::web("https://example.com/" + std::to_string(i))}};
        } else {
            state.session = session(i % 2 ? sessionA : sessionB, t(-7 - i));
            state.requests = std::vector{request(i, "w." + std::to_string((i + 2) % 12))};
        }
        world.agentTask(item, state);
        if (i % 2) {
            Blocker b = blocker(BlockerKind::dependency, "Needs " + std::to_string(i));
            b.mentions = std::vector{AgentMention::task("w." + std::to_string((i + 3) % 12))};
            world.builder.block("w." + std::to_string(i), b);
        }
    }
    world.item(task("w.12", WorkStatus::backlog)).item(task("w.13", WorkStatus::inMotion));
    auto mentioning = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {id(4), id(2)});
    mentioning.mentions = std::vector{AgentMention::task("w.8")};
    world.builder.add(mentioning);
    world.builder.add(assumption("a.2", AssumptionState::operating(), {id(8)}));

    AgentBoardInputs inputs = boardInputsFor(world, me);
    inputs.doneWindow = AgentDoneWindow::week;
    inputs.headsUp = HeadsUpRows{ReplyViewer{inputs.viewer, std::nullopt}, {assumptionRow("a.1", "Is it so?")}};
    return inputs;
}

// The work state of one task, changed the same way in the inputs and the snapshot.
void editWork(AgentBoardInputs& inputs, int n, const std::function<void(AgentWorkState&)>& edit) {
    AgentWorkState work = *inputs.agentWork.at(id(n));
    edit(work);
    inputs.agentWork.at(id(n)) = work;
    inputs.snapshot.agentWorkByItemID.insert_or_assign(id(n), std::move(work));
}

void removeTask(AgentBoardInputs& inputs, int n) {
    inputs.agentWork.erase(id(n));
    inputs.snapshot.agentWorkByItemID.erase(id(n));
    inputs.snapshot.workItems.erase(id(n));
    inputs.eligibleIDs.erase(id(n));
}

// A task's first work state, or its last dropped, as a report brings or clears it.
void setWork(AgentBoardInputs& inputs, int n, std::optional<AgentWorkState> work) {
    if (!work) {
        inputs.agentWork.erase(id(n));
        inputs.snapshot.agentWorkByItemID.erase(id(n));
        return;
    }
    inputs.agentWork.insert_or_assign(id(n), *work);
    inputs.snapshot.agentWorkByItemID.insert_or_assign(id(n), std::move(*work));
}

// A text longer than a row shows, whose last word is `last`: texts that differ only past
// what is shown.
SharedText pageLong(char last) { return SharedText(std::string(3'000, 'x') + " " + last); }

struct Step {
    std::string name;
    std::function<void(AgentBoardInputs&)> edit;
    // How many records the make builds rather than reuses, where the step says.
    std::optional<std::size_t> recordsBuilt;
    // The store cannot tell what the step changed (a snapshot replaced whole, say), though
    // it changed only work states.
    bool cannotTell = false;
};

// What the store tells the make: the tasks whose work states changed, when nothing else of
// the snapshot or the eligible tasks did; else that it cannot tell.
AgentBoardChange changeBetween(const AgentBoardInputs& before, const AgentBoardInputs& after) {
    WorkspaceSnapshot beforeRest = before.snapshot;
    WorkspaceSnapshot afterRest = after.snapshot;
    beforeRest.agentWorkByItemID.clear();
    afterRest.agentWorkByItemID.clear();
    if (!(beforeRest == afterRest) || before.eligibleIDs != after.eligibleIDs) return AgentBoardChange::unknown();
    std::unordered_set<WorkItemID> changed;
    for (const auto* from : {&before, &after}) {
        const auto* other = from == &before ? &after : &before;
        for (const auto& [taskID, work] : from->snapshot.agentWorkByItemID) {
            const auto found = other->snapshot.agentWorkByItemID.find(taskID);
            if (found == other->snapshot.agentWorkByItemID.end() || !(found->second == work)) changed.insert(taskID);
        }
    }
    return AgentBoardChange::ofWorkStates(std::move(changed));
}

TEST(AgentBoardKeptTests, MadeAgainAfterEachEditAsFromNothing) {
    const std::vector<Step> steps{
        {"first make", [](AgentBoardInputs&) {}, 12},
        {"nothing changed", [](AgentBoardInputs&) {}, 0},
        {"a report on one task",
         [](auto& in) {
             editWork(in, 4, [](AgentWorkState& w) {
                 w.revision = "r2";
                 w.lastReportedAt = t(-2);
                 w.semanticUpdatedAt = t(-2);
             });
         },
         1},
        // Reports that change nothing another task reads: the tags and links stand as
        // they were, and the record built again gets its own back.
        {"another report on the same task",
         [](auto& in) {
             editWork(in, 4, [](AgentWorkState& w) {
                 w.revision = "r3";
                 w.lastReportedAt = t(-1);
                 w.semanticUpdatedAt = t(-1);
             });
         },
         1},
        {"a report on a task that is tagged, linked and waited for",
         [](auto& in) { editWork(in, 8, [](AgentWorkState& w) { w.revision = "r2"; }); }, 1},
        {"a report on a blocked task whose blocker tags others",
         [](auto& in) { editWork(in, 5, [](AgentWorkState& w) { w.revision = "r2"; }); }, 1},
        // Blocked tasks 1, 5 and 9 mention tasks of that agent, whose label they show.
        {"the report moves the agent's label", [](auto& in) { editWork(in, 4, [](AgentWorkState& w) { w.executor.label = "Renamed"; }); }, 4},
        // Reports that change what other tasks' records read of the task reported on.
        {"a blocked task handed to another agent, named on the tag its blocker puts on a task",
         [](auto& in) { editWork(in, 5, [](AgentWorkState& w) { w.executor = AgentExecutor{"agent.9", "Nine", "codex"}; }); },
         std::nullopt},
        {"a task's provider, shown on the link of the task that comes after it",
         [](auto& in) { editWork(in, 2, [](AgentWorkState& w) { w.executor.provider = "codex"; }); }, 1},
        {"the first report on a plain task another depends on",
         [](auto& in) { setWork(in, 12, running(work("agent.2", "Agent 2", "claude", t(-4)))); }, 1},
        {"the work state of that task dropped", [](auto& in) { setWork(in, 12, std::nullopt); }, 0},
        {"a report and a retitle in one poll",
         [](auto& in) {
             editWork(in, 6, [](AgentWorkState& w) { w.revision = "r2"; });
             in.snapshot.workItems.at(id(8)).title = "Eight";
         },
         std::nullopt},
        {"a report the store cannot follow", [](auto& in) { editWork(in, 6, [](AgentWorkState& w) { w.revision = "r3"; }); }, 1,
         true},
        {"a report after it, followed again", [](auto& in) { editWork(in, 7, [](AgentWorkState& w) { w.revision = "r2"; }); }, 1},
        {"a task's title, read by links, tags and requests",
         [](auto& in) { in.snapshot.workItems.at(id(2)).title = "Retitled"; }, std::nullopt},
        {"a plain task's title, read by links", [](auto& in) { in.snapshot.workItems.at(id(12)).title = "Plain"; }, 0},
        {"a task moves to Done", [](auto& in) { in.snapshot.workItems.at(id(5)).status = WorkStatus::complete; }, std::nullopt},
        {"a dependency added", [](auto& in) { in.snapshot.workItems.at(id(8)).dependencyIDs.push_back(id(10)); }, std::nullopt},
        {"a report after it", [](auto& in) { editWork(in, 8, [](AgentWorkState& w) { w.revision = "r3"; }); }, 1},
        {"a task added",
         [](auto& in) {
             WorkItem item = task("w.20", WorkStatus::inMotion, t(-3));
             item.dependencyIDs = {id(4)};
             in.snapshot.workItems.insert_or_assign(item.id, item);
             in.eligibleIDs.insert(item.id);
             in.agentWork.insert_or_assign(item.id, running(work("agent.9", "Nine", "codex", t(-3))));
             in.snapshot.agentWorkByItemID.insert_or_assign(item.id, *in.agentWork.at(item.id));
         },
         1},
        {"a task removed, others depending on it", [](auto& in) { removeTask(in, 11); }, std::nullopt},
        {"a report on a task that depended on it", [](auto& in) { editWork(in, 10, [](AgentWorkState& w) { w.revision = "r2"; }); }, 1},
        {"a request's target no longer eligible", [](auto& in) { in.eligibleIDs.erase(id(6)); }, std::nullopt},
        {"it is eligible again", [](auto& in) { in.eligibleIDs.insert(id(6)); }, std::nullopt},
        {"a request's target session changes",
         [](auto& in) { editWork(in, 10, [](AgentWorkState& w) { w.session = session(sessionA, t(-17)); }); },
         std::nullopt},
        {"a blocker lifted", [](auto& in) { in.snapshot.blockers.erase(id(3)); }, std::nullopt},
        {"a blocker added", [](auto& in) { in.snapshot.blockers.insert_or_assign(id(2), blocker(BlockerKind::decision, "Which one")); },
         std::nullopt},
        {"an assumption resolved",
         [](auto& in) { in.snapshot.assumptions.at(AssumptionID("a.1")).state = AssumptionState::resolved(AssumptionResolutionOutcome::kept); },
         std::nullopt},
        {"an assumption retitled", [](auto& in) { in.snapshot.assumptions.at(AssumptionID("a.2")).title = "Now this"; }, std::nullopt},
        // A page-long text is read by its shared block: another block is another text,
        // even of the same length, and the same characters in a new block read the same.
        {"the tagging assumption given a page-long title",
         [](auto& in) { in.snapshot.assumptions.at(AssumptionID("a.1")).title = pageLong('a'); }, std::nullopt},
        {"another page-long title of the same length",
         [](auto& in) { in.snapshot.assumptions.at(AssumptionID("a.1")).title = pageLong('b'); }, std::nullopt},
        {"the same title, read again into a new block",
         [](auto& in) {
             auto& title = in.snapshot.assumptions.at(AssumptionID("a.1")).title;
             title = SharedText(title.view());
         },
         0},
        {"a tagging blocker given a page-long reason",
         [](auto& in) { in.snapshot.blockers.at(id(5)).reason = pageLong('c'); }, std::nullopt},
        {"another page-long reason of the same length",
         [](auto& in) { in.snapshot.blockers.at(id(5)).reason = pageLong('d'); }, std::nullopt},
        {"a linked task given a page-long title", [](auto& in) { in.snapshot.workItems.at(id(8)).title = pageLong('e'); },
         std::nullopt},
        {"another page-long title of the same length for it",
         [](auto& in) { in.snapshot.workItems.at(id(8)).title = pageLong('f'); }, std::nullopt},
        {"an assumption linked to another task",
         [](auto& in) { in.snapshot.assumptions.at(AssumptionID("a.2")).linkedWorkItemIDs.push_back(id(10)); }, std::nullopt},
        {"a heads-up row added", [](auto& in) { in.headsUp->items.push_back(assumptionRow("a.2", "And this?")); }, std::nullopt},
        // Every poll moves it; the owner states are derived again, nothing is built.
        {"the reports known to a later instant", [](auto& in) { in.freshness = AgentBoardFreshness::current(t(0)); }, 0},
        {"reports known long after the last ones", [](auto& in) { in.freshness = AgentBoardFreshness::current(t(600)); }, 0},
        {"stale reports", [](auto& in) { in.freshness = AgentBoardFreshness::stale(t(0)); }, std::nullopt},
        {"a selection", [](auto& in) { in.selectedTaskID = id(4); }, 0},
        {"a done task selected", [](auto& in) { in.selectedTaskID = id(0); }, 0},
        {"a provider filter", [](auto& in) { in.provider = AgentProvider::codex; }, 0},
        {"a shorter done window, a later instant",
         [](auto& in) {
             in.doneWindow = AgentDoneWindow::day;
             in.asOf = referenceNow.addingSeconds(86400 - 1500);
         },
         0},
        {"another zone and locale",
         [](auto& in) {
             in.timeZone = TimeZone{"Europe/Berlin"};
             in.locale = "de_DE";
         },
         0},
        // The Done lane's card, kept with its evidence, goes with the record.
        {"a done task's outputs",
         [](auto& in) {
             editWork(in, 3, [](AgentWorkState& w) {
                 w.outputs.push_back(AgentOutput{"o.more", "Notes", "file", AgentOutputLocator::web("https://example.com/n")});
             });
         },
         1},
        {"a task waits on another",
         [](auto& in) {
             editWork(in, 4, [](AgentWorkState& w) {
                 w.activity = "waiting";
                 w.waitingOn = AgentWaitingOn::task("w.10");
             });
         },
         1},
        {"the task waited on retitled", [](auto& in) { in.snapshot.workItems.at(id(10)).title = "Ten"; }, std::nullopt},
        {"a report on the task waited on", [](auto& in) { editWork(in, 10, [](AgentWorkState& w) { w.revision = "r3"; }); }, 1},
        {"it waits on a note", [](auto& in) { editWork(in, 4, [](AgentWorkState& w) { w.waitingOn = AgentWaitingOn::withNote("a reply"); }); }, 1},
        {"a blocker's owner named", [](auto& in) { in.snapshot.blockers.at(id(7)).ownerID = PersonID("p.other"); }, 1},
        {"that person's name", [](auto& in) { in.snapshot.people.insert_or_assign(PersonID("p.other"), dovede::testing::snapshots::person("p.other", "Other")); }, 1},
        {"unreadable reports", [](auto& in) { editWork(in, 8, [](AgentWorkState& w) { w.semanticUpdatedAt = t(5); }); }, std::nullopt},
        {"readable again", [](auto& in) { editWork(in, 8, [](AgentWorkState& w) { w.semanticUpdatedAt = w.lastReportedAt; }); }, std::nullopt},
        {"loading", [](auto& in) { in.availability = AgentBoardAvailability::loading(); }, std::nullopt},
        {"ready again", [](auto& in) { in.availability = AgentBoardAvailability::ready(); }, std::nullopt},
    };

    AgentBoardInputs inputs = world();
    AgentBoardKept kept;
    // Made as the store makes it: the snapshot handed apart from inputs that hold none, and
    // the work states carried from the last inputs wherever they are unchanged.
    AgentBoardKept keptApart;
    AgentWorkByTask carried;
    // And as the store makes it when it tells the make what changed: its tables kept while
    // only work states changed, and only those taken again into the inputs.
    AgentBoardKept keptTold;
    AgentWorkByTask told;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const AgentBoardInputs before = inputs;
        step.edit(inputs);
        const AgentBoardDisplay fromNothing = Factory::make(inputs);
        EXPECT_EQ(Factory::make(inputs, kept), fromNothing);
        AgentBoardInputs apart = inputs;
        apart.snapshot = WorkspaceSnapshot();
        apart.agentWork = carried = sharedAgentWork(inputs.snapshot.agentWorkByItemID, carried);
        EXPECT_EQ(Factory::make(apart, inputs.snapshot, keptApart), fromNothing);

        const AgentBoardChange change = step.cannotTell || !keptTold.built ? AgentBoardChange::unknown()
                                                                           : changeBetween(before, inputs);
        if (change.everything) {
            told = sharedAgentWork(inputs.snapshot.agentWorkByItemID, told);
        } else {
            retakeAgentWork(told, inputs.snapshot.agentWorkByItemID, change.workStates);
        }
        apart.agentWork = told;
        EXPECT_EQ(Factory::make(apart, inputs.snapshot, change, keptTold), fromNothing);
        std::vector<AgentTaskProjection> toldTasks;
        for (const AgentBoardKept::Entry* entry : keptTold.order) toldTasks.push_back(entry->task);
        EXPECT_EQ(toldTasks, Factory::projection(inputs).tasks);
        if (step.recordsBuilt) {
            EXPECT_EQ(keptApart.recordsBuilt, *step.recordsBuilt);
            EXPECT_EQ(keptTold.recordsBuilt, *step.recordsBuilt);
        }
        if (step.recordsBuilt) {
            EXPECT_EQ(kept.recordsBuilt, *step.recordsBuilt);
        }
        // The records too, whole: the display shows only part of them (a task's requests
        // and links only in the selected task's detail).
        std::vector<AgentTaskProjection> keptTasks;
        for (const AgentBoardKept::Entry* entry : kept.order) keptTasks.push_back(entry->task);
        EXPECT_EQ(keptTasks, Factory::projection(inputs).tasks);
        // The board the store asks for again is the same, and reuses all it can.
        EXPECT_EQ(Factory::make(inputs, kept), fromNothing);
    }
}

// What the build keeps to tell whether the next one reads the same holds a page-long text
// by its shared block, not a copy.
TEST(AgentBoardKeptTests, KeptInputsShareLongTextsRatherThanCopyThem) {
    AgentBoardInputs inputs = world();
    const SharedText title = pageLong('a');
    const SharedText reason = pageLong('c');
    inputs.snapshot.assumptions.at(AssumptionID("a.1")).title = title;
    inputs.snapshot.blockers.at(id(5)).reason = reason;
    AgentBoardKept kept;
    Factory::make(inputs, kept);
    ASSERT_FALSE(kept.tagInputs.empty());
    for (const SharedText* text : {&title, &reason}) {
        EXPECT_LT(kept.tagInputs.written.size(), text->size());
        EXPECT_TRUE(std::any_of(kept.tagInputs.held.begin(), kept.tagInputs.held.end(),
                                [&](const SharedText& held) { return held.data() == text->data(); }));
    }
}

// The store's inputs share each work state with the last ones while it is unchanged, so
// that a kept record finds its own without comparing it.
TEST(AgentBoardKeptTests, WorkStatesAreCarriedWhileUnchanged) {
    const AgentBoardInputs inputs = world();
    const AgentWorkByTask first = sharedAgentWork(inputs.snapshot.agentWorkByItemID);
    auto changed = inputs.snapshot.agentWorkByItemID;
    changed.at(id(4)).revision = "r2";
    changed.erase(id(5));
    const AgentWorkByTask next = sharedAgentWork(changed, first);
    ASSERT_EQ(next.size(), first.size() - 1);
    for (const auto& [taskID, work] : next) {
        SCOPED_TRACE(taskID.rawValue);
        EXPECT_EQ(*work, changed.at(taskID));
        EXPECT_EQ(work.sharesWith(first.at(taskID)), taskID != id(4));
    }
}

}  // namespace agent_board_kept_tests
}  // namespace dovede
