/*
 * Draws the signed-in user's time away from the store and sends back what the user saves or
 * removes. A store change, a form edit, a card's button and the end of a server task all lead to
 * `refresh()`, which first lets `followStore()` drop editing state the store has overtaken and
 * then redraws the strip, cards and form. The draft and the last failure live here and are handed
 * to the form on each redraw. Save and removal share `isSaving_`, so one is refused while the
 * other runs. Both finish in a callback that may come after the tab is gone.
 */
#include "app/screens/timeaway/AwayTab.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/timeaway/AwayDeclarationCard.hpp"
#include "app/screens/timeaway/AwayDeclarationForm.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"
#include "core/projections/timeaway/AwayTabPresentation.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading characters such as `<` in the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The ids of the declarations, in one order whatever the list's.
std::vector<UUID> idsOf(const std::vector<PersonAvailabilityDeclaration>& declarations) {
    std::vector<UUID> ids;
    for (const auto& declaration : declarations) ids.push_back(declaration.id);
    // The store lists by date, so editing a period can reorder it. Sorting by the id's text makes
    // [B, A] and [A, B] compare equal, and `followStore()` then reacts to ids added or gone, not
    // to a new order.
    std::ranges::sort(ids, [](const UUID& a, const UUID& b) { return a.uuidString() < b.uuidString(); });
    return ids;
}

}  // namespace

