/*
 * Edits one unsaved assumption in place, keeping draft_ as the row's own copy of it. Typing flows
 * outward: an editor's signal updates one field of draft_, then the whole draft is emitted. The
 * caller's values flow inward through setDraft, which writes only the fields that differ, so a
 * draft handed back after an edit doesn't disturb the editor being typed in.
 */
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"

#include <QHBoxLayout>
#include <QPalette>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/text/AdditionCutNotice.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"

namespace dovede::app {

namespace Editing = AssumptionsEditorSectionPresentation;

DraftAssumptionRow::DraftAssumptionRow(const DraftAssumption& draft, QWidget* parent,
                                       NetworkReachability* reachability)
    : QWidget(parent), draft_(draft) {
    setObjectName("draftAssumptionRow");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    title_ = new ScrollableDovedeTextEditor(QString::fromUtf8(Editing::assumptionPrompt), 64);
    title_->setObjectName("draftAssumptionTitle");
    title_->setAccessibleName(Editing::assumptionLabel);
    auto* titleRow = new LabeledDovedeField(Editing::assumptionLabel, title_);
    column->addWidget(titleRow);
    // The notice is placed in the labelled field's own layout. The cast is unchecked, so that
    // layout has to be a QBoxLayout.
    titleCut_ = AdditionCutNotice::bound(title_, TextField::assumptionTitle, static_cast<QBoxLayout*>(titleRow->layout()),
                                         "draftAssumptionTitleNotice");
    leader_ = new PersonAutocompleteField(nullptr, reachability);
    leader_->setObjectName("draftAssumptionLeader");
    leader_->setAccessibleFieldName(Editing::leaderLabel);
    column->addWidget(new LabeledDovedeField(Editing::leaderLabel, leader_));
    // Why the row was not saved, the server's sentence as it came: plain text, its start.
    refusal_ = new WrappingLabel(this);
    refusal_->setObjectName("draftAssumptionRefusal");
    refusal_->setFont(Theme::font(12.5));
    QPalette colours = refusal_->palette();
    colours.setColor(QPalette::WindowText, Theme::color(DovedeColor::critical));
    refusal_->setPalette(colours);
    refusal_->setWordWrap(true);
    refusal_->setMaximumLines(4);
    // Ignored drops the label's width hint, so a long sentence wraps within the row instead of
    // widening it.
    refusal_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(refusal_);
    // The labelled fields were created without a parent; joining the column to this widget's
    // layout makes them its children.
    row->addLayout(column, 1);

    remove_ = InspectorButtons::symbolButton("minus.circle", 16, Theme::inkFaint(), "draftAssumptionRemove", this);
    remove_->setAccessibleName("Remove assumption");
    remove_->setToolTip(remove_->accessibleName());
    auto* removeColumn = new QVBoxLayout;
    removeColumn->setContentsMargins(0, 11, 0, 0);
    removeColumn->addWidget(remove_);
    // The stretch holds the button at the top when a longer title or a refusal makes the row
    // taller.
    removeColumn->addStretch(1);
    row->addLayout(removeColumn);

    // Filled before the signals below are connected, so showing the initial draft can't be
    // reported as an edit.
    title_->setText(QString::fromStdString(draft_.title));
    leader_->setText(QString::fromStdString(draft_.bossName));
    showRefusal();

    connect(title_, &ScrollableDovedeTextEditor::textEdited, this, [this](const QString& text) {
        draft_.title = text.toStdString();
        Q_EMIT draftChanged(draft_);
    });
    connect(leader_, &PersonAutocompleteField::textEdited, this, [this](const QString& text) {
        draft_.bossName = text.toStdString();
        Q_EMIT draftChanged(draft_);
    });
    // The id is read when clicked, so the request names the draft last given to setDraft.
    connect(remove_, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(draft_.id); });
}

void DraftAssumptionRow::setDraft(const DraftAssumption& draft) {
    draft_.id = draft.id;
    if (draft_.title != draft.title) {
        draft_.title = draft.title;
        title_->setText(QString::fromStdString(draft.title));
        // The notice was about the text just replaced. It is hidden only here, inside the
        // comparison, so an echoed edit leaves it showing.
        titleCut_->hide();
    }
    if (draft_.bossName != draft.bossName) {
        draft_.bossName = draft.bossName;
        leader_->setText(QString::fromStdString(draft.bossName));
    }
    // The refusal is optional, so this also catches one being dropped, which empties and hides the
    // label.
    if (draft_.refusal != draft.refusal) {
        draft_.refusal = draft.refusal;
        showRefusal();
    }
}

void DraftAssumptionRow::showRefusal() {
    // The text is shortened for display only; draft_ keeps the refusal whole.
    refusal_->setText(draft_.refusal ? shownLabelText(*draft_.refusal) : QString());
    refusal_->setVisible(draft_.refusal.has_value());
}

void DraftAssumptionRow::setMemberNames(std::vector<std::string> names) { leader_->setNames(std::move(names)); }

void DraftAssumptionRow::setNotifying(bool notifying) { leader_->setNotifying(notifying); }

void DraftAssumptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    InspectorChrome::paintRounded(painter, rect(), 14, Theme::inset(), Theme::color(DovedeColor::inkFaint, 0.22));
}

}  // namespace dovede::app
