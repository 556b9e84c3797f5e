#include "core/stores/selection/KeptInspectorDraftsKeeper.hpp"

#include <utility>

#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"

namespace dovede {

KeptInspectorDraftsKeeper::KeptInspectorDraftsKeeper(Scheduler& scheduler) : scheduler_(scheduler) {}

KeptInspectorDraftsKeeper::~KeptInspectorDraftsKeeper() { writeNow(); }

std::optional<std::string> KeptInspectorDraftsKeeper::open(std::filesystem::path url) {
    writeNow();
    pendingWrite_.cancel();
    typing_.reset();
    KeptInspectorDraftsStore::Loaded loaded = KeptInspectorDraftsStore(url).load();
    kept_ = std::move(loaded.drafts);
    // A file that could not be moved aside is not written over: the drafts stay in memory.
    mode_ = loaded.writable ? Mode::file : Mode::memory;
    url_ = loaded.writable ? std::optional(std::move(url)) : std::nullopt;
    owed_ = false;
    return std::move(loaded.setAsideNotice);
}

void KeptInspectorDraftsKeeper::close() {
    writeNow();
    pendingWrite_.cancel();
    kept_ = {};
    typing_.reset();
    url_.reset();
    mode_ = Mode::closed;
}

std::vector<DraftAssumption> KeptInspectorDraftsKeeper::takeAssumptionRows(const ProjectID& projectID,
                                                                           const WorkItemID& itemID) {
    auto found = kept_.assumptionRows.extract({projectID, itemID});
    if (!found) return {};
    changed();
    return std::move(found.mapped());
}

void KeptInspectorDraftsKeeper::keepAssumptionRows(const ProjectID& projectID, const WorkItemID& itemID,
                                                   std::vector<DraftAssumption> rows) {
    if (mode_ == Mode::closed) return;
    auto key = std::pair(projectID, itemID);
    if (rows.empty()) {
        if (kept_.assumptionRows.erase(key) == 0) return;
    } else {
        kept_.assumptionRows.insert_or_assign(std::move(key), std::move(rows));
    }
    changed();
}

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
    if (mode_ == Mode::closed) return;
    kept_.composers.insert_or_assign(projectID, std::move(composer));
    changed();
}

void KeptInspectorDraftsKeeper::noteTyping(std::optional<Typing> typing) {
    if (mode_ != Mode::file) return;
    if (typing && typing->rows.empty() && !typing->composer) typing.reset();
    if (typing == typing_) return;
    typing_ = std::move(typing);
    changed();
}

void KeptInspectorDraftsKeeper::keepOnlyProjects(const std::function<bool(const ProjectID&)>& stillThere) {
    const auto rows = std::erase_if(kept_.assumptionRows, [&](const auto& entry) { return !stillThere(entry.first.first); });
    const auto composers = std::erase_if(kept_.composers, [&](const auto& entry) { return !stillThere(entry.first); });
    bool typingGone = false;
    if (typing_ && !stillThere(typing_->projectID)) {
        typing_.reset();
        typingGone = true;
    }
    if (rows > 0 || composers > 0 || typingGone) changed();
}

void KeptInspectorDraftsKeeper::writeNow() {
    pendingWrite_.cancel();
    if (!owed_ || mode_ != Mode::file || !url_) return;
    owed_ = false;
    // A failed write leaves the drafts in memory, and the next change tries again.
    if (!KeptInspectorDraftsStore(*url_).save(toWrite())) owed_ = true;
}

void KeptInspectorDraftsKeeper::changed() {
    if (mode_ != Mode::file) return;
    owed_ = true;
    pendingWrite_ = scheduler_.schedule(writeDelaySeconds, [this] { writeNow(); });
}

KeptInspectorDrafts KeptInspectorDraftsKeeper::toWrite() const {
    KeptInspectorDrafts drafts = kept_;
    if (typing_) {
        if (typing_->itemID && !typing_->rows.empty()) {
            drafts.assumptionRows.insert_or_assign({typing_->projectID, *typing_->itemID}, typing_->rows);
        }
        if (typing_->composer) drafts.composers.insert_or_assign(typing_->projectID, *typing_->composer);
    }
    return drafts;
}

}  // namespace dovede