// Builds every widget once except the cards, which `rebuildCards()` makes anew. The signed-out and
// signed-in panels sit in the same column, and `refresh()` shows one of them at a time.
AwayTab::AwayTab(const AwayTabStores& stores, QWidget* parent) : QWidget(parent), stores_(stores) {
    setObjectName("away-tab");
    setMaximumWidth(620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout();
    header->setSpacing(16);
    auto* heading = new QVBoxLayout();
    heading->setSpacing(4);
    heading->addWidget(textLabel(toQString(AvailabilityCopy::sectionTitle), Theme::font(17.5, QFont::DemiBold),
                                 Theme::ink(), this));
    heading->addWidget(
        textLabel(toQString(AvailabilityCopy::sectionDetail), Theme::font(14), Theme::inkSoft(), this));
    header->addLayout(heading, 1);
    refreshButton_ = new QPushButton(toQString(AvailabilityCopy::refreshTitle), this);
    refreshButton_->setObjectName("away-refresh");
    refreshButton_->setIcon(QIcon(Symbols::tinted("arrow.clockwise", 12, Theme::accent(), devicePixelRatioF())));
    refreshButton_->setFont(Theme::font(12.5, QFont::DemiBold));
    InspectorButtons::dressPlain(refreshButton_);
    header->addWidget(refreshButton_, 0, Qt::AlignTop);
    column->addLayout(header);
    connect(refreshButton_, &QPushButton::clicked, this, [this] {
        stores_.tasks.start(stores_.timeAway.refreshAvailability());
        // Redraws at once with whatever load state the store has now, without waiting for a
        // notification.
        refresh();
    });

    auto* signedOut = new ShellInset(this);
    signedOut_ = signedOut;
    signedOut_->setObjectName("away-signed-out");
    auto* signedOutRow = new QHBoxLayout(signedOut_);
    signedOutRow->setContentsMargins(18, 18, 18, 20);
    signedOutRow->setSpacing(10);
    auto* person = new QLabel(signedOut_);
    person->setPixmap(Symbols::tinted("person.crop.circle.badge.questionmark", 15, Theme::inkMeta(), devicePixelRatioF()));
    signedOutRow->addWidget(person);
    signedOutRow->addWidget(textLabel(toQString(AvailabilityCopy::signInLine), Theme::font(13), Theme::inkSoft(), signedOut_),
                            1);
    column->addWidget(signedOut_);

    signedIn_ = new QWidget(this);
    auto* inside = new QVBoxLayout(signedIn_);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(14);
    strip_ = new AwayStatusStrip(signedIn_);
    inside->addWidget(strip_);
    planned_ = new QWidget(signedIn_);
    planned_->setObjectName("away-planned");
    cardsLayout_ = new QVBoxLayout(planned_);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(10);
    cardsLayout_->addWidget(textLabel(toQString(AvailabilityCopy::yourDeclarationsTitle), Theme::font(13, QFont::Bold),
                                      Theme::inkSoft(), planned_));
    empty_ = textLabel(toQString(AvailabilityCopy::emptyLine), Theme::font(13), Theme::inkSoft(), planned_);
    empty_->setObjectName("away-empty");
    cardsLayout_->addWidget(empty_);
    inside->addWidget(planned_);
    form_ = new AwayDeclarationForm(
        {.onDraftChanged =
             [this](AvailabilityDraft changed) {
                 // The form hands back the whole draft, so it replaces the old one. The failure is
                 // cleared with it, since its sentence was about the draft before this change.
                 draft_ = std::move(changed);
                 problem_.reset();
                 refresh();
             },
         .onSave = [this] { save(); },
         .onCancel =
             [this] {
                 // With no draft held, the next redraw gives the form a fresh one, which also ends
                 // an edit.
                 draft_.reset();
                 refresh();
             }},
        signedIn_);
    inside->addWidget(form_);
    column->addWidget(signedIn_);
    column->addStretch(1);

    // The user and ids are recorded before the first `refresh()`, so `followStore()` compares
    // against the state at construction and does not take the current user for a newly signed-in
    // one.
    seenUser_ = stores_.signedInUser();
    seenIDs_ = idsOf(stores_.timeAway.myAvailabilitySoonestFirst());
    subscription_ = stores_.notifications.subscribe(AwayTabStores::fields(), [this](const WorkspaceStoreFieldSet&) { refresh(); });
    refresh();
}

AwayTab::~AwayTab() = default;

// `draft_` stays empty until the user changes something or edits a card. Until then a fresh draft
// is built on each call, so an untouched form follows "today" when the day changes.
AvailabilityDraft AwayTab::effectiveDraft() const {
    return draft_ ? *draft_ : AvailabilityDraft::fresh(stores_.timeAway.availabilityToday());
}

// Brings the tab's own state in line with the store. It must run before anything is drawn, or a
// draft could be shown to another user or for a declaration no longer listed.
void AwayTab::followStore() {
    const auto user = stores_.signedInUser();
    if (user != seenUser_) {
        seenUser_ = user;
        draft_.reset();
        problem_.reset();
        hasEverLoaded_ = false;
        // A question still open concerns the previous user's declaration. `question_` itself is
        // cleared by the `destroyed` handler set in `askToRemove()`.
        if (question_) question_->reject();
    }
    // Stays set through later reloads and failures, so an empty list does not vanish from the
    // screen each time the store loads again.
    if (stores_.timeAway.availabilityLoadState().kind == AvailabilityLoadState::Kind::loaded) hasEverLoaded_ = true;
    auto ids = idsOf(stores_.timeAway.myAvailabilitySoonestFirst());
    if (ids != seenIDs_) {
        seenIDs_ = std::move(ids);
        // Drops an edit whose declaration is gone: with A and B seen before, A left now and B
        // being edited, the draft is reset. A draft for a new period has no `editingID` and
        // survives list changes.
        if (draft_ && draft_->editingID && std::ranges::find(seenIDs_, *draft_->editingID) == seenIDs_.end()) {
            draft_.reset();
        }
    }
}

// Can be called at any time and as often as needed, since it derives the whole display from the
// store and the tab's fields.
void AwayTab::refresh() {
    followStore();
    const bool signedIn = stores_.signedInUser().has_value();
    refreshButton_->setVisible(signedIn);
    refreshButton_->setEnabled(stores_.timeAway.availabilityLoadState().kind != AvailabilityLoadState::Kind::loading &&
                               !isSaving_);
    signedOut_->setVisible(!signedIn);
    signedIn_->setVisible(signedIn);
    // Signed out, the strip, cards and form keep their old content, but their common parent is
    // hidden and they are redrawn by the next signed-in refresh.
    if (!signedIn) return;

    const auto line = AwayTabPresentation::statusLine(stores_.timeAway.availabilityLoadState(), isSaving_);
    strip_->setVisible(line.has_value());
    if (line) strip_->setMessage(toQString(line->message), line->isWarning);
    rebuildCards();
    form_->setState(effectiveDraft(), stores_.timeAway.availabilityToday(), problem_, isSaving_);
}

void AwayTab::rebuildCards() {
    // `deleteLater()` is needed because this often runs inside a click on one of these cards, by
    // way of `edit()` and `refresh()`; deleting at once would destroy the card while its own
    // callback is still running.
    for (auto* card : cards_) card->deleteLater();
    // Deletion waits for the event loop, so the old cards are hidden now to keep them from showing
    // beside the new ones.
    for (auto* card : cards_) card->hide();
    cards_.clear();
    const auto declarations = stores_.timeAway.myAvailabilitySoonestFirst();
    // Before the first load an empty list may only mean that nothing has arrived, so the section,
    // with its empty line, stays hidden until a load succeeds or a declaration is there.
    planned_->setVisible(hasEverLoaded_ || !declarations.empty());
    empty_->setVisible(declarations.empty());
    const CalendarDay today = stores_.timeAway.availabilityToday();
    const auto editing = effectiveDraft().editingID;
    for (const auto& declaration : declarations) {
        // An empty optional equals no id, so without a removal under way no card is marked as
        // being removed.
        AwayDeclarationCard::Look look{.isEditing = editing == declaration.id,
                                       .isSaving = isSaving_,
                                       .isBeingRemoved = removingID_ == declaration.id};
        // Each callback captures its own copy of the declaration, since the list is local and ends
        // with this method.
        auto* card = new AwayDeclarationCard(
            declaration, today, look, [this, declaration] { edit(declaration); },
            [this, declaration] { askToRemove(declaration); }, planned_);
        cardsLayout_->addWidget(card);
        cards_.push_back(card);
    }
}

void AwayTab::save() {
    if (isSaving_) return;
    // Copied before `refresh()`, which may reset `draft_` through `followStore()`. What is sent is
    // the draft as it stood at the click.
    const AvailabilityDraft submitted = effectiveDraft();
    isSaving_ = true;
    refresh();
    // The task can outlive the tab, so its callback holds a guarded pointer that turns null when
    // the tab is destroyed, instead of `this`.
    QPointer<AwayTab> guard(this);
    stores_.tasks.start(stores_.timeAway.saveAvailability(submitted), [guard](std::optional<std::string> sentence) {
        if (!guard) return;
        guard->isSaving_ = false;
        guard->problem_ = std::move(sentence);
        // No sentence means success: the draft is dropped and the form starts afresh. After a
        // failure the draft stays, so the user can correct it and save again.
        if (!guard->problem_) guard->draft_.reset();
        guard->refresh();
    });
}

// Replaces whatever draft is in the form, without asking. The refresh then rebuilds the cards, so
// that the right one is marked as being edited.
void AwayTab::edit(const PersonAvailabilityDeclaration& declaration) {
    problem_.reset();
    draft_ = AvailabilityDraft::editing(declaration);
    refresh();
}

void AwayTab::askToRemove(const PersonAvailabilityDeclaration& declaration) {
    // One question at a time, and none while a save or removal is running.
    if (isSaving_ || question_) return;
    const CalendarDay today = stores_.timeAway.availabilityToday();
    auto* question = new KitAlert(
        QStringLiteral("Remove %1, %2?")
            .arg(toQString(AvailabilityCopy::declarationTitle(declaration.kind, declaration.availability)),
                 toQString(AvailabilityCopy::rangeLabel(declaration.startsOn, declaration.endsOn, today))),
        QString(), this);
    question_ = question;
    question->setObjectName("away-remove-question");
    question->addButton(toQString(AvailabilityCopy::cancelTitle), KitAlert::Role::cancel, "away-remove-cancel");
    // A removal is not undone: only a click removes, never a stray Return.
    auto* confirm = question->addButton(toQString(AvailabilityCopy::removeActionTitle), KitAlert::Role::destructive,
                                        "away-remove-confirm");
    // The id is copied because the cards can be rebuilt while the question is open, and the
    // reference may not last until the answer.
    const UUID id = declaration.id;
    connect(confirm, &QPushButton::clicked, this, [this, id] { remove(id); });
    connect(question, &QObject::destroyed, this, [this, question] {
        // The pointer is only compared, not followed. The check keeps the end of an old question
        // from clearing a newer one.
        if (question_ == question) question_ = nullptr;
    });
    // Returns at once; the answer comes later through the connections above.
    question->open();
}

void AwayTab::remove(UUID id) {
    // Checked again, because the answer arrives some time after `askToRemove()` made its check.
    if (isSaving_) return;
    isSaving_ = true;
    // The card stays until the server confirms; the store's refresh then takes it away (and
    // with it an edit of it), and a refusal puts it back with the sentence.
    removingID_ = id;
    refresh();
    QPointer<AwayTab> guard(this);
    stores_.tasks.start(stores_.timeAway.removeAvailability(id), [guard](std::optional<std::string> sentence) {
        if (!guard) return;
        // Unlike a save, a successful removal leaves `draft_` alone, so a new period being filled
        // in is kept. The flags are cleared before the refresh, which would otherwise draw the
        // card faded and the form disabled.
        guard->problem_ = std::move(sentence);
        guard->isSaving_ = false;
        guard->removingID_.reset();
        guard->refresh();
    });
}

}  // namespace dovede::app
