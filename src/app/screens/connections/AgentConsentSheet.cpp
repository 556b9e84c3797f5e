/*
 * Runs an access request from reading it to handing the answer back to the browser. The
 * constructor builds the fixed widgets and starts the read; its answer either builds the review
 * rows or leaves a problem with a retry. A press on Approve or Decline sends one decision, and the
 * saved answer yields the return address, which is shown and passed to the desktop. The phase, the
 * loaded request and the saved callback are the shared state: handlers change them, then one
 * refresh derives what is visible and enabled. Each asynchronous answer checks that the sheet
 * still exists before touching it.
 */
#include "app/screens/connections/AgentConsentSheet.hpp"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/DovedeField.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/text/MiddleElidedLabel.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "app/platform/ExternalOpener.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/projections/connections/AgentConsentReview.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::app {

namespace {

// The order here is the order of the menu rows. A kind left out of this array could still arrive
// as the request's hint and be shown as the title, but no row would carry its tick.
constexpr AgentConnectionClientKind allKinds[] = {AgentConnectionClientKind::claude, AgentConnectionClientKind::chatgpt,
                                                  AgentConnectionClientKind::codex, AgentConnectionClientKind::other};

// Labels here can carry text that came with the request, such as a project name or a return host.
// Plain text format keeps QLabel from detecting markup in it and rendering it, so the characters
// appear as they are.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    // A long host or project name without spaces wraps inside the sheet instead of being cut.
    auto* label = KitLabels::make(breakableLongWords(text), font, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void makeSelectable(QLabel* label) { label->setTextInteractionFlags(Qt::TextSelectableByMouse); }

// The name the requesting app gives itself, on one line: a long one keeps its start and
// its end in view and is whole in the tooltip; its direction controls are shown, not obeyed.
QLabel* clientNameLabel(const std::string& name, QWidget* parent) {
    // The Ignored horizontal policy stops the name's own length from counting as a wanted width.
    // Without it a long name could ask for more room than the sheet has instead of being shortened
    // in the middle.
    auto* label = new MiddleElidedLabel(parent);
    label->setObjectName("consentClientName");
    label->setFont(Theme::font(15, QFont::DemiBold));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::ink());
    label->setPalette(colours);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFullText(toQString(IsolatedText::withVisibleControls(name)));
    return label;
}

}  // namespace

