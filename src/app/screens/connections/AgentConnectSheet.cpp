/*
 * Guides a person through connecting an agent client to a project and shows when the connection
 * arrives. flow_ holds the state: advance() asks Wait::need() for the next read and starts it on
 * run_, the answer passes through feed() into Wait::step(), and render() draws the resulting
 * phase. Turning reporting on or creating a project goes through apply() on stores_.tasks instead,
 * which may then restart() the flow. Answers to reads count only while their ticket matches. Since
 * render() discards the old controls, typed text, the copied mark, the last error and the working
 * flag live in members.
 */
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/connections/AgentConnectSheet.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "app/platform/ExternalOpener.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/connections/GuideText.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/models/connections/AgentProjectCreation.hpp"
#include "core/models/connections/AgentProjectRef.hpp"
#include "core/models/connections/AgentReportingOff.hpp"
#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

namespace {

namespace Wait = AgentConnectionWait;
namespace Sheet = AgentConnectSheetPresentation;

// A vetted address as the desktop's opener takes it, every byte as it was written.
QUrl desktopAddress(const std::string& address) {
    // Strict parsing yields an invalid QUrl for a malformed address. The default tolerant mode
    // would repair it silently, for example by turning a stray percent sign into %25, and so open
    // something other than what was written.
    return QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
}
namespace Setup = AgentConnectionSetupPresentation;

// Project names and error sentences pass through here, so the format is pinned to plain text: a
// name containing tags shows them as typed, where Qt's automatic detection could render them.
QLabel* plainLabel(const QString& text, double points, const QColor& colour, QWidget* parent,
                   QFont::Weight weight = QFont::Normal) {
    auto* label = KitLabels::make(text, Theme::font(points, weight), colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A step text or footnote: emphasis and code spans drawn, nothing clickable.
QLabel* guideLabel(const std::string& markdown, double points, const QColor& colour, QWidget* parent) {
    // A label of its own: the kit's labels keep outside text plain, and this text was
    // escaped by GuideText before its few tags were added.
    auto* label = new QLabel(parent);
    label->setFont(Theme::font(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setTextFormat(Qt::RichText);
    label->setText(GuideText::richText(markdown));
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    return label;
}

// A range of 0 to 0 puts the bar in Qt's busy mode, with no percentage. As its text is hidden, the
// accessible name is all that says what is going on.
QProgressBar* smallProgress(const char* name, const QString& spoken, QWidget* parent) {
    auto* busy = new QProgressBar(parent);
    busy->setObjectName(name);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(28, 8);
    busy->setAccessibleName(spoken);
    return busy;
}

// The step number on its faint round badge.
class StepBadge : public QLabel {
public:
    StepBadge(int number, QWidget* parent) : QLabel(QString::number(number), parent) {
        setObjectName("stepNumber");
        setAlignment(Qt::AlignCenter);
        setFixedSize(20, 20);
        setFont(Theme::font(12, QFont::Medium));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Theme::inkSoft());
        setPalette(palette);
        setAccessibleName(QStringLiteral("Step %1").arg(number));
    }

protected:
    // The disc has to be painted before the base class draws the number, or it would cover it. The
    // painter is ended first because QLabel opens its own on the same widget, and only one may be
    // active at a time.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(DovedeColor::inkSoft, 0.12));
        painter.drawEllipse(rect());
        painter.end();
        QLabel::paintEvent(event);
    }
};

// The hand-off and prompt blocks sit on the kit's inset wash.
QWidget* insetBlock(const char* name, QWidget* parent) {
    // The name serves as object name and as the selector in the style sheet. Renaming the block
    // later would lose its wash and border, and a selector without the name would give child
    // widgets a border too.
    auto* block = new QWidget(parent);
    block->setObjectName(name);
    block->setAttribute(Qt::WA_StyledBackground, true);
    block->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                             .arg(QString::fromLatin1(name), Theme::inset().name(QColor::HexArgb),
                                  Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    return block;
}

QFrame* hairline(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // HexArgb keeps the alpha in the colour string. The default form of name() drops it, and this
    // 8 percent line would come out solid.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    return line;
}

// A free coroutine with the project taken by value, so its frame owns a copy. The lambda that
// starts it is gone once apply() returns, while the coroutine is still waiting on the store. The
// false in the result says that no project was made.
Task<std::pair<AgentSheetOutcome, bool>> turnOnWork(ConnectionsStore& connections, AgentProjectRef project) {
    auto error = co_await connections.enableAgentReporting(project);
    co_return std::pair{AgentSheetOutcome::turnOn(std::move(error)), false};
}

// The name is taken by value because it is needed again after the await, to word the outcome. The
// second value tells Wait::restart() whether a project now exists, which is kept apart from
// whether the whole action succeeded.
Task<std::pair<AgentSheetOutcome, bool>> createWork(ConnectionsStore& connections, std::string name) {
    const auto creation = co_await connections.createProjectForAgents(name, ProjectBoardMode::personal, std::nullopt);
    co_return std::pair{creation.connectSheetOutcome(name), creation.madeProject()};
}

// Counts from zero, unlike the badge: the step shown as 1 has the button copyStep0.
QString stepName(int index) { return QStringLiteral("copyStep%1").arg(index); }

}  // namespace

// Builds the fixed frame of title, content slot and dismiss button, then lets render() fill it.
// All three must exist before the first render(), which writes to the title and the button and
// swaps the content out.
AgentConnectSheet::AgentConnectSheet(const AgentConnectSheetStores& stores, AgentConnectionClientKind kind, std::optional<UUID> projectID,
                                     QWidget* parent)
    : KitSheet(parent),
      stores_(stores),
      kind_(kind),
      flow_(Wait::State::start(projectID)),
      run_(std::make_unique<TaskScope>()) {
    setObjectName("agentConnectSheet");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    palette.setColor(QPalette::WindowText, Theme::ink());
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);
    // No fixed size from the layout: the kit sheet would keep the loading phase's height
    // for good, and the steps that come after it would be squeezed into it.
    title_ = plainLabel(QString(), 18, Theme::ink(), this, QFont::DemiBold);
    title_->setObjectName("connectTitle");
    title_->setFixedWidth(520);
    layout->addWidget(title_);

    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    content_->setFixedWidth(520);
    layout->addWidget(content_);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    dismiss_ = new QPushButton(this);
    dismiss_->setObjectName("dismissConnect");
    InspectorButtons::dressPlain(dismiss_);
    connect(dismiss_, &QPushButton::clicked, this, &AgentConnectSheet::reject);
    setCancelButton(dismiss_);
    bottom->addWidget(dismiss_);
    layout->addLayout(bottom);

    // The starting phase is drawn before anything is read. advance() can feed an event at once,
    // when the project has no binding, and that draws again over a complete sheet.
    render();
    advance();
}

// Defined here, where TaskScope is a complete type, as deleting run_ requires.
AgentConnectSheet::~AgentConnectSheet() = default;

KitAlert* AgentConnectSheet::question() const { return question_.data(); }

// Looks the binding up again on each call and returns a copy, so a renamed or removed project
// shows up at the next render or action. The result is empty both when the flow has no project yet
// and when its project is no longer among the bindings; callers treat the two alike.
std::optional<SharedWorkspaceProjectBinding> AgentConnectSheet::project() const {
    const auto& id = flow_.ticket.projectID;
    if (!id) return std::nullopt;
    for (auto& binding : stores_.bindings()) {
        if (binding.serverProjectID == *id) return binding;
    }
    return std::nullopt;
}

void AgentConnectSheet::reject() {
    // Closing cancels the watch and every read of the run; their answers are dropped.
    run_->cancelAll();
    KitSheet::reject();
}

// Puts an event through the state machine. An event that changes nothing stops here, because a
// needless render() would replace the controls and lose focus and text selection.
void AgentConnectSheet::feed(const Wait::Event& event) {
    auto next = Wait::step(flow_, event);
    if (next == flow_) return;
    flow_ = std::move(next);
    render();
}

// Starts the single read the state asks for next. The setup and known-connections answers feed the
// flow and call advance() again, so the reads follow one another until the state needs nothing or
// the wait has begun.
void AgentConnectSheet::advance() {
    const auto need = Wait::need(flow_);
    if (need.kind == Wait::Need::Kind::nothing) return;
    // A copy, since flow_ may have moved on by the time an answer comes. The callbacks compare
    // this copy with the ticket then in flow_.
    const Wait::Ticket ticket = flow_.ticket;
    const auto binding = project();
    // Each of the reads below is tied to a project that can still be found. Without a binding the
    // flow is told so, and no read starts.
    if (!binding) {
        feed(Wait::Events::ProjectUnavailable{ticket});
        return;
    }
    QPointer<AgentConnectSheet> guard(this);
    // Each answer is taken only while its run is the current one; a cancelled run's
    // completions never come.
    auto current = [guard, ticket] { return guard && guard->flow_.ticket == ticket; };
    ConnectionsStore& connections = stores_.connections;
    switch (need.kind) {
        case Wait::Need::Kind::setup:
            run_->start(connections.loadAgentConnectionSetup(*binding),
                        [guard, ticket, current](ConnectionsStore::SetupResult answer) {
                            if (!current()) return;
                            if (answer) {
                                guard->feed(Wait::Events::SetupLoaded{std::move(*answer), ticket});
                            } else {
                                guard->feed(Wait::Events::SetupFailed{std::move(answer.error()), ticket});
                            }
                            // Called after success and failure alike: the new state decides. If it
                            // needs nothing more, advance() returns at once.
                            guard->advance();
                        });
            return;
        case Wait::Need::Kind::knownConnections:
            // The callback receives no result, so the store is read for it. The load state travels
            // with the IDs, which lets the flow tell a list that is empty from one that could not
            // be loaded.
            run_->start(connections.refreshAgentConnections(), [guard, ticket, current] {
                if (!current()) return;
                std::unordered_set<UUID> ids;
                for (const auto& connection : guard->stores_.connections.agentConnections()) ids.insert(connection.id);
                guard->feed(Wait::Events::ConnectionsRead{guard->stores_.connections.agentConnectionsLoadState(),
                                                          std::move(ids), ticket});
                guard->advance();
            });
            return;
        case Wait::Need::Kind::wait:
            // The wait is narrowed to this client kind and this project, and need.excluding
            // carries the IDs that must not count as new. The two watch constants set how long and
            // how often it looks.
            run_->start(connections.awaitNewAgentConnection(kind_, binding->serverProjectID, need.excluding,
                                                            watchSeconds, watchInterval),
                        [guard, ticket, current](AgentConnectionWaitOutcome outcome) {
                            if (!current()) return;
                            // A run never waits twice: a new wait is a new run.
                            guard->feed(Wait::Events::WaitEnded{std::move(outcome), false, ticket});
                        });
            return;
        // Already handled by the early return above; listed so that the switch names each kind.
        case Wait::Need::Kind::nothing: return;
    }
}

// Begins the flow again after an action. Replacing run_ drops the reads of the old run before the
// state changes. It renders unconditionally, where feed() would skip an equal state, because
// apply() has just changed isWorking_ and actionError_ and the sheet must show that. The copied
// mark goes too, as the new content may hold different values.
void AgentConnectSheet::restart(const Wait::Event& event) {
    run_ = std::make_unique<TaskScope>();
    flow_ = Wait::step(flow_, event);
    copied_.reset();
    render();
    advance();
}

// Looks again after a wait has ended. The scope is replaced as in restart(), so nothing from the
// previous run can answer, but copied_ is left alone and the button last used still reads
// "Copied".
void AgentConnectSheet::checkStatus() {
    run_ = std::make_unique<TaskScope>();
    feed(Wait::Events::CheckStatus{});
    advance();
}

// Runs one action that changes something on the store. It takes a function that makes the task, so
// the work begins only after the sheet has been redrawn with its buttons disabled; that redraw is
// what keeps a second click from starting a second action.
void AgentConnectSheet::apply(std::function<Task<std::pair<AgentSheetOutcome, bool>>()> work) {
    actionError_.reset();
    isWorking_ = true;
    render();
    QPointer<AgentConnectSheet> guard(this);
    // Kept as a pointer of its own, so the callback does not have to reach the store through the
    // sheet.
    ConnectionsStore* connections = &stores_.connections;
    // The action runs to its end even when the sheet has closed; then nothing shows it.
    stores_.tasks.start(work(), [guard, connections](std::pair<AgentSheetOutcome, bool> result) {
        if (!guard) return;
        auto& [outcome, madeProject] = result;
        guard->isWorking_ = false;
        guard->actionError_ = outcome.message;
        // The typed name is dropped only when the outcome calls for a reload. After a failure
        // without one it stays in the field for another try.
        if (outcome.reload) guard->newProjectName_.clear();
        // Asked only now, since the action may have changed which project is the target.
        // Wait::restart() weighs it together with the outcome and the present flow, and returns no
        // event when the flow should stay as it is.
        const auto target = connections->agentConnectionTargetProject();
        const auto event = Wait::restart(outcome, madeProject,
                                         target ? std::optional(target->serverProjectID) : std::nullopt, guard->flow_);
        if (event) {
            guard->restart(*event);
        } else {
            // Without a new run the flow is unchanged, but the buttons have to be enabled again
            // and the message shown, so the sheet is drawn directly.
            guard->render();
        }
    });
}

// The binding read here only words the title, with "this project" when there is none. Which
// project is acted on is settled at the confirming click.
void AgentConnectSheet::askToTurnOn() {
    // Refuses while a question is up or an action is running, so alerts cannot pile up and two
    // actions cannot overlap.
    if (question_ || isWorking_) return;
    const auto binding = project();
    auto* alert = new KitAlert(toQString(AgentConnectionsCopy::turnOnTitle(binding ? binding->projectName : "this project")),
                               toQString(AgentConnectionsCopy::turnOnBody), this);
    alert->setObjectName("turnOnQuestion");
    QPushButton* confirm =
        alert->addButton(toQString(AgentConnectionsCopy::turnOnButton), KitAlert::Role::irreversible, "confirmTurnOn");
    alert->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancel");
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        // The project as it is bound when the person confirms.
        const auto binding = project();
        if (!binding) return;
        ConnectionsStore& connections = stores_.connections;
        // The reference is fixed at this point. Once started, the action keeps to the confirmed
        // project even if the bindings change meanwhile.
        const auto ref = AgentProjectRef::of(*binding);
        apply([&connections, ref] { return turnOnWork(connections, ref); });
    });
    question_ = alert;
    alert->open();
}

