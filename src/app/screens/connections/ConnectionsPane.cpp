#include "app/screens/connections/ConnectionsPane.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/projections/connections/AgentConnectionsListPresentation.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

namespace List = AgentConnectionsListPresentation;

SignalTone signalTone(AgentConnectionDetail::Tone tone) {
    switch (tone) {
        case AgentConnectionDetail::Tone::good: return SignalTone::positive;
        case AgentConnectionDetail::Tone::attention: return SignalTone::warning;
        case AgentConnectionDetail::Tone::quiet: return SignalTone::neutral;
    }
    return SignalTone::neutral;
}

QLabel* plainLabel(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = KitLabels::make(QString(), font, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ConnectionsPane::ConnectionsPane(ConnectionsPaneStores stores, QWidget* parent)
    : QWidget(parent), stores_(std::move(stores)) {
    setObjectName("connectionsPane");
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(KitLabels::make("Connections", Theme::font(20, QFont::DemiBold), Theme::ink(), this));
    heading_ = plainLabel(Theme::font(13), Theme::inkSoft(), this);
    heading_->setObjectName("connectionsHeading");
    layout->addWidget(heading_);

    message_ = plainLabel(Theme::font(13), Theme::inkSoft(), this);
    message_->setObjectName("connectionsStateMessage");
    layout->addWidget(message_);

    auto* body = new QHBoxLayout();
    list_ = new QListWidget(this);
    list_->setObjectName("connectionsList");
    list_->setAccessibleName("Connections");
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMinimumWidth(240);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(ordered_.size()) && ordered_[row].id != selection_) {
            select(ordered_[row].id);
        }
    });
    body->addWidget(list_, 1);

    detail_ = new QWidget(this);
    detail_->setObjectName("connectionDetail");
    auto* detailLayout = new QVBoxLayout(detail_);
    detailTitle_ = plainLabel(Theme::font(15, QFont::DemiBold), Theme::ink(), detail_);
    detailStatus_ = plainLabel(Theme::font(13, QFont::Medium), Theme::inkSoft(), detail_);
    detailStatus_->setObjectName("connectionStatus");
    detailText_ = plainLabel(Theme::font(13), Theme::inkSoft(), detail_);
    detailText_->setObjectName("connectionDetailText");
    detailLayout->addWidget(detailTitle_);
    detailLayout->addWidget(detailStatus_);
    detailLayout->addWidget(detailText_);
    detailLayout->addStretch(1);
    body->addWidget(detail_, 1);
    layout->addLayout(body, 1);

    auto* bar = new QHBoxLayout();
    disconnectError_ = plainLabel(Theme::font(12), Theme::foreground(SignalTone::critical), this);
    disconnectError_->setObjectName("disconnectError");
    disconnectError_->hide();
    bar->addWidget(disconnectError_, 1);
    disconnect_ = new QPushButton("Disconnect", this);
    disconnect_->setObjectName("disconnectConnection");
    connect(disconnect_, &QPushButton::clicked, this, &ConnectionsPane::askToDisconnect);
    bar->addWidget(disconnect_);
    layout->addLayout(bar);

    subscription_ = stores_.connections.subscribe([this](const WorkspaceStoreFieldSet&) { refresh(); });
    refresh();
    stores_.tasks.start(stores_.connections.refreshAgentConnections());
}

ConnectionsPane::~ConnectionsPane() = default;

void ConnectionsPane::refresh() {
    const auto target = stores_.connections.agentConnectionTargetProject();
    const auto locale = stores_.locale();
    const auto heading = List::heading(target ? std::optional(target->projectName) : std::nullopt);
    heading_->setText(toQString(heading.value_or("")));
    heading_->setVisible(heading.has_value());

    const auto state = List::paneState(target.has_value(), stores_.connections.agentConnectionsLoadState());
    ordered_ = state.kind == AgentConnectionsPaneState::Kind::list
                   ? List::scoped(stores_.connections.agentConnections(),
                                  target ? std::optional(target->serverProjectID) : std::nullopt, locale)
                   : std::vector<AgentConnection>{};
    selection_ = List::selection(selection_, ordered_);

    message_->setText(toQString(state.sentence));
    message_->setVisible(state.kind != AgentConnectionsPaneState::Kind::list);
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, state.kind == AgentConnectionsPaneState::Kind::failed
                                               ? Theme::foreground(SignalTone::critical)
                                               : Theme::inkSoft());
    message_->setPalette(palette);

    const QSignalBlocker blocker(list_);
    list_->clear();
    int current = -1;
    for (std::size_t index = 0; index < ordered_.size(); ++index) {
        const auto& connection = ordered_[index];
        const QString title = toQString(AgentConnectionsPresentation::title(connection.clientKind));
        const QString status = toQString(List::status(connection));
        auto* item = new QListWidgetItem(title + QStringLiteral(" \u2014 ") + status, list_);
        item->setData(Qt::AccessibleTextRole, title + QStringLiteral(", ") + status);
        if (connection.id == selection_) current = static_cast<int>(index);
    }
    list_->setCurrentRow(current);
    list_->setVisible(!ordered_.empty());
    refreshDetail();
}