// Widgets that refresh reads without a null check must all exist before load runs, since load sets
// a phase and that refreshes at once. New widgets used by refresh belong above that last call. The
// width is fixed, so with 24 on each side the rows get 560 - 24 - 24 = 512.
AgentConsentSheet::AgentConsentSheet(const AgentConsentSheetStores& stores, UUID authorizationID, UUID accountID, std::string email,
                                     QWidget* parent)
    : KitSheet(parent), stores_(stores), authorizationID_(authorizationID), accountID_(accountID) {
    setObjectName("agentConsentSheet");
    setWindowTitle(toQString(AgentConsentCopy::title));
    setFixedWidth(560);
    setOpeningSize(QSize(560, 620));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    auto* title = plainLabel(toQString(AgentConsentCopy::title), Theme::font(17, QFont::Bold), Theme::ink(), this);
    layout->addWidget(title);
    auto* signedIn = plainLabel(toQString(AgentConsentCopy::signedInAs(email)), Theme::font(12), Theme::inkSoft(), this);
    signedIn->setObjectName("consentSignedInAs");
    makeSelectable(signedIn);
    layout->addWidget(signedIn);

    // The request itself scrolls, so the buttons stay in view on a short window.
    reviewBox_ = new QWidget;
    reviewBox_->setObjectName("consentReview");
    review_ = new QVBoxLayout(reviewBox_);
    review_->setContentsMargins(0, 0, 0, 0);
    review_->setSpacing(14);
    // While the request loads: an indeterminate progress bar that moves on its own, and
    // its caption.
    loadingRow_ = new QWidget(reviewBox_);
    loadingRow_->setObjectName("consentLoadingRow");
    auto* loadingLine = new QHBoxLayout(loadingRow_);
    loadingLine->setContentsMargins(0, 0, 0, 0);
    loadingLine->setSpacing(10);
    loadingBar_ = new QProgressBar(loadingRow_);
    loadingBar_->setObjectName("consentLoadingIndicator");
    loadingBar_->setRange(0, 0);
    loadingBar_->setTextVisible(false);
    loadingBar_->setFixedSize(28, 8);
    loadingBar_->setAccessibleName(toQString(AgentConsentCopy::loading));
    loadingLine->addWidget(loadingBar_, 0, Qt::AlignVCenter);
    loading_ = plainLabel(toQString(AgentConsentCopy::loading), Theme::font(13), Theme::inkSoft(), loadingRow_);
    loading_->setObjectName("consentLoading");
    loadingLine->addWidget(loading_, 1);
    review_->addWidget(loadingRow_);
    review_->addStretch(1);
    auto* scroll = QuietScrollArea::make(reviewBox_, this);
    scroll->setObjectName("consentScroll");
    layout->addWidget(scroll, 1);

    message_ = plainLabel(QString(), Theme::font(13), Theme::color(DovedeColor::critical), this);
    message_->setObjectName("consentMessage");
    makeSelectable(message_);
    layout->addWidget(message_);

    outcome_ = plainLabel(QString(), Theme::font(13), Theme::ink(), this);
    outcome_->setObjectName("consentOutcome");
    layout->addWidget(outcome_);

    // Where the browser goes back, for the person to copy once the decision is saved.
    returnBlock_ = new QWidget(this);
    returnBlock_->setObjectName("consentReturnBlock");
    auto* returnRow = new QHBoxLayout(returnBlock_);
    returnRow->setContentsMargins(0, 0, 0, 0);
    returnRow->setSpacing(8);
    // The button takes the text from the address widget itself, so what is copied is what is
    // shown. That widget is null until openReturn first gets a usable address, hence the check in
    // the handler.
    copyReturn_ = new QPushButton(QStringLiteral("Copy"), returnBlock_);
    copyReturn_->setObjectName("copyReturnAddress");
    copyReturn_->setAccessibleName(QStringLiteral("Copy return address"));
    InspectorButtons::dressPlain(copyReturn_);
    connect(copyReturn_, &QPushButton::clicked, this, [this] {
        if (!returnAddress_) return;
        QGuiApplication::clipboard()->setText(returnAddress_->address());
        copyReturn_->setText(QStringLiteral("Copied"));
    });
    returnRow->addWidget(copyReturn_, 0, Qt::AlignTop);
    layout->addWidget(returnBlock_);

    auto* returnRowOuter = new QHBoxLayout;
    return_ = new QPushButton(toQString(AgentConsentCopy::returnButton), this);
    returnRowOuter->addWidget(return_);
    returnRowOuter->addStretch(1);
    layout->addLayout(returnRowOuter);

    // Created hidden and parented to the sheet, long before the review has a place for it, because
    // refresh reads its text once a request is loaded and the accessor hands it out from the
    // start. showReview later moves it into the name block.
    name_ = new DovedeField(40, this);
    name_->setObjectName("consentAgentName");
    name_->setAccessibleName(toQString(AgentConsentCopy::agentNameLabel));
    connect(name_, &QLineEdit::textChanged, this, &AgentConsentSheet::refresh);
    name_->hide();

    auto* buttons = new QHBoxLayout();
    close_ = new QPushButton(toQString(AgentConsentCopy::closeButton), this);
    tryAgain_ = new QPushButton(toQString(AgentConsentCopy::tryAgainButton), this);
    decline_ = new QPushButton(toQString(AgentConsentCopy::declineButton), this);
    approve_ = new QPushButton(toQString(AgentConsentCopy::approveButton), this);
    // A grant of access is never what a stray Return does: the sheet has no default button,
    // so Approve takes a click, or Return or Space on the button itself. Escape is Close.
    setCancelButton(close_);
    for (auto* button : {close_, tryAgain_, return_, decline_, approve_, copyReturn_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (auto* button : {close_, tryAgain_, return_, decline_}) InspectorButtons::dressPlain(button);
    InspectorButtons::dressProminent(approve_);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    for (auto* button : {tryAgain_, decline_, approve_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &AgentConsentSheet::reject);
    connect(tryAgain_, &QPushButton::clicked, this, &AgentConsentSheet::load);
    connect(return_, &QPushButton::clicked, this, &AgentConsentSheet::openReturn);
    connect(decline_, &QPushButton::clicked, this, [this] { decide(false); });
    connect(approve_, &QPushButton::clicked, this, [this] { decide(true); });
    load();
}

AgentConsentSheet::~AgentConsentSheet() = default;

// A linear search that keeps the scopes in the order they were requested. Null means the scope has
// no box; showReview relies on that to detect a repeated scope, so the lookup must see boxes added
// earlier in the same loop.
QCheckBox* AgentConsentSheet::scopeToggle(const std::string& scope) const {
    const auto found = std::ranges::find_if(scopes_, [&](const auto& entry) { return entry.first == scope; });
    return found == scopes_.end() ? nullptr : found->second;
}

// Escape reaches this method without going through the Close button, so disabling that button in
// refresh is not enough to hold the sheet open while a read or decision runs. Both places must
// name the same two phases.
void AgentConsentSheet::reject() {
    if (phase_ == Phase::loading || phase_ == Phase::working) return;
    KitSheet::reject();
}

// Serves the first read and each Try again. A loaded request ends its use, so the review rows are
// built once. The guard does not stop a second call during loading; refresh does that by disabling
// Try again in that phase.
void AgentConsentSheet::load() {
    if (consent_ || phase_ == Phase::working) return;
    message_->clear();
    setPhase(Phase::loading);
    QPointer<AgentConsentSheet> guard(this);
    stores_.tasks.start(stores_.connections.readAgentConsent(authorizationID_, accountID_),
                        [guard](std::expected<AgentConsent, AgentConsentFailure> answer) {
                            if (!guard) return;
                            if (!answer) {
                                guard->setProblem(answer.error().interrupted ? std::string(AgentConsentCopy::loadInterrupted)
                                                                              : answer.error().sentence);
                                guard->setPhase(Phase::problem);
                                return;
                            }
                            // The request is stored before the review is built, because showReview
                            // and the refreshes it causes read it from here. From this point load
                            // returns at once and Try again is hidden.
                            guard->consent_ = std::move(*answer);
                            guard->showReview();
                        });
}

void AgentConsentSheet::showReview() {
    const auto& consent = *consent_;
    kind_ = consent.client.kindHint;
    auto* box = reviewBox_;
    const auto soft = Theme::inkSoft();
    // The review's rows go above the stretch that keeps them at the top.
    int row = review_->indexOf(loadingRow_) + 1;
    const auto add = [this, &row](QWidget* widget) { review_->insertWidget(row++, widget); };
    add(clientNameLabel(consent.client.name, box));
    add(plainLabel(toQString(AgentConsentCopy::project(consent.project.name)), Theme::font(13), soft, box));
    auto* returnsTo = plainLabel(toQString(AgentConsentCopy::returnsTo(consent.client.redirectHost)), Theme::font(13), soft, box);
    makeSelectable(returnsTo);
    add(returnsTo);
    add(plainLabel(toQString(AgentConsentCopy::nameWarning), Theme::font(12), soft, box));

    add(plainLabel(toQString(AgentConsentCopy::appPickerLabel), Theme::font(12, QFont::Medium), soft, box));
    kindFace_ = new VisibleMenuLabel(QString(), box);
    kindFace_->setObjectName("consentKind");
    // This button is made after the constructor's loop has switched off auto-default on the
    // others, so it needs its own call. Otherwise Return in the name field could open the menu.
    kindFace_->setAutoDefault(false);
    kindMenu_ = MenuChoiceLabel::attachMenu(kindFace_, "consentKindItems");
    add(kindFace_);

    reconnectNote_ = plainLabel(QString(), Theme::font(12), soft, box);
    reconnectNote_->setObjectName("consentReconnects");
    add(reconnectNote_);
    nameBlock_ = new QWidget(box);
    nameBlock_->setObjectName("consentNameBlock");
    auto* nameColumn = new QVBoxLayout(nameBlock_);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(6);
    nameColumn->addWidget(plainLabel(toQString(AgentConsentCopy::agentNameLabel), Theme::font(12, QFont::Medium), soft, nameBlock_));
    // setParent hides a widget in Qt, so the show call below is needed even though the field's new
    // block is visible. Filling in the text can fire textChanged and refresh while the phase is
    // still loading and no scope boxes exist; the setPhase at the end of this method computes the
    // final state.
    name_->setParent(nameBlock_);
    name_->setText(toQString(AgentConsentReview::prefilledAgentName(consent)));
    name_->show();
    nameColumn->addWidget(name_);
    nameColumn->addWidget(plainLabel(toQString(AgentConsentCopy::separateAgent), Theme::font(12), soft, nameBlock_));
    add(nameBlock_);

    add(plainLabel(toQString(AgentConsentCopy::permissionsHeading), Theme::font(15, QFont::DemiBold), Theme::ink(), box));
    for (const auto& scope : consent.requestedScopes) {
        // A scope asked for twice is one permission.
        if (scopeToggle(scope) != nullptr) continue;
        auto* toggle = new QCheckBox(toQString(AgentConsentReview::scopeTitle(scope)), box);
        // Checked before the signal is connected, so building the list does not run a refresh for
        // each box. Every requested permission therefore starts out granted, and the person
        // unticks what they don't want.
        toggle->setChecked(true);
        connect(toggle, &QCheckBox::toggled, this, &AgentConsentSheet::refresh);
        scopes_.emplace_back(scope, toggle);
        add(toggle);
    }
    add(plainLabel(toQString(AgentConsentCopy::persistence(consent.persistence.inactivityDays)), Theme::font(12), soft, box));
    add(plainLabel(toQString(AgentConsentCopy::disconnectHint), Theme::font(12), soft, box));
    rebuildKindMenu();
    // This has to come before the focus call: Close is disabled during loading, and a disabled
    // widget can't take the keyboard focus. Entering the reviewing phase enables it.
    setPhase(Phase::reviewing);
    // The review opens on its neutral button, not in the name field, so keys typed into
    // the raised window decide nothing.
    close_->setFocus(Qt::OtherFocusReason);
}

// Ignored before the request has loaded, while a decision runs and after one is saved, so the kind
// on screen stays the one that was sent. The refresh is needed because the name to send, and with
// it whether Approve is enabled, is computed from the kind.
void AgentConsentSheet::chooseKind(AgentConnectionClientKind kind) {
    if (!consent_ || callback_ || phase_ == Phase::working) return;
    // The name field keeps what it holds: only the load fills it.
    kind_ = kind;
    rebuildKindMenu();
    refresh();
}

void AgentConsentSheet::rebuildKindMenu() {
    if (kindFace_ == nullptr || !consent_) return;
    kindFace_->setTitle(toQString(AgentConnectionsPresentation::title(kind_)));
    kindMenu_->clear();
    for (const auto kind : allKinds) {
        QAction* action = kindMenu_->addAction(QString());
        action->setObjectName(QStringLiteral("consentKind.") + toQString(rawValue(kind)));
        MenuChoiceLabel::apply(action, toQString(AgentConnectionsPresentation::title(kind)), kind == kind_);
        connect(action, &QAction::triggered, this, [this, kind] { chooseKind(kind); });
    }
    // Exactly one of the two shows: a note when the request has a reconnect entry for this kind,
    // or the name block when it has none. Switching from a kind with an entry to one without
    // brings the field back with its text intact.
    const auto reconnect = consent_->reconnect(kind_);
    if (reconnect) reconnectNote_->setText(toQString(AgentConsentCopy::reconnects(*reconnect)));
    reconnectNote_->setVisible(reconnect.has_value());
    nameBlock_->setVisible(!reconnect.has_value());
}

// Goes by the tick and not by whether the box is enabled, so a locked scope, whose box refresh
// disables, still counts as chosen. The set gives the scopes in sorted order, not in the order
// requested.
std::set<std::string> AgentConsentSheet::chosenScopes() const {
    std::set<std::string> chosen;
    for (const auto& [scope, toggle] : scopes_) {
        if (toggle->isChecked()) chosen.insert(scope);
    }
    return chosen;
}

// Moving to the working phase before the request goes out makes a second press return at the first
// check. The expiry check covers a decline as well as an approval and leaves the phase at
// reviewing.
void AgentConsentSheet::decide(bool approve) {
    if (phase_ != Phase::reviewing || !consent_ || callback_) return;
    if (approve && !approve_->isEnabled()) return;
    if (AgentConsentReview::isExpired(*consent_, stores_.now())) {
        // Nothing is sent; each press asks the clock again.
        setProblem(std::string(AgentConsentCopy::expired));
        return;
    }
    const auto chosen = chosenScopes();
    // The name goes through the same sentAgentName call that refresh used to decide whether
    // Approve is enabled, so the name checked and the name sent follow one rule. Change both
    // together.
    const auto decision = AgentConsentDecision::make(approve, kind_, {chosen.begin(), chosen.end()},
                                                     AgentConsentReview::sentAgentName(name_->text().toStdString(), kind_, *consent_));
    message_->clear();
    setPhase(Phase::working);
    QPointer<AgentConsentSheet> guard(this);
    stores_.tasks.start(stores_.connections.decideAgentConsent(authorizationID_, accountID_, decision),
                        [guard](std::expected<AgentConsentCallback, AgentConsentFailure> answer) {
                            if (!guard) return;
                            if (!answer) {
                                // The review stays usable: the server refuses a second
                                // decision on a decided request, so nothing contradicts it.
                                guard->setProblem(answer.error().interrupted ? std::string(AgentConsentCopy::decisionInterrupted)
                                                                             : answer.error().sentence);
                                guard->setPhase(Phase::reviewing);
                                return;
                            }
                            // The callback is stored before the phase changes, because refresh
                            // judges "decided" by the callback and not by the phase. The return
                            // address is then tried at once, after a decline too, without waiting
                            // for a press on the return button.
                            guard->callback_ = std::move(*answer);
                            guard->setPhase(Phase::decided);
                            guard->openReturn();
                        });
}

// Runs after a saved decision and again on each press of the return button, until the browser is
// known to have opened the address. Reading the request here without a check holds because a
// callback is stored only by decide, which requires a loaded request. The clock is asked each
// time, so an address accepted on the first try can be refused on a later one, which also hides
// the address block.
void AgentConsentSheet::openReturn() {
    if (!callback_ || returnOpened_ || returnOpening_) return;
    const auto url = AgentConsentReview::returnURL(*callback_, consent_->client.redirectHost, stores_.now());
    if (!url) {
        addressShown_ = false;
        setProblem(std::string(AgentConsentCopy::callbackInvalid));
        refresh();
        return;
    }
    // The agent waits on this address: it stays here to be copied whatever the browser
    // does, since an opener that started is no browser that opened it.
    if (returnAddress_ == nullptr) {
        QFont mono = Theme::font(12);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        returnAddress_ = new SelectableAddressText(toQString(*url), mono, Theme::ink(), returnBlock_);
        returnAddress_->setObjectName("consentReturnAddress");
        returnAddress_->setAccessibleName(QStringLiteral("Return address"));
        // As tall as its lines: the room left over belongs to the review above.
        QSizePolicy policy = returnAddress_->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Maximum);
        returnAddress_->setSizePolicy(policy);
        // The cast relies on the constructor giving this block a QHBoxLayout. Index 0 puts the
        // address left of Copy, and stretch 1 gives it the spare width.
        static_cast<QHBoxLayout*>(returnBlock_->layout())->insertWidget(0, returnAddress_, 1);
    }
    addressShown_ = true;
    // Set before the opener is called, so an answer that comes back immediately still finds the
    // flag to clear. While it is set, further presses return early and the button is disabled.
    returnOpening_ = true;
    setProblem(std::string());
    refresh();
    QPointer<AgentConsentSheet> guard(this);
    stores_.opener->openAddress(*url, this, [guard](const ExternalOpener::Answer& answer) {
        if (!guard) return;
        guard->returnOpening_ = false;
        // A browser still starting is not known to have opened it: the way back stays offered.
        guard->returnOpened_ = answer.opened();
        // Three results: no failure clears the line, a failure with a refusal shows that refusal,
        // and any other failure shows the general browser sentence. A browser still starting is
        // neither opened nor failed, so no problem is shown and the return button stays.
        guard->setProblem(!answer.failed() ? std::string()
                          : answer.refusal ? *answer.refusal
                                           : std::string(AgentConsentCopy::browserFailed));
        guard->refresh();
    });
}

void AgentConsentSheet::setProblem(const std::string& sentence) {
    message_->setText(toQString(sentence));
    message_->setVisible(!sentence.empty());
}

void AgentConsentSheet::setPhase(Phase phase) {
    phase_ = phase;
    refresh();
}

// Recomputes every state from the fields, so it can run at any time and in any number. With no
// request loaded, the problem phase gives an enabled Try again and Close with no decision buttons;
// loading shows the same buttons disabled. In reviewing, Decline is enabled while Approve also
// depends on the name and scopes. Once decided, both go and the outcome appears.
void AgentConsentSheet::refresh() {
    const bool working = phase_ == Phase::loading || phase_ == Phase::working;
    const bool decided = callback_.has_value();
    // Once decided the review is a record of what was sent: it stays, and stays still.
    reviewBox_->setEnabled(!working && !decided);
    loadingRow_->setVisible(!consent_ && phase_ == Phase::loading);
    loading_->setVisible(!consent_ && phase_ == Phase::loading);
    tryAgain_->setVisible(!consent_);
    tryAgain_->setEnabled(!working);
    approve_->setVisible(consent_ && !decided);
    decline_->setVisible(consent_ && !decided);
    decline_->setEnabled(!working);
    close_->setEnabled(!working);
    const std::string sent = consent_ ? AgentConsentReview::sentAgentName(name_->text().toStdString(), kind_, *consent_)
                                      : std::string();
    approve_->setEnabled(consent_ && !decided && AgentConsentReview::canApprove(sent, chosenScopes(), working));
    // Disabling the review box as a whole still wins over this: in Qt a child enabled by its own
    // flag stays inactive while its parent is disabled. So the loop only has to tell locked scopes
    // from free ones.
    for (const auto& [scope, toggle] : scopes_) toggle->setEnabled(!AgentConsentReview::isScopeLocked(scope));
    outcome_->setText(decided ? toQString(returnOpened_ ? AgentConsentCopy::savedAndOpened : AgentConsentCopy::saved)
                              : QString());
    outcome_->setVisible(decided);
    return_->setVisible(decided && !returnOpened_);
    return_->setEnabled(!returnOpening_);
    returnBlock_->setVisible(decided && addressShown_);
    // Visibility follows the text, so code that calls clear on the message and then sets a phase,
    // as load and decide do, needs no separate hide.
    message_->setVisible(!message_->text().isEmpty());
}

}  // namespace dovede::app
