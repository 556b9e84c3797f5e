#include "app/screens/connections/AgentConsentSheet.hpp"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/MiddleElidedLabel.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"
#include "core/projections/connections/AgentConsentReview.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::app {

namespace {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    // A long host or project name without spaces wraps inside the sheet instead of being cut.
    auto* label = KitLabels::make(breakableLongWords(text), font, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The name the requesting app gives itself, on one line: a long one keeps its start and
// its end in view and is whole in the tooltip; its direction controls are shown, not obeyed.
QLabel* clientNameLabel(const std::string& name, QWidget* parent) {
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

AgentConsentSheet::AgentConsentSheet(Stores stores, UUID authorizationID, UUID accountID, std::string email,
                                     QWidget* parent)
    : QDialog(parent), stores_(std::move(stores)), authorizationID_(authorizationID), accountID_(accountID) {
    setObjectName("agentConsentSheet");
    setWindowModality(Qt::WindowModal);
    setWindowTitle(toQString(AgentConsentCopy::title));
    setFixedWidth(480);
    setAutoFillBackground(true);
    QPalette sheetPalette = palette();
    sheetPalette.setColor(QPalette::Window, Theme::canvas());
    setPalette(sheetPalette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(KitLabels::make(toQString(AgentConsentCopy::title), Theme::font(17, QFont::DemiBold),
                                      Theme::ink(), this));
    layout->addWidget(plainLabel(toQString(AgentConsentCopy::signedInAs(email)), Theme::font(12), Theme::inkSoft(),
                                 this));
    message_ = plainLabel(QString(), Theme::font(13), Theme::inkSoft(), this);
    message_->setObjectName("consentMessage");
    layout->addWidget(message_);

    // Where the browser goes back, for the person to copy when it could not be opened.
    returnBlock_ = new QWidget(this);
    returnBlock_->setObjectName("consentReturnBlock");
    auto* returnRow = new QHBoxLayout(returnBlock_);
    returnRow->setContentsMargins(0, 0, 0, 0);
    returnRow->setSpacing(8);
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
    returnBlock_->hide();

    reviewBox_ = new QWidget(this);
    review_ = new QVBoxLayout(reviewBox_);
    review_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reviewBox_);
    name_ = new QLineEdit(this);
    name_->setObjectName("consentAgentName");
    name_->setAccessibleName(toQString(AgentConsentCopy::agentNameLabel));
    connect(name_, &QLineEdit::textChanged, this, &AgentConsentSheet::refreshButtons);
    // Shown in the review only when the request names no agent to reconnect.
    name_->hide();

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    close_ = new QPushButton(toQString(AgentConsentCopy::closeButton), this);
    return_ = new QPushButton(toQString(AgentConsentCopy::returnButton), this);
    decline_ = new QPushButton(toQString(AgentConsentCopy::declineButton), this);
    approve_ = new QPushButton(toQString(AgentConsentCopy::approveButton), this);
    // A grant of access is never what Return does: no button of the sheet is a default
    // (a dialog would otherwise make the first one default when shown, or whichever has
    // focus), so Approve takes a click or Space on the button itself.
    for (auto* button : {close_, return_, decline_, approve_, copyReturn_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (auto* button : {close_, return_, decline_}) InspectorButtons::dressPlain(button);
    InspectorButtons::dressProminent(approve_);
    for (auto* button : {close_, return_, decline_, approve_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &AgentConsentSheet::reject);
    connect(return_, &QPushButton::clicked, this, &AgentConsentSheet::openReturn);
    connect(decline_, &QPushButton::clicked, this, [this] { decide(false); });
    connect(approve_, &QPushButton::clicked, this, [this] { decide(true); });
    load();
}

AgentConsentSheet::~AgentConsentSheet() = default;

QCheckBox* AgentConsentSheet::scopeToggle(const std::string& scope) const {
    const auto found = std::ranges::find_if(scopes_, [&](const auto& entry) { return entry.first == scope; });
    return found == scopes_.end() ? nullptr : found->second;
}

void AgentConsentSheet::reject() {
    if (phase_ == Phase::loading || phase_ == Phase::working) return;
    QDialog::reject();
}

void AgentConsentSheet::load() {
    showPhase(Phase::loading);
    QPointer<AgentConsentSheet> guard(this);
    stores_.tasks.start(stores_.connections.readAgentConsent(authorizationID_, accountID_),
                        [guard](std::expected<AgentConsent, AgentConsentFailure> answer) {
                            if (!guard) return;
                            if (!answer) {
                                guard->showProblem(answer.error().interrupted ? std::string(AgentConsentCopy::loadInterrupted)
                                                                              : answer.error().sentence);
                                return;
                            }
                            if (AgentConsentReview::isExpired(*answer, guard->stores_.now())) {
                                guard->showProblem(std::string(AgentConsentCopy::expired));
                                return;
                            }
                            guard->consent_ = std::move(*answer);
                            const auto& consent = *guard->consent_;
                            auto* box = guard->reviewBox_;
                            auto* review = guard->review_;
                            const auto soft = Theme::inkSoft();
                            review->addWidget(clientNameLabel(consent.client.name, box));
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::nameWarning), Theme::font(12), soft, box));
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::project(consent.project.name)),
                                                         Theme::font(13), soft, box));
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::returnsTo(consent.client.redirectHost)),
                                                         Theme::font(13), soft, box));
                            if (const auto reconnect = consent.reconnect(consent.client.kindHint)) {
                                review->addWidget(plainLabel(toQString(AgentConsentCopy::reconnects(*reconnect)),
                                                             Theme::font(13), soft, box));
                            } else {
                                review->addWidget(plainLabel(toQString(AgentConsentCopy::agentNameLabel), Theme::font(12), soft, box));
                                guard->name_->setText(toQString(
                                    AgentConsentReview::defaultAgentName(consent.client.kindHint, consent.project.name)));
                                review->addWidget(guard->name_);
                                guard->name_->show();
                            }
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::permissionsHeading),
                                                         Theme::font(13, QFont::DemiBold), Theme::ink(), box));
                            for (const auto& scope : consent.requestedScopes) {
                                auto* toggle = new QCheckBox(toQString(AgentConsentReview::scopeTitle(scope)), box);
                                toggle->setChecked(true);
                                toggle->setEnabled(!AgentConsentReview::isScopeLocked(scope));
                                connect(toggle, &QCheckBox::toggled, guard, &AgentConsentSheet::refreshButtons);
                                guard->scopes_.emplace_back(scope, toggle);
                                review->addWidget(toggle);
                            }
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::persistence(consent.persistence.inactivityDays)),
                                                         Theme::font(12), soft, box));
                            review->addWidget(plainLabel(toQString(AgentConsentCopy::disconnectHint), Theme::font(12), soft, box));
                            guard->message_->clear();
                            guard->showPhase(Phase::reviewing);
                            // The review opens on its neutral button, not in the name field,
                            // so keys typed into the raised window decide nothing.
                            guard->close_->setFocus(Qt::OtherFocusReason);
                        });
}