void AgentConnectSheet::askToCreateProject() {
    const std::string name = Sheet::newProjectName(newProjectName_.toStdString());
    // The same check that enables the button is needed here as well: Return in the name field
    // calls this method directly and takes no notice of a disabled button.
    if (question_ || !Sheet::canCreateProject(name, isWorking_)) return;
    auto* alert = new KitAlert(toQString(AgentConnectionsCopy::turnOnTitle(name)),
                               toQString(AgentConnectionsCopy::newProjectBody), this);
    alert->setObjectName("newProjectQuestion");
    QPushButton* confirm = alert->addButton(toQString(AgentConnectionsCopy::createAndTurnOnButton),
                                            KitAlert::Role::irreversible, "confirmNewProject");
    alert->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancel");
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        // The name as it reads when the person confirms.
        const std::string confirmed = Sheet::newProjectName(newProjectName_.toStdString());
        // The field's text is read a second time, so it is tested a second time; an empty name
        // starts nothing.
        if (confirmed.empty()) return;
        ConnectionsStore& connections = stores_.connections;
        apply([&connections, confirmed] { return createWork(connections, confirmed); });
    });
    question_ = alert;
    alert->open();
}

// Puts plain text on the clipboard, which takes ownership of the QMimeData. copied_ remembers a
// single identity, so the render() that follows marks this button as "Copied" and returns the one
// marked before to "Copy".
void AgentConnectSheet::copy(const std::string& text, Copied identity) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(toQString(text));
    clipboard->setMimeData(data);
    copied_ = identity;
    render();
}