void ConnectionsPane::select(const std::optional<UUID>& connectionID) {
    if (connectionID && std::ranges::none_of(ordered_, [&](const auto& c) { return c.id == *connectionID; })) return;
    selection_ = connectionID;
    disconnectError_->hide();
    refresh();
}

void ConnectionsPane::refreshDetail() {
    const auto found = std::ranges::find_if(ordered_, [&](const auto& c) { return c.id == selection_; });
    const std::optional<AgentConnection> selected =
        found == ordered_.end() ? std::nullopt : std::optional<AgentConnection>(*found);
    detail_->setVisible(selected.has_value());
    disconnect_->setVisible(selected.has_value());
    disconnect_->setEnabled(!disconnecting_ && List::canDisconnect(selected, stores_.isSignedIn()));
    if (!selected) return;
    const auto detail = List::detail(*selected, stores_.now(), stores_.locale(), stores_.timeZone());
    detailTitle_->setText(toQString(detail.appTitle));
    detailStatus_->setText(toQString(detail.status));
    QPalette palette = detailStatus_->palette();
    palette.setColor(QPalette::WindowText, Theme::foreground(signalTone(detail.tone)));
    detailStatus_->setPalette(palette);
    detailText_->setText(toQString("Project: " + detail.projectName + "\nLast used: " + detail.lastUsed +
                                   "\nConnected: " + detail.connected + "\n" + detail.capabilities));
}

void ConnectionsPane::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || ordered_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto found = std::ranges::find_if(ordered_, [&](const auto& c) { return c.id == selection_; });
    int index = found == ordered_.end() ? 0 : static_cast<int>(found - ordered_.begin()) + step;
    index = std::clamp(index, 0, static_cast<int>(ordered_.size()) - 1);
    select(ordered_[index].id);
    event->accept();
}

void ConnectionsPane::askToDisconnect() {
    const auto found = std::ranges::find_if(ordered_, [&](const auto& c) { return c.id == selection_; });
    if (found == ordered_.end() || question_ || !disconnect_->isEnabled()) return;
    auto* question = new QDialog(this);
    question_ = question;
    question->setObjectName("disconnectQuestion");
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setFixedWidth(420);
    auto* layout = new QVBoxLayout(question);
    auto* title = plainLabel(Theme::font(15, QFont::DemiBold), Theme::ink(), question);
    title->setText(toQString(List::disconnectTitle(*found)));
    layout->addWidget(title);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", question);
    auto* confirm = new QPushButton("Disconnect", question);
    confirm->setObjectName("confirmDisconnect");
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, question, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, question, &QDialog::accept);
    connect(question, &QDialog::accepted, this, &ConnectionsPane::disconnectSelection);
    connect(question, &QObject::destroyed, this, [this] { question_ = nullptr; });
    question->open();
}

void ConnectionsPane::disconnectSelection() {
    if (!selection_ || disconnecting_) return;
    const UUID disconnected = *selection_;
    const auto before = ordered_;
    disconnecting_ = true;
    disconnectError_->hide();
    refreshDetail();
    QPointer<ConnectionsPane> guard(this);
    stores_.tasks.start(stores_.connections.disconnectAgentConnection(disconnected),
                        [guard, disconnected, before](std::optional<std::string> sentence) {
                            if (!guard) return;
                            guard->disconnecting_ = false;
                            if (sentence) {
                                guard->disconnectError_->setText(toQString(*sentence));
                                guard->disconnectError_->show();
                            } else {
                                guard->refresh();
                                guard->selection_ = List::selectionAfterDisconnecting(disconnected, before, guard->ordered_);
                            }
                            guard->refresh();
                        });
}

}  // namespace dovede::app