void AgentConsentSheet::decide(bool approve) {
    if (phase_ != Phase::reviewing || !consent_) return;
    std::set<std::string> chosen;
    for (const auto& [scope, toggle] : scopes_) {
        if (toggle->isChecked()) chosen.insert(scope);
    }
    if (approve && !approve_->isEnabled()) return;
    const auto kind = consent_->client.kindHint;
    const auto decision = AgentConsentDecision::make(
        approve, kind, {chosen.begin(), chosen.end()},
        AgentConsentReview::sentAgentName(name_->text().toStdString(), kind, *consent_));
    showPhase(Phase::working);
    QPointer<AgentConsentSheet> guard(this);
    stores_.tasks.start(stores_.connections.decideAgentConsent(authorizationID_, accountID_, decision),
                        [guard](std::expected<AgentConsentCallback, AgentConsentFailure> answer) {
                            if (!guard) return;
                            if (!answer) {
                                if (answer.error().interrupted) {
                                    // The review stays usable: the server refuses a second
                                    // decision on a decided request, so nothing contradicts it.
                                    guard->message_->setText(toQString(AgentConsentCopy::decisionInterrupted));
                                    guard->showPhase(Phase::reviewing);
                                } else {
                                    guard->message_->setText(toQString(answer.error().sentence));
                                    guard->showPhase(Phase::reviewing);
                                }
                                return;
                            }
                            guard->returnURL_ = AgentConsentReview::returnURL(*answer, guard->consent_->client.redirectHost,
                                                                              guard->stores_.now());
                            if (!guard->returnURL_) {
                                guard->showProblem(std::string(AgentConsentCopy::callbackInvalid));
                                return;
                            }
                            guard->showPhase(Phase::decided);
                            guard->openReturn();
                        });
}

void AgentConsentSheet::openReturn() {
    if (phase_ != Phase::decided || !returnURL_) return;
    if (returnOpened_) return;
    returnOpened_ = stores_.openURL(*returnURL_);
    message_->setText(toQString(returnOpened_ ? AgentConsentCopy::savedAndOpened : AgentConsentCopy::browserFailed));
    message_->show();
    if (!returnOpened_ && !returnAddress_) {
        // Without a browser the agent waits on this address: it stays here to be copied,
        // and Return tries the browser again.
        QFont mono = Theme::font(12);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        returnAddress_ = new SelectableAddressText(toQString(*returnURL_), mono, Theme::ink(), returnBlock_);
        returnAddress_->setObjectName("consentReturnAddress");
        returnAddress_->setAccessibleName(QStringLiteral("Return address"));
        static_cast<QHBoxLayout*>(returnBlock_->layout())->insertWidget(0, returnAddress_, 1);
    }
    returnBlock_->setVisible(!returnOpened_);
    refreshButtons();
}

void AgentConsentSheet::showProblem(const std::string& sentence) {
    message_->setText(toQString(sentence));
    showPhase(Phase::problem);
}

void AgentConsentSheet::showPhase(Phase phase) {
    phase_ = phase;
    if (phase == Phase::loading) message_->setText(toQString(AgentConsentCopy::loading));
    if (phase == Phase::working) message_->clear();
    reviewBox_->setVisible(phase == Phase::reviewing || phase == Phase::working);
    message_->setVisible(!message_->text().isEmpty());
    refreshButtons();
}

void AgentConsentSheet::refreshButtons() {
    const bool working = phase_ == Phase::loading || phase_ == Phase::working;
    const bool reviewing = phase_ == Phase::reviewing || phase_ == Phase::working;
    approve_->setVisible(reviewing);
    decline_->setVisible(reviewing);
    return_->setVisible(phase_ == Phase::decided && !returnOpened_);
    close_->setVisible(!reviewing || phase_ == Phase::reviewing);
    close_->setEnabled(!working);
    name_->setEnabled(!working);
    for (const auto& [scope, toggle] : scopes_) toggle->setEnabled(!working && !AgentConsentReview::isScopeLocked(scope));
    std::set<std::string> chosen;
    for (const auto& [scope, toggle] : scopes_) {
        if (toggle->isChecked()) chosen.insert(scope);
    }
    const bool named = consent_ && consent_->reconnect(consent_->client.kindHint).has_value();
    approve_->setEnabled(
        consent_ && AgentConsentReview::canApprove(named ? std::string("x") : name_->text().toStdString(), chosen, working));
    decline_->setEnabled(!working);
}

}  // namespace dovede::app
