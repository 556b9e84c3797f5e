#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the task inspector keeps of the person's typing that it could not save, by project,
// and the account's file that carries it across quitting ("kept-inspector-drafts.json").
//
// Until an account's file is opened the drafts live in memory only. Once it is open, every
// change is written a moment after the last one (on the scheduler), and at once on
// `writeNow`; what the open inspector shows and has not saved (`noteTyping`) is written
// with what is kept, so that a quit or a crash in the middle of typing loses nothing, and
// comes back as kept at the next start. Closing it (the account is forgotten) writes what
// is owed to that account's file and forgets everything: until the next account's file is
// opened nothing more is kept, so nothing typed for one account reaches another. Main
// thread only.
class KeptInspectorDraftsKeeper {
public:
    // How long after the last change the file is written.
    static constexpr double writeDelaySeconds = 1.0;

    explicit KeptInspectorDraftsKeeper(Scheduler& scheduler);
    // Writes what is owed.
    ~KeptInspectorDraftsKeeper();
    KeptInspectorDraftsKeeper(const KeptInspectorDraftsKeeper&) = delete;
    KeptInspectorDraftsKeeper& operator=(const KeptInspectorDraftsKeeper&) = delete;

    // Reads the account's file in place of whatever is held; the sentence to say once when
    // it could not be read and was moved aside.
    std::optional<std::string> open(std::filesystem::path url);
    // Writes what is owed to the open file, then forgets everything and keeps nothing until
    // the next `open`.
    void close();

    // --- The drafts of one project

    // Takes the rows kept for the task, leaving none behind.
    std::vector<DraftAssumption> takeAssumptionRows(const ProjectID& projectID, const WorkItemID& itemID);
    // Keeps the task's rows in place of any kept before; an empty list keeps none.
    void keepAssumptionRows(const ProjectID& projectID, const WorkItemID& itemID, std::vector<DraftAssumption> rows);
    // The composer kept for the project, if any.
    const KeptInspectorDrafts::Composer* composer(const ProjectID& projectID) const;
    std::optional<KeptInspectorDrafts::Composer> takeComposer(const ProjectID& projectID);
    void keepComposer(const ProjectID& projectID, KeptInspectorDrafts::Composer composer);
    // The blocker Who typed on the task that the shared project could not take, if any.
    // It stays until the person types another (none: the Who was taken, or cleared).
    std::optional<std::string> refusedBlockerWho(const ProjectID& projectID, const WorkItemID& itemID) const;
    void keepRefusedBlockerWho(const ProjectID& projectID, const WorkItemID& itemID, std::optional<std::string> who);
    // The blocker Who chosen on the task while its What was blank, if any; it stays until
    // What is typed or another Who (none: it was stored, or cleared).
    std::optional<std::string> blockerWhoAwaitingWhat(const ProjectID& projectID, const WorkItemID& itemID) const;
    void keepBlockerWhoAwaitingWhat(const ProjectID& projectID, const WorkItemID& itemID, std::optional<std::string> who);

    // What the open inspector holds unsaved now, in the project: the rows of the task it
    // shows or the composer; written with the kept drafts, in place of the last note.
    struct Typing {
        ProjectID projectID;
        std::optional<WorkItemID> itemID;
        std::vector<DraftAssumption> rows;
        std::optional<KeptInspectorDrafts::Composer> composer;
        friend bool operator==(const Typing&, const Typing&) = default;
    };
    void noteTyping(std::optional<Typing> typing);

    // --- Rows the store waits on the server for (their leader being written)

    // Holds a row the store took to save and waits on the server for: written with the
    // kept drafts, so that a quit or a crash meanwhile keeps it, and never handed back by
    // the takes above, since it is not the inspector's any more.
    void holdWaitingRow(const ProjectID& projectID, const WorkItemID& itemID, DraftAssumption row);
    // The row was saved: held no more.
    void settleWaitingRow(const ProjectID& projectID, const WorkItemID& itemID, const UUID& rowID);
    // The row was not saved: held no more, it is kept after the task's kept rows, and the
    // listeners hear that rows came back for the task. A row no longer held (its account
    // was closed meanwhile, which wrote it to that account's file, or its project went)
    // comes back nowhere.
    void returnWaitingRow(const ProjectID& projectID, const WorkItemID& itemID, DraftAssumption row);
    // `returned` runs after rows come back for a task; the answer names the listener.
    using RowsReturned = std::function<void(const ProjectID&, const WorkItemID&)>;
    std::uint64_t addRowsReturnedListener(RowsReturned returned);
    void removeRowsReturnedListener(std::uint64_t listenerID);

    // Drops every draft of a project for which `stillThere` answers false.
    // Returns the drafts it dropped, for whoever hands them back.
    KeptInspectorDrafts keepOnlyProjects(const std::function<bool(const ProjectID&)>& stillThere);

    // Writes what is owed now.
    void writeNow();

    // What is kept (not what is noted as typed, nor the rows waiting on the server).
    const KeptInspectorDrafts& kept() const { return kept_; }

private:
    enum class Mode {
        // No account's file yet: kept in memory only.
        memory,
        // Written to `url_`.
        file,
        // An account was forgotten: nothing is kept until the next file is opened.
        closed,
    };

    void changed();
    KeptInspectorDrafts toWrite() const;

    Scheduler& scheduler_;
    Mode mode_ = Mode::memory;
    std::optional<std::filesystem::path> url_;
    KeptInspectorDrafts kept_;
    std::optional<Typing> typing_;
    // The rows held while the store waits on the server, by project and task.
    std::map<std::pair<ProjectID, WorkItemID>, std::vector<DraftAssumption>> waiting_;
    std::map<std::uint64_t, RowsReturned> rowsReturnedListeners_;
    std::uint64_t nextRowsReturnedListener_ = 0;
    bool owed_ = false;
    TimerHandle pendingWrite_;
};

}  // namespace dovede
