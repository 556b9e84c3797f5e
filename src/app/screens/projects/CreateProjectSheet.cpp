/*
 * Builds the sheet that starts a new project, shared or demo, and carries its creation through to
 * an answer. Choices live in boardMode_, ownerTeamID_ and the input widgets, and refresh() redraws
 * the sheet from these and from the stores. A press on the create button passes through create(),
 * which may ask about agents first, to createProject(), which starts a coroutine that can outlive
 * the sheet; the outcome returns through showCreationAnswer(). The demo project is made by one
 * direct call instead. The widgets must exist before the first refresh(), because it reaches into
 * them without checking.
 */
#include "app/screens/projects/CreateProjectSheet.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/DovedeField.hpp"
#include "app/kit/text/ButtonText.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/projections/settings/CreateProjectOwnerProjection.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/DovedeText.hpp"

namespace dovede::app {

namespace {

// How one shared creation ended: the creation's refusal, or the reason reporting stayed
// off for the created project.
struct CreationOutcome {
    // At most one of the two fields is set. Both empty means the project was created and, if
    // agents were asked for, reporting came on as well.
    std::optional<std::string> createError;
    std::optional<std::string> reportingReason;
};

// Reporting is turned on for the project the creation answered with, by its ids: by the
// time the creation answers another project may be open.
Task<CreationOutcome> createWithReporting(SharingStore& sharing, ConnectionsStore& connections, std::string name,
                                          ProjectBoardMode boardMode, std::optional<UUID> ownerTeamID, bool withAgents) {
    // The name is moved into the call because this coroutine has no further use for it; the caller
    // keeps its own copy for the sentence shown afterwards.
    auto creating = sharing.createSharedProject(std::move(name), boardMode, ownerTeamID);
    SharingStore::SharedProjectCreation created = co_await std::move(creating);
    CreationOutcome outcome;
    // A refused creation ends here, so reporting is never attempted without a project to attach it
    // to.
    if (!created) {
        outcome.createError = std::move(created.error());
        co_return outcome;
    }
    // Without agents the outcome goes back with both fields empty, which the sheet reads as plain
    // success.
    if (!withAgents) co_return outcome;
    const AgentProjectRef project = *created;
    auto enabling = connections.enableAgentReporting(project);
    // An empty answer means reporting is on. A reason here does not undo the creation: the project
    // exists either way, which is why it travels apart from createError.
    outcome.reportingReason = co_await std::move(enabling);
    co_return outcome;
}

// Writes both colours with their alpha, so a faded colour stays faded in the style sheet: black at
// half opacity becomes "#80000000", where the default name() would give an opaque "#000000".
QString colours(const QColor& text, const QColor& background) {
    return QStringLiteral("color: %1; background: %2;").arg(text.name(QColor::HexArgb), background.name(QColor::HexArgb));
}

// The colour comes in by value, so fading it leaves the caller's colour as it was.
QColor faded(QColor colour, float alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

// A task-setup card: a button holding a mark, a title and a wrapped detail. A push button
// measures only its own title, which would hold the card at its least height however many
// lines the detail takes; this one is as tall as what it holds at the width it gets.
class CardButton final : public QPushButton {
public:
    // A push button's own vertical policy is Fixed, which would hold the card at its size hint.
    // Preferred lets it grow, and both cards in the row can then share the taller one's height.
    explicit CardButton(QWidget* parent) : QPushButton(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // The measuring methods use layout() without a null check, so a card needs its layout before
    // anything asks for its size. With the least height of 96 set below, contents needing 70 at
    // this width give 96, and contents needing 130 give 130.
    int heightForWidth(int width) const override {
        return std::max(minimumHeight(), layout()->totalHeightForWidth(width));
    }
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
};

// Word wrap makes the label's height depend on its width, so whatever holds one must be measured
// by height for width, as CardButton and the help popup are.
QLabel* wrapping(const QString& text, double size, const QColor& colour, QWidget* parent) {
    auto* label = KitLabels::make(text, Theme::font(size), colour, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The add methods create the widgets that the header leaves uninitialised, and their order is the
// order on screen. Filling in the name, subscribing and refreshing come after them, since each can
// lead to refresh().
CreateProjectSheet::CreateProjectSheet(const ProjectsPaneStores& stores, QWidget* parent, const std::string& name)
    : KitSheet(parent), stores_(stores) {
    setObjectName("createProjectSheet");
    setFixedWidth(520);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    addHeading(column);
    addNameField(column);
    addOwnerPicker(column);
    addBoardModeChoice(column);
    addAgentsChoice(column);
    addMessagesAndButtons(column);
    addDemoProject(column);
    // Setting a non-empty name emits textChanged and so already runs refresh(). An empty name
    // changes nothing and emits nothing, which is why the constructor still calls refresh() itself
    // at the end.
    name_->setText(toQString(name));

    // The handler ignores which of the subscribed fields changed and redraws everything, so a new
    // store value shown by refresh() also has to be among createSheetFields() to be noticed.
    subscription_ = stores_.notifications.subscribe(ProjectsPaneStores::createSheetFields(),
                                                    [this](const WorkspaceStoreFieldSet&) { refresh(); });
    refresh();
}

void CreateProjectSheet::addHeading(QVBoxLayout* column) {
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(KitLabels::make("New Project", Theme::font(17, QFont::DemiBold), Theme::ink(), this));
    heading->addWidget(wrapping("Choose whether tasks are personal to each member or shared by the whole group.", 13,
                                Theme::inkSoft(), this));
    column->addLayout(heading);
}

void CreateProjectSheet::addNameField(QVBoxLayout* column) {
    name_ = new DovedeField(42, this);
    name_->setObjectName("projectName");
    name_->setPlaceholderText("Acme project");
    // Each edit runs refresh(), so the create button follows the name as it is typed.
    connect(name_, &QLineEdit::textChanged, this, &CreateProjectSheet::refresh);
    column->addWidget(new LabeledDovedeField("Project name", name_, this));
}

// Adds only the frame of the picker. Its rows depend on the teams available and are made by
// rebuildOwners(), which also hides the whole picker when there is nothing to choose.
void CreateProjectSheet::addOwnerPicker(QVBoxLayout* column) {
    ownerPicker_ = new QWidget(this);
    ownerPicker_->setObjectName("ownerPicker");
    auto* owner = new QVBoxLayout(ownerPicker_);
    owner->setContentsMargins(0, 0, 0, 0);
    owner->setSpacing(6);
    owner->addWidget(KitLabels::make("Owner", Theme::font(13, QFont::DemiBold), Theme::inkSoft(), ownerPicker_));
    ownerList_ = new QVBoxLayout;
    ownerList_->setSpacing(4);
    owner->addLayout(ownerList_);
    column->addWidget(ownerPicker_);
}

// The task setup's heading with its help, over the two board mode cards.
void CreateProjectSheet::addBoardModeChoice(QVBoxLayout* column) {
    auto* setupRow = new QHBoxLayout;
    setupRow->setSpacing(6);
    setupRow->addWidget(KitLabels::make("Task setup", Theme::font(13, QFont::DemiBold), Theme::inkSoft(), this));
    helpButton_ = new QToolButton(this);
    helpButton_->setObjectName("boardModeHelp");
    helpButton_->setIcon(QIcon(Symbols::tinted("info.circle", 16, Theme::inkMeta(), devicePixelRatioF())));
    helpButton_->setAutoRaise(true);
    helpButton_->setAccessibleName("About task setup choices");
    helpButton_->setToolTip("About task setup choices");
    connect(helpButton_, &QToolButton::clicked, this, &CreateProjectSheet::showHelp);
    setupRow->addWidget(helpButton_);
    setupRow->addStretch(1);
    column->addLayout(setupRow);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    // Builds one card and returns it for personal_ or collective_. The mode is captured by value
    // in the click handler, because the handler runs long after this lambda has returned.
    const auto card = [this, cards](ProjectBoardMode mode, const QString& title, const QString& detail) {
        auto* button = new CardButton(this);
        button->setObjectName(mode == ProjectBoardMode::personal ? "personalBoards" : "collectiveBoard");
        button->setCheckable(true);
        button->setAccessibleName(title);
        button->setAccessibleDescription(detail);
        button->setMinimumHeight(96);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* mark = new QLabel(button);
        // refresh() finds the mark by this name to swap its picture, so the two strings must stay
        // the same.
        mark->setObjectName("radioMark");
        row->addWidget(mark, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(4);
        auto* titleLabel = KitLabels::make(title, Theme::font(13.5, QFont::DemiBold), Theme::ink(), button);
        // Lets a click on the text reach the card beneath it; the detail label below needs the
        // same.
        titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->addWidget(titleLabel);
        auto* detailLabel = wrapping(detail, 12.5, Theme::inkSoft(), button);
        detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->addWidget(detailLabel);
        // Takes up the spare height when the other card is taller, so the title and detail stay at
        // the top.
        text->addStretch(1);
        row->addLayout(text, 1);
        // A click toggles a checkable button, so pressing the card already chosen would uncheck
        // it. refresh() sets both cards from boardMode_ again, which keeps exactly one of them
        // checked.
        connect(button, &QPushButton::clicked, this, [this, mode] {
            boardMode_ = mode;
            refresh();
        });
        cards->addWidget(button, 1);
        return button;
    };
    personal_ = card(ProjectBoardMode::personal, "Personal boards",
                     "Each member has their own task board. Blockers and assumptions connect the group when help is needed.");
    collective_ = card(ProjectBoardMode::collective, "Collective board",
                       "Everyone sees the same tasks. Work starts unclaimed, and any member can take something when they have time.");
    column->addLayout(cards);
}

void CreateProjectSheet::addAgentsChoice(QVBoxLayout* column) {
    auto* agents = new QVBoxLayout;
    agents->setSpacing(4);
    // The box has no handler: its state is read when the create button is pressed and again when
    // the creation starts.
    agents_ = new QCheckBox(toQString(AgentConnectionsCopy::useWithAgentsTitle), this);
    agents_->setObjectName("useWithAgents");
    agents_->setFont(Theme::font(13.5, QFont::DemiBold));
    agents->addWidget(agents_);
    agents->addWidget(wrapping(toQString(AgentConnectionsCopy::useWithAgentsDetail), 12.5, Theme::inkSoft(), this));
    column->addLayout(agents);
}

void CreateProjectSheet::addMessagesAndButtons(QVBoxLayout* column) {
    // Both message lines start empty and hidden; refresh() shows each one only while its sentence
    // is set.
    error_ = wrapping(QString(), 13, Theme::color(DovedeColor::critical), this);
    error_->setObjectName("createError");
    error_->hide();
    column->addWidget(error_);
    withoutReporting_ = wrapping(QString(), 13, Theme::color(DovedeColor::critical), this);
    withoutReporting_->setObjectName("createdWithoutReporting");
    withoutReporting_->hide();
    column->addWidget(withoutReporting_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    dismiss_ = new QPushButton(this);
    dismiss_->setObjectName("dismissCreate");
    dismiss_->setFlat(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and one that gains focus
    // would then take over as the default button from the create button.
    dismiss_->setAutoDefault(false);
    dismiss_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(Theme::inkMeta().name(QColor::HexArgb)));
    connect(dismiss_, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(dismiss_);
    buttons->addWidget(dismiss_);
    // The title is left empty here because refresh() writes it from the board mode and the working
    // state.
    create_ = new QPushButton(Symbols::icon("plus"), QString(), this);
    create_->setObjectName("createProject");
    create_->setAutoDefault(false);
    // Goes to create() and not straight to createProject(), so the question about agents cannot be
    // skipped.
    connect(create_, &QPushButton::clicked, this, &CreateProjectSheet::create);
    buttons->addWidget(create_);
    // Return creates from the name and the agents box, and after a click on a card (a click
    // leaves the keys where they were); on a button that holds the keys it presses that
    // button. With agents it only asks, and the question never answers Return.
    setDefaultButton(create_);
    column->addLayout(buttons);
}

// Under a divider, the demo project's button and what it makes.
void CreateProjectSheet::addDemoProject(QVBoxLayout* column) {
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(faded(Theme::ink(), 0.08f).name(QColor::HexArgb)));
    column->addWidget(divider);

    auto* demo = new QVBoxLayout;
    demo->setSpacing(6);
    demo_ = new QPushButton(Symbols::icon("sparkles"), "Start with demo project", this);
    demo_->setObjectName("demoProject");
    demo_->setFont(Theme::font(13.5, QFont::DemiBold));
    demo_->setAutoDefault(false);
    connect(demo_, &QPushButton::clicked, this, &CreateProjectSheet::createDemoProject);
    demo->addWidget(demo_, 0, Qt::AlignLeft);
    demo->addWidget(wrapping(QStringLiteral("Creates \u201C") + toQString(IntroductionWorkspaceFactory::repeatableDemoProjectName) +
                                 QStringLiteral("\u201D with Veze and the business-card walkthrough. Demo projects stay "
                                                "local to this device and are never shared with a team."),
                             12.5, Theme::inkSoft(), this));
    column->addLayout(demo);
}

QAbstractButton* CreateProjectSheet::boardModeCard(ProjectBoardMode mode) const {
    return mode == ProjectBoardMode::personal ? personal_ : collective_;
}

// Work in the stores or this sheet's own creation. isCreating_ covers the whole span from the
// start of the coroutine to its answer, including the time spent turning reporting on.
bool CreateProjectSheet::isWorking() const { return stores_.isWorking() || isCreating_; }

// The one test behind the button's look, the press and the actual start, so these cannot disagree.
// It is also told when a project was already created without reporting.
bool CreateProjectSheet::canCreate() const {
    return CreateProjectPresentation::canCreate(name_->text().toStdString(), isWorking(),
                                                createdWithoutReporting_.has_value());
}

// Runs on every refresh, but replaces the rows only when the list of team ids differs. Rows are
// deleted at once, so this comparison also keeps an ordinary click on a row from deleting the
// button whose signal is still being handled.
void CreateProjectSheet::rebuildOwners() {
    const auto options = CreateProjectOwnerProjection::options(stores_.teams.teamsAvailableForNewProjects());
    std::vector<std::optional<UUID>> choices;
    for (const auto& option : options) choices.push_back(option.teamID);
    // One option is no choice. "Just me" alone gives one, so the picker hides and the owner is
    // cleared; with one team beside it there are two and the picker shows.
    const bool meaningful = options.size() >= 2;
    ownerPicker_->setVisible(meaningful);
    if (!meaningful) ownerTeamID_.reset();
    if (choices != ownerChoices_) {
        // Deleting a widget also takes it out of its layout, so ownerList_ needs no separate
        // removal.
        for (auto* row : ownerRows_) delete row;
        ownerRows_.clear();
        ownerChoices_ = choices;
        if (meaningful) {
            for (const auto& option : options) {
                // A team's name is the team's own text: an `&` in it is shown, not a mnemonic.
                auto* row = new QPushButton(Symbols::icon("circle"), buttonText(option.title), ownerPicker_);
                row->setAccessibleName(toQString(option.title));
                row->setObjectName(toQString("owner." + option.id()));
                row->setCheckable(true);
                row->setAutoDefault(false);
                // The team is captured by value because the options are local to this call. The
                // refresh afterwards unchecks the row chosen before.
                connect(row, &QPushButton::clicked, this, [this, team = option.teamID] {
                    ownerTeamID_ = team;
                    refresh();
                });
                ownerList_->addWidget(row);
                ownerRows_.push_back(row);
            }
        }
    }
    // A team that is no longer available cannot stay the owner.
    if (ownerTeamID_ && std::find(choices.begin(), choices.end(), ownerTeamID_) == choices.end()) ownerTeamID_.reset();
    const bool sharedWork = stores_.isWorking();
    // Walks the rows and not the choices: when the picker is hidden there are no rows although
    // ownerChoices_ can hold one entry. Whenever rows exist, they match ownerChoices_ index by
    // index.
    for (std::size_t index = 0; index < ownerRows_.size(); ++index) {
        // Two empty optionals compare equal, so the option without a team is the selected one
        // while ownerTeamID_ is empty.
        const bool selected = ownerChoices_[index] == ownerTeamID_;
        QPushButton* row = ownerRows_[index];
        row->setChecked(selected);
        row->setIcon(Symbols::icon(selected ? "largecircle.fill.circle" : "circle"));
        row->setEnabled(!sharedWork);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 7px 10px; border: none; border-radius: 18px; %1 }")
                               .arg(colours(Theme::ink(), selected ? Theme::color(DovedeColor::accentWash)
                                                                   : faded(Theme::color(DovedeColor::quiet), 0.5f))));
    }
}

// Safe to repeat: it derives what is shown from current state and starts no work. The name,
// owners, cards and demo button lock only on work in the stores, while the agents box and the
// create button also depend on isCreating_.
void CreateProjectSheet::refresh() {
    const bool sharedWork = stores_.isWorking();
    name_->setEnabled(!sharedWork);
    rebuildOwners();
    for (auto* card : {personal_, collective_}) {
        // True when the card and the mode agree. In collective mode the collective card gives
        // false == false, so it is selected, and the personal card gives true == false, so it is
        // not.
        const bool selected = (card == personal_) == (boardMode_ == ProjectBoardMode::personal);
        // setChecked does not emit clicked, the signal the cards listen to, so this cannot call
        // refresh() again.
        card->setChecked(selected);
        card->setEnabled(!sharedWork);
        card->setAccessibleDescription(card->accessibleDescription());
        if (auto* mark = card->findChild<QLabel*>("radioMark")) {
            mark->setPixmap(Symbols::icon(selected ? "largecircle.fill.circle" : "circle").pixmap(14, 14));
            mark->setAccessibleName(selected ? "Selected" : "Not selected");
        }
        card->setStyleSheet(QStringLiteral("QPushButton { border-radius: 18px; border: 1px solid %1; background: %2; }")
                                .arg(faded(selected ? Theme::accent() : Theme::inkFaint(), selected ? 0.45f : 0.18f)
                                         .name(QColor::HexArgb),
                                     (selected ? Theme::color(DovedeColor::accentWash) : Theme::color(DovedeColor::inset))
                                         .name(QColor::HexArgb)));
    }
    agents_->setEnabled(!sharedWork && !isCreating_);
    error_->setText(createError_ ? toQString(*createError_) : QString());
    error_->setVisible(createError_.has_value());
    withoutReporting_->setText(createdWithoutReporting_ ? toQString(*createdWithoutReporting_) : QString());
    withoutReporting_->setVisible(createdWithoutReporting_.has_value());
    dismiss_->setText(toQString(CreateProjectPresentation::dismissTitle(createdWithoutReporting_.has_value())));
    // Once the project exists without reporting, creating again would make a second one, so only
    // the dismiss button remains.
    create_->setVisible(!createdWithoutReporting_.has_value());
    // Taken once, so the enabled state and the colours come from the same answer.
    const bool enabled = canCreate();
    create_->setText(toQString(CreateProjectPresentation::createTitle(boardMode_, isWorking())));
    create_->setEnabled(enabled);
    create_->setStyleSheet(QStringLiteral("QPushButton { padding: 10px 12px; border: none; border-radius: 18px; %1 }")
                               .arg(enabled ? colours(Theme::accent(), Theme::color(DovedeColor::accentWash))
                                            : colours(Theme::inkFaint(), Theme::color(DovedeColor::quiet))));
    demo_->setEnabled(!sharedWork);
    demo_->setStyleSheet(QStringLiteral("QPushButton { padding: 9px 12px; border: none; border-radius: 18px; %1 }")
                             .arg(sharedWork ? colours(Theme::inkFaint(), Theme::color(DovedeColor::quiet))
                                             : colours(Theme::accent(), Theme::color(DovedeColor::inset))));
}

// Decides from the state at the moment of the press: do nothing, ask about agents first, or create
// at once.
void CreateProjectSheet::create() {
    switch (CreateProjectPresentation::request(canCreate(), agents_->isChecked())) {
    case CreateProjectPresentation::Request::nothing: return;
    case CreateProjectPresentation::Request::confirmAgents: confirmAgents(); return;
    case CreateProjectPresentation::Request::create: createProject(); return;
    }
}

void CreateProjectSheet::confirmAgents() {
    // One question at a time: another press while it is open changes nothing.
    if (confirmation_) return;
    const std::string trimmed = DovedeText::trimmed(name_->text().toStdString());
    auto* dialog = new KitAlert(toQString(AgentConnectionsCopy::turnOnTitle(trimmed)),
                                toQString(AgentConnectionsCopy::newProjectBody), this);
    dialog->setObjectName("agentsConfirmation");
    auto* turnOn = dialog->addButton(toQString(AgentConnectionsCopy::createAndTurnOnButton),
                                     KitAlert::Role::irreversible, "createAndTurnOn");
    dialog->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancel");
    // Connected to createProject(), because create() would see the agents box still checked and
    // ask again.
    connect(turnOn, &QAbstractButton::clicked, this, &CreateProjectSheet::createProject);
    confirmation_ = dialog;
    // Clears the pointer when the dialog is destroyed; until then the check at the top holds back
    // a new question.
    connect(dialog, &QObject::destroyed, this, [this] { confirmation_ = nullptr; });
    dialog->open();
}

// Tests again because the question may have stood open while the stores began other work. The name
// is read afresh for the same reason.
void CreateProjectSheet::createProject() {
    if (!canCreate()) return;
    const std::string trimmed = DovedeText::trimmed(name_->text().toStdString());
    createError_.reset();
    // Set before the refresh, so the button locks at once, and before the task starts, so the
    // answer is what clears it, however soon it comes.
    isCreating_ = true;
    refresh();
    QPointer<CreateProjectSheet> guard(this);
    // Not bound to the sheet: closing it lets the creation and its reporting finish.
    auto lastError = stores_.lastError;
    // The name, board mode, owner and agents choice are handed over by value, so nothing done in
    // the sheet afterwards alters a creation under way. The two stores are passed by reference and
    // must outlive the task.
    stores_.tasks.start(createWithReporting(stores_.sharing, stores_.connections, trimmed, boardMode_, ownerTeamID_,
                                            agents_->isChecked()),
                        [guard, lastError, trimmed](CreationOutcome outcome) {
                            // The sentence shows here; the pane must not show it again.
                            if (outcome.createError) lastError.write(std::nullopt);
                            // The guard turns null when the sheet is destroyed, and the answer
                            // then has no sheet to update.
                            if (guard) guard->showCreationAnswer(trimmed, outcome.createError, outcome.reportingReason);
                        });
}

void CreateProjectSheet::showCreationAnswer(const std::string& name, std::optional<std::string> createError,
                                            std::optional<std::string> reportingReason) {
    // Cleared first, because every refresh() below must already see the sheet as no longer
    // creating.
    isCreating_ = false;
    // A reason means the project was created, so any earlier refusal is dropped.
    // createdWithoutReporting_ is not reset afterwards: the sheet stays in this state until it is
    // closed.
    if (reportingReason) {
        createError_.reset();
        createdWithoutReporting_ = AgentConnectionsCopy::createdElsewhereWithoutReporting(name, *reportingReason);
        refresh();
        return;
    }
    // An empty error also wipes the sentence of an earlier attempt. Success closes the sheet
    // without a redraw; a refusal keeps every choice for another try.
    createError_ = std::move(createError);
    if (!createError_) {
        accept();
        return;
    }
    refresh();
}

// Runs to its end within the press, with no coroutine or guard. It needs neither the name nor the
// owner, so it checks only for work in the stores and not canCreate().
void CreateProjectSheet::createDemoProject() {
    if (stores_.isWorking()) return;
    createError_.reset();
    if (stores_.projects.createProject(IntroductionWorkspaceFactory::repeatableDemoProjectName, true)) {
        accept();
        return;
    }
    // The sentence is taken out of the shared error and shown in this sheet's own line, so it is
    // not left there to be shown twice. If the store gave no sentence, the fixed one stands in.
    const auto sentence = stores_.lastError.read();
    stores_.lastError.write(std::nullopt);
    createError_ = sentence.value_or("The demo project could not be created.");
    refresh();
}

void CreateProjectSheet::showHelp() {
    // Built on first use and kept. A popup hides itself on a click outside, so later calls only
    // measure, place and show it again.
    if (!help_) {
        help_ = new QFrame(this, Qt::Popup);
        help_->setObjectName("boardModeHelpPopup");
        help_->setFixedWidth(360);
        // Selects by object name because QLabel is itself a QFrame: a bare QFrame rule would also
        // paint the labels inside.
        help_->setStyleSheet(QStringLiteral("QFrame#boardModeHelpPopup { background: %1; }").arg(Theme::canvas().name(QColor::HexArgb)));
        auto* column = new QVBoxLayout(help_);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(12);
        column->addWidget(KitLabels::make("Choosing a task setup", Theme::font(16, QFont::DemiBold), Theme::ink(), help_));
        column->addWidget(wrapping("Both choices create a shared team project; the difference is who can see tasks.", 13,
                                   Theme::inkSoft(), help_));
        const auto pair = [&](const QString& title, const QString& example) {
            auto* block = new QVBoxLayout;
            block->setSpacing(5);
            block->addWidget(KitLabels::make(title, Theme::font(13, QFont::DemiBold), Theme::inkSoft(), help_));
            block->addWidget(wrapping(example, 13, Theme::inkSoft(), help_));
            column->addLayout(block);
        };
        pair("Personal boards", "For example, each volunteer keeps their own jobs while sharing blockers with the group.");
        pair("Collective board", "For example, anyone can see an available job and take it when they have time.");
        column->addWidget(wrapping("You can't change this after creating the project yet. Keeping the choice fixed prevents "
                                   "private personal tasks from becoming visible by accident.",
                                   13, Theme::inkSoft(), help_));
    }
    // A popup's least height leaves out how far its wrapped texts grow: it takes what they
    // need at its one width. It hangs centred under the button, but never past the sheet's
    // leading edge, where it would leave the window.
    help_->setFixedHeight(help_->layout()->totalHeightForWidth(help_->width()));
    // With a button 24 wide, the popup of 360 starts 12 - 180 = -168 from the button's left edge.
    // A button 100 into the sheet would put it at -68, so the next line moves it to the sheet's
    // edge; one 200 in gives 32, which stays.
    QPoint at = helpButton_->mapToGlobal(QPoint(helpButton_->width() / 2 - help_->width() / 2, helpButton_->height()));
    at.setX(std::max(at.x(), mapToGlobal(QPoint(0, 0)).x()));
    help_->move(at);
    help_->show();
}

}  // namespace dovede::app