// An App route needs something pasted by hand, so that value is on the clipboard before the app's
// page opens. Any other route just opens its web address.
void AgentConnectSheet::add(const AgentConnectorRoute& route) {
    if (const auto* app = std::get_if<AgentConnectorRoute::App>(&route.value)) {
        // Shares its identity with the URL row, whose button then reads "Copied" too. copy() also
        // renders, which retires the button whose click handler owns this route; the handler stays
        // alive until control returns to the event loop, so app can still be read below.
        copy(app->paste, Copied{Copied::Kind::url, 0});
        // The desktop app's own page first; the browser once the desktop says it did not open.
        stores_.opener->open(desktopAddress(app->page), this, [this, web = app->web](const ExternalOpener::Answer& answer) {
            if (answer.failed()) stores_.opener->open(desktopAddress(web), this, [](const ExternalOpener::Answer&) {});
        });
        return;
    }
    stores_.opener->open(desktopAddress(route.web()), this, [](const ExternalOpener::Answer&) {});
}

// The spoken name differs by kind. A field says what it copies, so the URL row reads "Copy url"
// and then "Copied url". A step's label is already a full phrase: it is spoken as it stands, and
// becomes plain "Copied" afterwards.
QPushButton* AgentConnectSheet::copyButton(const QString& name, Copied identity, const std::string& text,
                                           const QString& label) {
    // While copied_ is empty it equals no identity, so each button reads "Copy".
    const bool isCopied = copied_ == identity;
    auto* button = new QPushButton(isCopied ? QStringLiteral("Copied") : QStringLiteral("Copy"), content_);
    button->setObjectName(name);
    button->setAccessibleName(isCopied ? (identity.kind == Copied::Kind::step ? QStringLiteral("Copied")
                                                                              : QStringLiteral("Copied ") + label)
                                       : (identity.kind == Copied::Kind::step ? label : QStringLiteral("Copy ") + label));
    InspectorButtons::dressPlain(button);
    // Text and identity are captured by value: the caller's strings often belong to a guide that
    // is gone when the click comes.
    connect(button, &QPushButton::clicked, this, [this, text, identity] { copy(text, identity); });
    return button;
}

