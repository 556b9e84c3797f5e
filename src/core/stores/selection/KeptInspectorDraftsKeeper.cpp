/*
 * Keeps unfinished inspector input in memory, by project and task, and writes it to one file
 * shortly after a change. open loads a file and selects file or memory mode, and close returns to
 * a state in which nothing is accepted. Changes run through changed, which schedules writeNow, and
 * that saves what toWrite assembles. Three sources meet there: kept drafts, the text being typed,
 * and rows waiting for the server. A row is held first and then either settled or returned to the
 * kept drafts.
 */
#include "core/stores/selection/KeptInspectorDraftsKeeper.hpp"

#include <algorithm>
#include <utility>

#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"

namespace dovede {

KeptInspectorDraftsKeeper::KeptInspectorDraftsKeeper(Scheduler& scheduler) : scheduler_(scheduler) {}

// Saves what is still owed and cancels the scheduled write, whose callback holds a pointer to this
// object.
KeptInspectorDraftsKeeper::~KeptInspectorDraftsKeeper() { writeNow(); }

std::optional<std::string> KeptInspectorDraftsKeeper::open(std::filesystem::path url) {
    // Must come first: it needs the old url_, mode and drafts, which are replaced below. Waiting
    // rows and typed text go into the old file with it.
    writeNow();
    pendingWrite_.cancel();
    typing_.reset();
    waiting_.clear();
    KeptInspectorDraftsStore::Loaded loaded = KeptInspectorDraftsStore(url).load();
    kept_ = std::move(loaded.drafts);
    // A file that could not be moved aside is not written over: the drafts stay in memory.
    mode_ = loaded.writable ? Mode::file : Mode::memory;
    url_ = loaded.writable ? std::optional(std::move(url)) : std::nullopt;
    // What was just loaded matches its file. Resetting this also keeps a write that failed for the
    // previous file from being owed to the new one.
    owed_ = false;
    return std::move(loaded.setAsideNotice);
}

void KeptInspectorDraftsKeeper::close() {
    // Written before the state is cleared, since afterwards there would be neither drafts nor a
    // path to save them to.
    writeNow();
    pendingWrite_.cancel();
    kept_ = {};
    typing_.reset();
    waiting_.clear();
    url_.reset();
    mode_ = Mode::closed;
}

std::vector<DraftAssumption> KeptInspectorDraftsKeeper::takeAssumptionRows(const ProjectID& projectID,
                                                                           const WorkItemID& itemID) {
    // Taking hands the rows over: they leave the kept drafts, and the next write drops them from
    // the file. A caller that still wants them kept must pass them to keepAssumptionRows again.
    auto found = kept_.assumptionRows.extract({projectID, itemID});
    if (!found) return {};
    changed();
    return std::move(found.mapped());
}

void KeptInspectorDraftsKeeper::keepAssumptionRows(const ProjectID& projectID, const WorkItemID& itemID,
                                                   std::vector<DraftAssumption> rows) {
    if (mode_ == Mode::closed) return;
    auto key = std::pair(projectID, itemID);
    // An empty list means there is nothing to keep, so the entry is removed instead of stored
    // empty. If there was none, nothing changed and no write is scheduled.
    if (rows.empty()) {
        if (kept_.assumptionRows.erase(key) == 0) return;
    } else {
        kept_.assumptionRows.insert_or_assign(std::move(key), std::move(rows));
    }
    changed();
}

// Reads without taking. The pointer leads into kept_, so it must not be held across a call that
// takes or drops this composer, or that opens or closes a file.
const KeptInspectorDrafts::Composer* KeptInspectorDraftsKeeper::composer(const ProjectID& projectID) const {
    auto found = kept_.composers.find(projectID);
    return found == kept_.composers.end() ? nullptr : &found->second;
}

std::optional<KeptInspectorDrafts::Composer> KeptInspectorDraftsKeeper::takeComposer(const ProjectID& projectID) {
    auto found = kept_.composers.extract(projectID);
    if (!found) return std::nullopt;
    changed();
    return std::move(found.mapped());
}

void KeptInspectorDraftsKeeper::keepComposer(const ProjectID& projectID, KeptInspectorDrafts::Composer composer) {
    // A closed keeper has no owner for the text, so it is turned away instead of surfacing under
    // the next file opened.
    if (mode_ == Mode::closed) return;
    kept_.composers.insert_or_assign(projectID, std::move(composer));
    changed();
}

namespace {

using WhosByTask = std::map<std::pair<ProjectID, WorkItemID>, std::string>;

// Returns a copy, so the answer stays valid when the entry is later replaced or erased.
std::optional<std::string> whoOf(const WhosByTask& whos, const ProjectID& projectID, const WorkItemID& itemID) {
    const auto found = whos.find({projectID, itemID});
    if (found == whos.end()) return std::nullopt;
    return found->second;
}

// Whether the map changed.
bool keepWho(WhosByTask& whos, const ProjectID& projectID, const WorkItemID& itemID, std::optional<std::string> who) {
    auto key = std::pair(projectID, itemID);
    // No value means forget the entry, and the result tells whether there was one.
    if (!who) return whos.erase(key) > 0;
    const auto found = whos.find(key);
    // Storing the same text again reports no change, which spares the caller a scheduled write.
    if (found != whos.end() && found->second == *who) return false;
    whos.insert_or_assign(std::move(key), std::move(*who));
    return true;
}

}  // namespace

std::optional<std::string> KeptInspectorDraftsKeeper::refusedBlockerWho(const ProjectID& projectID,
                                                                      const WorkItemID& itemID) const {
    return whoOf(kept_.refusedBlockerWhos, projectID, itemID);
}

// Held in a different map from the one keepBlockerWhoAwaitingWhat uses, so a task can have an
// entry in both, and clearing one leaves the other.
void KeptInspectorDraftsKeeper::keepRefusedBlockerWho(const ProjectID& projectID, const WorkItemID& itemID,
                                                      std::optional<std::string> who) {
    if (mode_ == Mode::closed) return;
    if (keepWho(kept_.refusedBlockerWhos, projectID, itemID, std::move(who))) changed();
}

std::optional<std::string> KeptInspectorDraftsKeeper::blockerWhoAwaitingWhat(const ProjectID& projectID,
                                                                           const WorkItemID& itemID) const {
    return whoOf(kept_.blockerWhosAwaitingWhat, projectID, itemID);
}

void KeptInspectorDraftsKeeper::keepBlockerWhoAwaitingWhat(const ProjectID& projectID, const WorkItemID& itemID,
                                                           std::optional<std::string> who) {
    if (mode_ == Mode::closed) return;
    if (keepWho(kept_.blockerWhosAwaitingWhat, projectID, itemID, std::move(who))) changed();
}

void KeptInspectorDraftsKeeper::noteTyping(std::optional<Typing> typing) {
    // Typed text matters here just for the file, as a guard against the run ending; in memory mode
    // there is nothing to write it to.
    if (mode_ != Mode::file) return;
    // Typing without rows and without a composer holds no text, so it is treated as no typing.
    // This makes an emptied editor equal to a closed one in the comparison below.
    if (typing && typing->rows.empty() && !typing->composer) typing.reset();
    if (typing == typing_) return;
    typing_ = std::move(typing);
    changed();
}

// Holds a row while the server's answer is pending. It stays apart from the kept rows, so
// takeAssumptionRows does not return it, yet toWrite includes it in the file.
void KeptInspectorDraftsKeeper::holdWaitingRow(const ProjectID& projectID, const WorkItemID& itemID,
                                               DraftAssumption row) {
    if (mode_ == Mode::closed) return;
    waiting_[{projectID, itemID}].push_back(std::move(row));
    changed();
}

void KeptInspectorDraftsKeeper::settleWaitingRow(const ProjectID& projectID, const WorkItemID& itemID,
                                                 const UUID& rowID) {
    const auto found = waiting_.find({projectID, itemID});
    if (found == waiting_.end()) return;
    if (std::erase_if(found->second, [&](const DraftAssumption& row) { return row.id == rowID; }) == 0) return;
    // Emptied lists are removed, so an entry in waiting_ stands for at least one row.
    if (found->second.empty()) waiting_.erase(found);
    changed();
}

void KeptInspectorDraftsKeeper::returnWaitingRow(const ProjectID& projectID, const WorkItemID& itemID,
                                                 DraftAssumption row) {
    // A row held no more went with its account (written to its file) or its project.
    const auto found = waiting_.find({projectID, itemID});
    // The row is accepted back only if it is still held under the same project, task and id. An
    // answer arriving after open, close or keepOnlyProjects has cleared it is ignored, and so is a
    // second return of the same row.
    if (found == waiting_.end() ||
        std::none_of(found->second.begin(), found->second.end(),
                     [&](const DraftAssumption& each) { return each.id == row.id; })) {
        return;
    }
    // Ends the wait first, so that the row is not both waiting and kept.
    settleWaitingRow(projectID, itemID, row.id);
    auto& rows = kept_.assumptionRows[{projectID, itemID}];
    // The returned version replaces a kept row with the same id and goes to the end: kept rows 1,
    // 2, 3 with 2 returned become 1, 3, 2.
    std::erase_if(rows, [&](const DraftAssumption& each) { return each.id == row.id; });
    rows.push_back(std::move(row));
    changed();
    // Listeners may come and go while they are told.
    std::vector<RowsReturned> listeners;
    // The listeners are copied and called after the row is in place, so one of them may take the
    // rows at once.
    for (const auto& [id, listener] : rowsReturnedListeners_) listeners.push_back(listener);
    for (const auto& listener : listeners) listener(projectID, itemID);
}

std::uint64_t KeptInspectorDraftsKeeper::addRowsReturnedListener(RowsReturned returned) {
    // Ids count upwards and are not given out again after a removal, so a late removal cannot hit
    // a newer listener.
    const std::uint64_t id = nextRowsReturnedListener_++;
    rowsReturnedListeners_.emplace(id, std::move(returned));
    return id;
}

void KeptInspectorDraftsKeeper::removeRowsReturnedListener(std::uint64_t listenerID) {
    rowsReturnedListeners_.erase(listenerID);
}

// Drops what belongs to projects that stillThere rejects and returns the dropped rows and
// composers, so that the caller can still do something with their text.
KeptInspectorDrafts KeptInspectorDraftsKeeper::keepOnlyProjects(const std::function<bool(const ProjectID&)>& stillThere) {
    KeptInspectorDrafts dropped;
    const auto rows = std::erase_if(kept_.assumptionRows, [&](const auto& entry) {
        if (stillThere(entry.first.first)) return false;
        dropped.assumptionRows.insert(entry);
        return true;
    });
    const auto composers = std::erase_if(kept_.composers, [&](const auto& entry) {
        if (stillThere(entry.first)) return false;
        dropped.composers.insert(entry);
        return true;
    });
    // These entries are counted for the write but are not part of what is returned.
    const auto whos =
        std::erase_if(kept_.refusedBlockerWhos, [&](const auto& entry) { return !stillThere(entry.first.first); }) +
        std::erase_if(kept_.blockerWhosAwaitingWhat, [&](const auto& entry) { return !stillThere(entry.first.first); });
    const auto waiting = std::erase_if(waiting_, [&](const auto& entry) {
        if (stillThere(entry.first.first)) return false;
        auto& rows = dropped.assumptionRows[entry.first];
        rows.insert(rows.end(), entry.second.begin(), entry.second.end());
        return true;
    });
    bool typingGone = false;
    if (typing_ && !stillThere(typing_->projectID)) {
        if (typing_->itemID && !typing_->rows.empty()) {
            dropped.assumptionRows.insert_or_assign({typing_->projectID, *typing_->itemID}, typing_->rows);
        }
        if (typing_->composer) dropped.composers.insert_or_assign(typing_->projectID, *typing_->composer);
        typing_.reset();
        typingGone = true;
    }
    // One write covers the whole sweep, and none is scheduled when every project is still there.
    if (rows > 0 || composers > 0 || whos > 0 || waiting > 0 || typingGone) changed();
    return dropped;
}

void KeptInspectorDraftsKeeper::writeNow() {
    pendingWrite_.cancel();
    // Calling this with nothing owed, in memory mode or when closed does nothing, so callers need
    // not check.
    if (!owed_ || mode_ != Mode::file || !url_) return;
    owed_ = false;
    // A failed write leaves the drafts in memory, and the next change tries again.
    if (!KeptInspectorDraftsStore(*url_).save(toWrite())) owed_ = true;
}

void KeptInspectorDraftsKeeper::changed() {
    // In memory mode a change is not marked as owed, since no file may be written.
    if (mode_ != Mode::file) return;
    owed_ = true;
    // The write waits a moment so that a run of keystrokes need not save the file each time. open,
    // close and the destructor do not wait for it but call writeNow themselves.
    pendingWrite_ = scheduler_.schedule(writeDelaySeconds, [this] { writeNow(); });
}

KeptInspectorDrafts KeptInspectorDraftsKeeper::toWrite() const {
    // Works on a copy: typed and waiting rows are merged for the file, while kept_ stays free of
    // them.
    KeptInspectorDrafts drafts = kept_;
    if (typing_) {
        if (typing_->itemID && !typing_->rows.empty()) {
            // Typed rows replace the kept ones of the same task, being the newer state of the same
            // editor. With rows 1, 2 kept, 2, 3 typed and 3, 4 waiting, the file gets 2, 3, 4.
            drafts.assumptionRows.insert_or_assign({typing_->projectID, *typing_->itemID}, typing_->rows);
        }
        if (typing_->composer) drafts.composers.insert_or_assign(typing_->projectID, *typing_->composer);
    }
    // A row waiting on the server comes back as kept should the run end before its answer.
    for (const auto& [key, rows] : waiting_) {
        // Creates an empty list when the task has neither kept nor typed rows, so waiting rows are
        // written even then.
        auto& written = drafts.assumptionRows[key];
        for (const DraftAssumption& row : rows) {
            const bool there = std::any_of(written.begin(), written.end(),
                                           [&](const DraftAssumption& each) { return each.id == row.id; });
            // A row already present by id is left as it stands, so the kept or typed version wins
            // over the waiting one and no id is added twice.
            if (!there) written.push_back(row);
        }
    }
    return drafts;
}

}  // namespace dovede
