/*
 * Keeps the team cards in step with the store and runs the two dialogs over them, one to create a
 * team and one to leave it. A store notification leads to `refresh`, which matches the visible
 * teams to the held cards by id, reuses, adds or drops cards, and then updates the message and the
 * enabled states. Creation runs as a task in the shared scope and reports back to the sheet;
 * leaving is handed to the card once confirmed. `refresh` counts on the layout order set by the
 * constructor: the header, the cards, the message card, the stretch.
 */
#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/keys/KeyboardRing.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/DovedeField.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/settings/teams/TeamCard.hpp"
#include "core/projections/teams/TeamCardProjection.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

constexpr const char* emptyText =
    "No teams yet. Create one when you want a group of people to share every project it owns.";
constexpr const char* unavailableText =
    "Teams could not be loaded. If this keeps happening, the server may not support teams yet.";

// The name field's test of "Create": blank after trimming spaces and tabs only.
bool blankOfSpacesAndTabs(const QString& name) {
    // `all_of` is true for an empty range, so an empty name is blank too. A name of two spaces and
    // a tab is blank, " a " is not, and other white space such as a non-breaking space counts as a
    // character.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c == ' ' || c == '\t'; });
}

// The sheet's prominent confirming button.
void styleConfirm(QPushButton* confirm) {
    // `HexArgb` writes the alpha as well (#AARRGGBB), so a translucent theme colour keeps its
    // transparency in the style sheet.
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px;"
                                          " padding: 6px 14px; }"
                                          "QPushButton:disabled { color: %2; background: %3; }")
                               .arg(Theme::accent().name(QColor::HexArgb), Theme::inkFaint().name(QColor::HexArgb),
                                    Theme::quiet().name(QColor::HexArgb)));
}

}  // namespace

TeamsPane::TeamsPane(const TeamsPaneStores& stores, QWidget* parent) : QWidget(parent), stores_(stores) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(KitLabels::make("Teams", Theme::font(20, QFont::DemiBold), Theme::ink(), this));
    titles->addWidget(KitLabels::make("A team owns projects. People you add reach every project it owns.",
                                      Theme::font(13), Theme::inkSoft(), this));
    header->addLayout(titles);
    header->addStretch(1);
    newTeam_ = new QPushButton(Symbols::icon("plus"), "New Team", this);
    newTeam_->setObjectName("newTeam");
    newTeam_->setCursor(Qt::PointingHandCursor);
    newTeam_->setFont(Theme::font(13, QFont::Medium));
    newTeam_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 16px;"
                                           " padding: 8px 12px; }"
                                           "QPushButton:disabled { color: %3; background: %4; }")
                                .arg(Theme::accent().name(QColor::HexArgb), Theme::accentWash().name(QColor::HexArgb),
                                     Theme::inkFaint().name(QColor::HexArgb), Theme::quiet().name(QColor::HexArgb)));
    KeyboardRing::attach(newTeam_, 16);
    connect(newTeam_, &QPushButton::clicked, this, &TeamsPane::openCreateSheet);
    header->addWidget(newTeam_, 0, Qt::AlignTop);
    layout_->addLayout(header);

    auto* card = new ShellCard(20, this);
    messageCard_ = card;
    auto* cardLayout = new QVBoxLayout(card);
    message_ = KitLabels::make(QString(), Theme::font(13), Theme::inkSoft(), card);
    message_->setObjectName("teamsStateMessage");
    message_->setWordWrap(true);
    cardLayout->addWidget(message_);
    // Cards are inserted before this one, which moves down as the list grows.
    layout_->addWidget(messageCard_);
    layout_->addStretch(1);

    subscription_ = stores_.notifications.subscribe(TeamsPaneStores::fields(),
                                                    [this](const WorkspaceStoreFieldSet&) { refresh(); });
    // Draws what the store holds now, without waiting for a first notification.
    refresh();
}

TeamsPane::~TeamsPane() = default;