// Redraws the whole sheet from the members. No widget inside content_ survives this, so whatever
// must outlast a phase or a click has to be stored in the class and put back here or in the
// methods it calls.
void AgentConnectSheet::render() {
    const auto binding = project();
    title_->setText(toQString(Sheet::title(kind_, binding ? std::optional(binding->projectName) : std::nullopt)));
    setWindowTitle(title_->text());
    dismiss_->setText(toQString(Sheet::dismissTitle(flow_.isConnected())));

    // The phase's controls are built afresh; the old ones may be mid-click, so they go
    // once control is back in the event loop.
    auto* old = content_;
    // Both content members have to point at the new widget before the phase is visited, because
    // the render methods below parent and lay out their controls through them.
    content_ = new QWidget(this);
    content_->setObjectName("connectContent");
    content_->setFixedWidth(520);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(14);
    // One handler for each phase, with no catch-all: a phase added to the variant will not compile
    // until it is drawn here.
    std::visit(Overloaded{
                   [&](const Wait::Loading&) {
                       contentLayout_->addWidget(smallProgress("connectLoading", QStringLiteral("Loading"), content_));
                   },
                   [&](const Wait::Failed& failed) {
                       auto* label = plainLabel(toQString(failed.sentence), 13, Theme::inkSoft(), content_);
                       label->setObjectName("connectProblem");
                       contentLayout_->addWidget(label);
                   },
                   [&](const Wait::ReportingOff& off) { renderReportingOff(off.reason); },
                   [&](const Wait::Guidance& guidance) { renderGuidance(guidance.setup, guidance.wait); },
               },
               flow_.phase);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) outer->replaceWidget(old, content_);
    // Hidden and detached at once, though deletion comes later. Otherwise the old controls could
    // still be seen under the new ones, and a search by object name could find two of each.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    // Qt does not show a child that is created once its parent is already visible, so it has to be
    // shown explicitly.
    content_->show();
}

