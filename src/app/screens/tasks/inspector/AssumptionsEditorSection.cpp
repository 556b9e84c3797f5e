/*
 * Shows the linked assumptions as one column of rows and the drafts as another with the add button
 * below, and passes on what the user does as signals. The two row setters compare the incoming
 * list with the copy held here and leave the rows alone when nothing changed. Edits travel the
 * other way: a draft row's change first updates the held drafts and then goes out, so the same
 * list handed back causes no further work. The notifying draft and the member names are held too,
 * because rows made or reused later need them.
 */
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/layout/KeyedRows.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/WidthCachedColumnLayout.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"

namespace dovede::app {

namespace Editing = AssumptionsEditorSectionPresentation;


AssumptionsEditorSection::AssumptionsEditorSection(QWidget* parent, NetworkReachability* reachability)
    : QWidget(parent), reachability_(reachability) {
    setObjectName("assumptionsEditorSection");
    setAccessibleName(Editing::sectionTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    subsection_ = new EditorSubsection(Editing::sectionTitle, this);
    layout->addWidget(subsection_);

    existingBox_ = new QWidget;
    // The linked assumptions can be many; their heights are kept per width.
    existingColumn_ = new WidthCachedColumnLayout(existingBox_);
    existingColumn_->setContentsMargins(0, 0, 0, 0);
    existingColumn_->setSpacing(8);
    // Hidden until there is a row, so that an empty box takes neither room nor spacing in the
    // subsection.
    existingBox_->setVisible(false);
    subsection_->contentLayout()->addWidget(existingBox_);

    auto* drafts = new QWidget;
    auto* draftsLayout = new QVBoxLayout(drafts);
    draftsLayout->setContentsMargins(0, 0, 0, 0);
    draftsLayout->setSpacing(10);
    draftColumn_ = new QVBoxLayout;
    draftColumn_->setSpacing(10);
    draftsLayout->addLayout(draftColumn_);
    add_ = new QPushButton(QString::fromUtf8(Editing::addTitle));
    add_->setObjectName("addAssumptionButton");
    add_->setAccessibleName(add_->text());
    InspectorButtons::dressAccentLink(add_, "plus.circle");
    draftsLayout->addWidget(add_, 0, Qt::AlignLeft);
    subsection_->contentLayout()->addWidget(drafts);
    // A click adds no row here; new rows come only through setDrafts.
    connect(add_, &QPushButton::clicked, this, &AssumptionsEditorSection::commitDraftsRequested);
}

void AssumptionsEditorSection::setExistingRows(const std::vector<ExistingAssumptionRowContent>& rows) {
    // Most changes of the form (a key in another field) leave the linked assumptions as
    // they were; then not one of their rows is visited.
    if (rows == existingContents_) return;
    existingContents_ = rows;
    existingRows_ = KeyedRows::reconcile<ExistingAssumptionRow>(
        existingRows_, rows, existingColumn_,
        [](const ExistingAssumptionRow* row) { return row->content().assumptionID; },
        [](const ExistingAssumptionRowContent& content) { return content.assumptionID; },
        [this](const ExistingAssumptionRowContent& content) {
            auto* row = new ExistingAssumptionRow(content, existingBox_);
            connect(row, &ExistingAssumptionRow::openRequested, this,
                    &AssumptionsEditorSection::assumptionOpenRequested);
            return row;
        },
        [](ExistingAssumptionRow* row, const ExistingAssumptionRowContent& content) {
            // A row with equal content is left alone, so a change to one linked assumption does
            // not rewrite the others.
            if (row->content() != content) row->setContent(content);
        });
    existingBox_->setVisible(!existingRows_.empty());
}

void AssumptionsEditorSection::setDrafts(const std::vector<DraftAssumption>& drafts) {
    // A render that leaves the drafts as they were (most do) visits no row.
    if (drafts == drafts_ && draftRows_.size() == drafts.size()) return;
    // Stored before the rows are made, because the handlers connected below read and change
    // drafts_, not the list passed in.
    drafts_ = drafts;
    draftRows_ = KeyedRows::reconcile<DraftAssumptionRow>(
        draftRows_, drafts, draftColumn_, [](const DraftAssumptionRow* row) { return row->draft().id; },
        [](const DraftAssumption& draft) { return draft.id; },
        [this](const DraftAssumption& draft) {
            auto* row = new DraftAssumptionRow(draft, nullptr, reachability_);
            // A new row needs the names now: setMemberNames returns early for an unchanged list
            // and would not reach it later.
            row->setMemberNames(memberNames_);
            connect(row, &DraftAssumptionRow::draftChanged, this, [this](const DraftAssumption& changed) {
                // The held copy follows the edit before the signal goes out. A caller that answers
                // with the same list then meets the early return in setDrafts, and the row being
                // typed in is not touched.
                for (auto& kept : drafts_) {
                    if (kept.id == changed.id) kept = changed;
                }
                Q_EMIT draftChanged(changed);
            });
            connect(row, &DraftAssumptionRow::removeRequested, this, [this](const UUID& id) {
                // Worked out from the held copy, which includes the edits typed so far, and shown
                // before it is reported. A fresh identifier is passed along because the result
                // must not be empty, even when the only draft is removed.
                const auto next = Editing::removingDraft(drafts_, id, UUID::random());
                setDrafts(next);
                Q_EMIT draftsReplaced(next);
            });
            return row;
        },
        [](DraftAssumptionRow* row, const DraftAssumption& draft) { row->setDraft(draft); },
        // Every task shown gets a blank row of a new identifier; the row on screen takes it
        // rather than being made again.
        KeyedRows::Leftovers::reuse);
    // A reused row may now stand for another draft, so its mark is worked out again from its
    // present identifier.
    renderNotifying();
}

// The identifier is kept even when no row has it yet; setDrafts applies it once such a row
// appears.
void AssumptionsEditorSection::setNotifyingDraftID(const std::optional<UUID>& draftID) {
    notifyingDraftID_ = draftID;
    renderNotifying();
}

void AssumptionsEditorSection::setMemberNames(std::vector<std::string> names) {
    if (names == memberNames_) return;
    memberNames_ = std::move(names);
    for (auto* row : draftRows_) row->setMemberNames(memberNames_);
}

void AssumptionsEditorSection::renderNotifying() {
    // With no identifier set, every row is switched off.
    for (auto* row : draftRows_) row->setNotifying(notifyingDraftID_ && row->draft().id == *notifyingDraftID_);
}

}  // namespace dovede::app