// Gives null for an id without a card, which is how `refresh` tells a new team from a kept one.
TeamCard* TeamsPane::card(const UUID& teamID) const {
    const auto found = cards_.find(teamID);
    return found == cards_.end() ? nullptr : found->second;
}

void TeamsPane::refresh() {
    const TeamsLoadState& state = stores_.teams.teamsState();
    // Until the state is known the message card stays hidden, so a list not yet loaded is not
    // announced as empty.
    const bool known = !std::holds_alternative<TeamsLoadState::Unknown>(state.value);
    const auto visible = TeamCardProjection::visibleTeams(state.teams(), stores_.locale());

    // Cards by team id: a kept team's card is handed its new value, a gone one goes, and the
    // order follows the list.
    std::map<UUID, TeamCard*> kept;
    // Slot 0 of the layout is the header, so the first card belongs at 1.
    int index = 1;
    for (const auto& team : visible) {
        TeamCard* shown = card(team.id);
        if (shown) {
            // Taking each kept card out leaves in `cards_` just those whose team is gone. With
            // cards A, B, C and visible teams C, A, D, the loop ends with B in `cards_` and A, C,
            // D in `kept`.
            cards_.erase(team.id);
            // Compared before it is copied: most teams of a reload are unchanged.
            if (shown->team() != team) shown->setTeam(team);
            // Runs for an unchanged team too, since the working flag or the viewer can change
            // without it.
            shown->refreshState();
        } else {
            shown = new TeamCard(stores_, team, this);
            // The connection ends with the card that sends the signal, so the captured pointer is
            // not used after the card is destroyed.
            connect(shown, &TeamCard::leaveRequested, this, [this, shown] { askToLeave(shown); });
        }
        // `indexOf` gives -1 for a new card, so the same test places new cards and moves kept
        // ones. A card already in its slot is left alone.
        if (layout_->indexOf(shown) != index) {
            layout_->removeWidget(shown);
            layout_->insertWidget(index, shown);
        }
        ++index;
        kept.emplace(team.id, shown);
    }
    for (auto& [id, gone] : cards_) {
        layout_->removeWidget(gone);
        // Hiding takes the card off the screen at once, while `deleteLater` waits for the event
        // loop, so a card whose own code is still on the call stack is not destroyed under it.
        gone->hide();
        gone->deleteLater();
    }
    cards_ = std::move(kept);

    const bool loaded = std::holds_alternative<TeamsLoadState::Loaded>(state.value);
    // Even when the state is not `Loaded`, the message shows only if there are no visible teams;
    // any that are still held keep their cards instead.
    messageCard_->setVisible(known && visible.empty());
    message_->setText(loaded ? emptyText : unavailableText);
    newTeam_->setEnabled(!stores_.sync.isWorking());
    // The sheet's "Create" depends on the same working flag, so it has to follow each store change
    // as well.
    refreshSheet();
}