// Explains why reporting is off and offers at most one remedy: turning it on wins over creating a
// project, and some reasons may get the message alone.
void AgentConnectSheet::renderReportingOff(AgentReportingOff reason) {
    auto* message = plainLabel(toQString(AgentReportingOffText::message(reason)), 13, Theme::inkSoft(), content_);
    message->setObjectName("reportingOffMessage");
    contentLayout_->addWidget(message);
    if (AgentReportingOffText::offersTurnOn(reason)) {
        auto* row = new QHBoxLayout();
        auto* turnOn = new QPushButton(toQString(Sheet::turnOnTitle), content_);
        turnOn->setObjectName("turnOnReporting");
        InspectorButtons::dressProminent(turnOn);
        turnOn->setEnabled(!isWorking_);
        connect(turnOn, &QPushButton::clicked, this, &AgentConnectSheet::askToTurnOn);
        row->addWidget(turnOn);
        row->addStretch(1);
        contentLayout_->addLayout(row);
    } else if (AgentReportingOffText::offersNewProject(reason)) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        auto* field = new DovedeField(36, content_);
        // Restores what was typed before an earlier render(). This comes before textChanged is
        // connected, so filling the field does not count as typing.
        field->setText(newProjectName_);
        field->setObjectName("newProjectName");
        field->setPlaceholderText(toQString(Sheet::newProjectPlaceholder));
        field->setAccessibleName(toQString(Sheet::newProjectPlaceholder));
        field->setEnabled(!isWorking_);
        auto* create = new QPushButton(toQString(Sheet::createProjectTitle), content_);
        create->setObjectName("createProject");
        InspectorButtons::dressProminent(create);
        create->setEnabled(Sheet::canCreateProject(newProjectName_.toStdString(), isWorking_));
        // Typing updates the member and the button directly. A render() here would replace the
        // field under the cursor at each keystroke. The captured button has the same parent as the
        // field, so the two go together.
        connect(field, &QLineEdit::textChanged, this, [this, create](const QString& text) {
            newProjectName_ = text;
            create->setEnabled(Sheet::canCreateProject(text.toStdString(), isWorking_));
        });
        connect(field, &QLineEdit::returnPressed, this, &AgentConnectSheet::askToCreateProject);
        connect(create, &QPushButton::clicked, this, &AgentConnectSheet::askToCreateProject);
        row->addWidget(field, 1);
        row->addWidget(create);
        contentLayout_->addLayout(row);
    }
    if (isWorking_) {
        contentLayout_->addWidget(smallProgress("connectWorking", toQString(Sheet::turnOnTitle), content_));
    }
    // Stays through further renders of this phase until the next apply() clears it or brings
    // another message.
    if (actionError_) {
        auto* error = plainLabel(toQString(*actionError_), 12.5, Theme::foreground(SignalTone::critical), content_);
        error->setObjectName("connectActionError");
        contentLayout_->addWidget(error);
    }
}

// Draws the instructions and, below them, the state of the wait. The guide is local to this call,
// so handlers that need its values later copy them.
void AgentConnectSheet::renderGuidance(const AgentConnectionSetup& setup, const Wait::Wait& wait) {
    const auto guide = Setup::guide(setup, kind_, Setup::installedAppPage(kind_));
    const QString appTitle = toQString(AgentConnectionsPresentation::title(kind_));

    if (guide.handoff == AgentConnectHandoff::form) {
        auto* block = insetBlock("connectHandoff", content_);
        auto* rows = new QVBoxLayout(block);
        rows->setContentsMargins(14, 0, 14, 0);
        rows->setSpacing(0);
        // Builds one row of the form block. The monospaced flag stands for the URL and changes
        // more than the font: the value wraps in full, and the title is aligned to its first line.
        // It captures by reference and must not outlive this method.
        const auto copyRow = [&](const QString& title, const std::string& value, Copied identity, bool monospaced,
                                 const char* name) {
            auto* row = new QHBoxLayout();
            row->setContentsMargins(0, 6, 0, 6);
            row->setSpacing(10);
            auto* label = plainLabel(title, 12.5, Theme::inkSoft(), block);
            label->setWordWrap(false);
            label->setFixedWidth(40);
            QFont valueFont = Theme::font(monospaced ? 12 : 13);
            if (monospaced) {
                valueFont.setStyleHint(QFont::Monospace);
                valueFont.setFamily(QStringLiteral("monospace"));
            }
            // The URL is shown whole and wrapped: a selection of an elided address would
            // copy the ellipsis.
            QWidget* shown = nullptr;
            if (monospaced) {
                shown = new SelectableAddressText(toQString(value), valueFont, Theme::ink(), block);
            } else {
                auto* elided = KitLabels::make(QString(), valueFont, Theme::ink(), block);
                elided->setTextFormat(Qt::PlainText);
                elided->setTextInteractionFlags(Qt::TextSelectableByMouse);
                // A long name is cut in the middle to 360 pixels. Of the 520 wide content, margins
                // take 28, the title 40 and the two gaps 20, which leaves 432 and so about 72 for
                // the button. The tooltip and the button both keep the full value.
                elided->setText(QFontMetrics(valueFont).elidedText(toQString(value), Qt::ElideMiddle, 360));
                PlainToolTip::set(elided, toQString(value));
                shown = elided;
            }
            shown->setObjectName(QStringLiteral("%1Value").arg(QString::fromLatin1(name)));
            shown->setMinimumWidth(80);
            // Beside an address wrapped over two lines, the title stands by its first.
            row->addWidget(label, 0, monospaced ? Qt::AlignTop : Qt::Alignment());
            row->addWidget(shown, 1);
            row->addWidget(copyButton(QString::fromLatin1(name), identity, value, title.toLower()));
            rows->addLayout(row);
        };
        copyRow(QStringLiteral("Name"), Setup::connectorName(setup), Copied{Copied::Kind::name, 0}, false, "copyName");
        rows->addWidget(hairline(block));
        copyRow(QStringLiteral("URL"), setup.mcpURL, Copied{Copied::Kind::url, 0}, true, "copyURL");
        contentLayout_->addWidget(block);
    }

    auto* steps = new QVBoxLayout();
    steps->setSpacing(12);
    for (std::size_t index = 0; index < guide.steps.size(); ++index) {
        const auto& step = guide.steps[index];
        const int number = static_cast<int>(index) + 1;
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(new StepBadge(number, content_), 0, Qt::AlignTop);
        auto* column = new QVBoxLayout();
        column->setSpacing(6);
        // What accompanies a step decides its layout: a route puts buttons above the text, a value
        // to copy puts a block below it, and otherwise the text stands alone.
        if (const auto* route = std::get_if<AgentConnectorRoute>(&step.accessory)) {
            auto* buttons = new QHBoxLayout();
            buttons->setSpacing(12);
            auto* primary = new QPushButton(QStringLiteral("Add to ") + appTitle + QStringLiteral("\u2026"), content_);
            primary->setObjectName("addToApp");
            InspectorButtons::dressProminent(primary);
            // Copied because the guide is destroyed when this method returns, long before a click.
            const AgentConnectorRoute chosen = *route;
            connect(primary, &QPushButton::clicked, this, [this, chosen] { add(chosen); });
            buttons->addWidget(primary);
            // Only an App route gets the second button. For other routes the main button already
            // opens the web address.
            if (const auto* app = std::get_if<AgentConnectorRoute::App>(&route->value)) {
                auto* web = new QPushButton(toQString(Sheet::webFallbackTitle(app->web)), content_);
                web->setObjectName("useTheWeb");
                web->setFlat(true);
                web->setFont(Theme::font(12.5, QFont::Medium));
                web->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                       .arg(Theme::accent().name()));
                const std::string address = app->web;
                connect(web, &QPushButton::clicked, this,
                        [this, address] { stores_.opener->open(desktopAddress(address), this, [](const ExternalOpener::Answer&) {}); });
                buttons->addWidget(web);
            }
            buttons->addStretch(1);
            column->addLayout(buttons);
        }
        auto* text = guideLabel(step.text, 13, step.isAdd() ? Theme::inkSoft() : Theme::ink(), content_);
        text->setObjectName("stepText");
        column->addWidget(text);
        if (const auto* copyLine = std::get_if<AgentConnectStep::Copy>(&step.accessory)) {
            auto* block = insetBlock("stepCopyLine", content_);
            auto* line = new QHBoxLayout(block);
            line->setContentsMargins(12, 8, 8, 8);
            line->setSpacing(8);
            QFont mono = Theme::font(12);
            mono.setStyleHint(QFont::Monospace);
            mono.setFamily(QStringLiteral("monospace"));
            auto* value = new SelectableAddressText(toQString(copyLine->value), mono, Theme::ink(), block);
            value->setObjectName(stepName(static_cast<int>(index)) + QStringLiteral("Value"));
            line->addWidget(value, 1, Qt::AlignTop);
            // The name and the identity use the same zero-based index, so under badge 3 the button
            // is copyStep2 with identity 2. They must stay in step, or the wrong button would read
            // "Copied".
            auto* button = copyButton(stepName(static_cast<int>(index)), Copied{Copied::Kind::step, static_cast<int>(index)},
                                      copyLine->value, toQString(copyLine->label));
            button->setParent(block);
            line->addWidget(button, 0, Qt::AlignTop);
            column->addWidget(block);
        }
        row->addLayout(column, 1);
        steps->addLayout(row);
    }
    contentLayout_->addLayout(steps);

    if (guide.footnote) {
        auto* footnote = guideLabel(*guide.footnote, 12, Theme::inkSoft(), content_);
        footnote->setObjectName("guideFootnote");
        contentLayout_->addWidget(footnote);
    }

    if (guide.offersSetupPrompt()) {
        auto* block = insetBlock("setupPromptBlock", content_);
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(10);
        // A single arg() call fills both places, since it replaces each occurrence of the same
        // marker.
        row->addWidget(plainLabel(QStringLiteral("Or let %1 do it: paste the setup prompt into %1.").arg(appTitle), 12.5,
                                  Theme::inkSoft(), block),
                       1);
        const bool isCopied = copied_ == Copied{Copied::Kind::prompt, 0};
        auto* button = new QPushButton(isCopied ? QStringLiteral("Copied") : QStringLiteral("Copy setup prompt"), block);
        button->setObjectName("copySetupPrompt");
        InspectorButtons::dressPlain(button);
        // Built now and captured by value, so a click copies the prompt belonging to the setup on
        // screen.
        const std::string prompt = Setup::setupPrompt(setup, kind_);
        connect(button, &QPushButton::clicked, this, [this, prompt] { copy(prompt, Copied{Copied::Kind::prompt, 0}); });
        row->addWidget(button);
        contentLayout_->addWidget(block);
    }

    auto* waitRow = new QHBoxLayout();
    waitRow->setSpacing(8);
    auto* line = plainLabel(toQString(Wait::line(wait, kind_)), 13, Theme::ink(), content_);
    line->setObjectName("waitLine");
    // Each kind arranges the same line differently: a busy bar while waiting, a tinted mark and
    // text once connected, and a button when the time ran out.
    switch (wait.kind) {
        case Wait::Wait::Kind::waiting:
            waitRow->addWidget(smallProgress("waitProgress", line->text(), content_), 0, Qt::AlignVCenter);
            waitRow->addWidget(line, 1);
            break;
        case Wait::Wait::Kind::connected: {
            auto* check = new QLabel(content_);
            check->setObjectName("connectedMark");
            // Drawn at the screen's pixel ratio, so the mark stays sharp on dense displays.
            check->setPixmap(Symbols::tinted("checkmark.circle.fill", 16, Theme::foreground(SignalTone::positive), devicePixelRatioF()));
            check->setAccessibleName(QString());
            QPalette palette = line->palette();
            palette.setColor(QPalette::WindowText, Theme::foreground(SignalTone::positive));
            line->setPalette(palette);
            waitRow->addWidget(check, 0, Qt::AlignVCenter);
            waitRow->addWidget(line, 1);
            break;
        }
        case Wait::Wait::Kind::timedOut: {
            waitRow->setSpacing(10);
            waitRow->addWidget(line, 1);
            auto* again = new QPushButton(toQString(Wait::checkStatusTitle), content_);
            again->setObjectName("checkStatus");
            InspectorButtons::dressPlain(again);
            // Leads back into the flow: checkStatus() replaces the run, and the redraw that
            // follows a changed state removes this button.
            connect(again, &QPushButton::clicked, this, &AgentConnectSheet::checkStatus);
            waitRow->addWidget(again, 0, Qt::AlignVCenter);
            break;
        }
    }
    contentLayout_->addLayout(waitRow);
}

}  // namespace dovede::app