void TeamsPane::openCreateSheet() {
    // One key per opening, not per press: trying again after a failure in the same sheet sends the
    // same key.
    createKey_ = UUID::random();
    // The widgets are built only while `sheet_` is null; with a sheet at hand, just the resetting
    // below runs.
    if (!sheet_) {
        auto* sheet = new KitSheet(this);
        sheet_ = sheet;
        sheet_->setObjectName("createTeamSheet");
        sheet_->setFixedWidth(420);
        auto* column = new QVBoxLayout(sheet->body());
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(14);
        column->addWidget(KitLabels::make("New Team", Theme::font(17.5, QFont::DemiBold), Theme::ink(), sheet_));
        auto* explanation = KitLabels::make(
            "You will be its first owner. You can invite people and move projects into it afterwards.", Theme::font(13),
            Theme::inkSoft(), sheet_);
        explanation->setWordWrap(true);
        column->addWidget(explanation);
        sheetName_ = new DovedeField(42, sheet_);
        sheetName_->setObjectName("teamName");
        sheetName_->setPlaceholderText("Acme design");
        column->addWidget(sheetName_);
        sheetError_ = KitLabels::make(QString(), Theme::font(12.5), Theme::color(DovedeColor::critical), sheet_);
        sheetError_->setObjectName("createError");
        sheetError_->setWordWrap(true);
        column->addWidget(sheetError_);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new QPushButton("Cancel", sheet_);
        cancel->setFlat(true);
        connect(cancel, &QPushButton::clicked, sheet_, &QDialog::reject);
        sheetCreate_ = new QPushButton("Create", sheet_);
        sheetCreate_->setObjectName("create");
        // Qt's own default-button handling is switched off here; Return is routed through the
        // sheet's `setDefaultButton` instead.
        sheetCreate_->setDefault(false);
        sheetCreate_->setAutoDefault(false);
        connect(sheetCreate_, &QPushButton::clicked, this, &TeamsPane::createTeam);
        connect(sheetName_, &QLineEdit::textChanged, this, [this] { refreshSheet(); });
        buttons->addWidget(cancel);
        buttons->addWidget(sheetCreate_);
        column->addLayout(buttons);
        styleConfirm(sheetCreate_);
        // Return in the name field creates, as "Create" does; Escape cancels.
        sheet->setDefaultButton(sheetCreate_);
        sheet->setCancelButton(cancel);
    }
    sheetName_->clear();
    sheetError_->clear();
    sheetError_->hide();
    // Clearing a field that is already empty emits no `textChanged`, so on the first opening this
    // call is what disables "Create".
    refreshSheet();
    // `open` returns at once; the outcome arrives through the buttons' signals.
    sheet_->open();
}

void TeamsPane::refreshSheet() {
    // `refresh` also runs before the sheet was ever opened, the first time from the constructor.
    if (!sheet_) return;
    sheetCreate_->setEnabled(!stores_.sync.isWorking() && !blankOfSpacesAndTabs(sheetName_->text()));
}

void TeamsPane::createTeam() {
    // The task runs in a scope that does not belong to the pane, so its callback must check that
    // the pane still exists.
    QPointer<TeamsPane> guard(this);
    stores_.tasks.start(stores_.teams.createTeam(sheetName_->text().toStdString(), createKey_),
                        [guard](std::optional<std::string> sentence) {
                            if (!guard || !guard->sheet_) return;
                            // A sentence means failure: the sheet stays open with the typed name,
                            // ready for another press. No sentence means the team was created, and
                            // the sheet closes.
                            if (sentence) {
                                guard->sheetError_->setText(toQString(*sentence));
                                guard->sheetError_->show();
                            } else {
                                guard->sheet_->accept();
                            }
                        });
}

void TeamsPane::askToLeave(TeamCard* card) {
    // The wording is taken from the card's team at the press; a reload while the question is open
    // does not change it.
    const auto leave = TeamCardProjection::leaveAffordance(card->team(), std::nullopt);
    auto* question = new KitAlert(toQString(leave.confirmTitle), toQString(leave.confirmMessage), this);
    leaveQuestion_ = question;
    question->setObjectName("leaveTeamQuestion");
    question->addButton("Cancel", KitAlert::Role::cancel, "cancelLeave");
    auto* confirm = question->addButton(toQString(leave.confirmActionTitle), KitAlert::Role::destructive, "confirmLeave");
    // A refresh can drop the card while the question is open. The pointer is then null and
    // confirming does nothing.
    QPointer<TeamCard> target(card);
    connect(confirm, &QPushButton::clicked, question, [target] {
        if (target) target->leave();
    });
    connect(question, &QObject::destroyed, this, [this, question] {
        // Compared first, so that the late destruction of an earlier question does not clear the
        // pointer to a newer one.
        if (leaveQuestion_ == question) leaveQuestion_ = nullptr;
    });
    question->open();
}

}  // namespace dovede::app
