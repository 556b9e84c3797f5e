/*
 * Shows a project's AI app connections as a list beside a detail column, and lets the user
 * connect, disconnect and copy setup text. The constructor builds the widgets once; after that a
 * store notification runs storeChanged, and refresh rebuilds the rows and the detail from the
 * stores. The rows in ordered_, the id in selection_ and one optional notice_ are the state the
 * methods share, and a selection counts while its id is in ordered_. Store work runs as tasks
 * whose callbacks check that the pane still exists before they touch it.
 */
#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/keys/KeyboardRing.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"

#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/connections/AppTile.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"
#include "core/projections/connections/AgentConnectionsListPresentation.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

namespace List = AgentConnectionsListPresentation;

// The data that refresh puts on each item for ConnectionRowDelegate to read. The numbers start
// above Qt::UserRole to stay clear of Qt's own roles.
constexpr int kindRole = Qt::UserRole + 1;
constexpr int statusRole = Qt::UserRole + 2;
constexpr int disconnectedRole = Qt::UserRole + 3;

inline constexpr std::string_view explanation =
    "It reports only when you say \u201CTrack this work in Dovede\u201D. Disconnecting removes its access to this "
    "project straight away; tasks it reported stay as they are.";
inline constexpr std::string_view disconnectMessage =
    "The app loses access to this project straight away. Tasks it reported stay as they are.";

// Colour of the status dot. The quiet tone breaks out of the switch to the faint ink below.
QColor toneColour(AgentConnectionDetail::Tone tone) {
    switch (tone) {
        case AgentConnectionDetail::Tone::good: return Theme::color(DovedeColor::positive);
        case AgentConnectionDetail::Tone::attention: return Theme::color(DovedeColor::warning);
        case AgentConnectionDetail::Tone::quiet: break;
    }
    return Theme::inkFaint();
}

// Starts out empty; the caller or refreshDetail fills it in. Plain text format matters because
// project names and error sentences end up in these labels, and markup in them must appear as
// typed characters.
QLabel* plainLabel(double points, const QColor& colour, QWidget* parent, QFont::Weight weight = QFont::Normal) {
    auto* label = KitLabels::make(QString(), Theme::font(points, weight), colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Sets both text roles, so the same call works for a label, which draws with WindowText, and for a
// button, which draws with ButtonText.
void setColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
    }
    // The colour is written with its alpha (HexArgb) because the ink is at 0.08 opacity; the plain
    // name would drop the alpha and give a solid line.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    return line;
}

// A button that looks like a text link. The disabled colour has its own rule because the style
// sheet's colour would otherwise hold in both states.
QPushButton* linkButton(const QString& text, const QColor& colour, double points, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(points, QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 0; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(colour.name(), Theme::inkFaint().name()));
    return button;
}

// One connection of the list: the app's tile, its title and its status on one line, on
// the accent while selected.
class ConnectionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row has the same height whatever its text, since paint cuts long text short instead of
    // wrapping it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {260, 44}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // One pixel off the top and bottom leaves a gap between the accent shapes of neighbouring
        // rows. A 44 high row gives a 42 high box.
        const QRectF box = QRectF(option.rect).adjusted(0, 1, 0, -1);
        if (selected) {
            QPainterPath shape;
            shape.addRoundedRect(box, 7, 7);
            painter->fillPath(shape, Theme::accent());
        }
        const auto kind = static_cast<AgentConnectionClientKind>(index.data(kindRole).toInt());
        const bool disconnected = index.data(disconnectedRole).toBool();
        // The tile is 30 high, so 15 above the centre line centres it: in a 44 high row it spans 7
        // to 37.
        const QPointF tileAt(box.left() + 8, box.center().y() - 15);
        // A disconnected app's tile is faded to 0.55, except in a selected row, where it stays at
        // full strength on the accent.
        AppTile::paint(*painter, tileAt, kind, 30, selected, disconnected && !selected ? 0.55 : 1.0);
        // The text starts 10 after the tile and stops 8 before the right edge. In a row 260 wide
        // that is from 48 to 252, so both lines are cut to 204.
        const double textLeft = tileAt.x() + 30 + 10;
        const double textWidth = box.right() - 8 - textLeft;
        const QFont titleFont = Theme::font(13.5, QFont::DemiBold);
        const QFont statusFont = Theme::font(12);
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF statusMetrics(statusFont);
        // Both lines and the gap of 2 are centred as one block. Drawing at a point places the
        // baseline, which is why the ascent is added to the top of each line.
        const double block = titleMetrics.height() + 2 + statusMetrics.height();
        double y = box.center().y() - block / 2;
        painter->setFont(titleFont);
        painter->setPen(selected ? QColor(Qt::white) : Theme::ink());
        const QString title = toQString(AgentConnectionsPresentation::title(kind));
        painter->drawText(QPointF(textLeft, y + titleMetrics.ascent()),
                          titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
        y += titleMetrics.height() + 2;
        painter->setFont(statusFont);
        QColor statusColour = selected ? QColor(255, 255, 255, 217) : Theme::inkSoft();
        painter->setPen(statusColour);
        painter->drawText(QPointF(textLeft, y + statusMetrics.ascent()),
                          statusMetrics.elidedText(index.data(statusRole).toString(), Qt::ElideRight, textWidth));
        painter->restore();
    }
};

// The detail's status dot.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) {
        setFixedSize(8, 8);
        // No accessible name, as the status text beside the dot says the same in words.
        setAccessibleName(QString());
    }
    void setColour(const QColor& colour) {
        colour_ = colour;
        update();
    }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(rect());
    }

private:
    QColor colour_;
};

}  // namespace

// The order of the calls matters. makeListArea creates detailStack_, which makeDetail and
// makeEmptyState use as their parent, and watchStore comes last because it runs refresh at once,
// which touches widgets from all the builders.
ConnectionsPane::ConnectionsPane(const ConnectionsPaneStores& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
    setObjectName("connectionsPane");
    setFocusPolicy(Qt::StrongFocus);
    // The pane holds the keys for its list (Up and Down choose a connection): ringed while
    // it does.
    KeyboardRing::attach(this, 12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(makeHeader());
    layout->addWidget(makeStateRow());
    layout->addWidget(makeListArea());
    detailStack_->addWidget(makeDetail());
    detailStack_->addWidget(makeEmptyState());
    layout->addStretch(1);
    watchStore();
}

// The heading over the pane and what it is for.
QWidget* ConnectionsPane::makeHeader() {
    // The heading's text is left empty here. refresh sets it, and hides the whole header while
    // there is no heading to show.
    header_ = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header_);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(3);
    heading_ = plainLabel(14, Theme::ink(), header_, QFont::DemiBold);
    heading_->setObjectName("connectionsHeading");
    headerLayout->addWidget(heading_);
    auto* about = plainLabel(13, Theme::inkSoft(), header_);
    about->setText(toQString(AgentConnectionsCopy::detail));
    headerLayout->addWidget(about);
    return header_;
}

// The list's load state and its retry.
QWidget* ConnectionsPane::makeStateRow() {
    stateRow_ = new QWidget(this);
    auto* stateLayout = new QHBoxLayout(stateRow_);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->setSpacing(10);
    message_ = plainLabel(13, Theme::inkSoft(), stateRow_);
    message_->setObjectName("connectionsStateMessage");
    stateLayout->addWidget(message_, 1);
    retry_ = linkButton(QStringLiteral("Retry"), Theme::accent(), 13, stateRow_);
    retry_->setObjectName("retryConnections");
    // Nothing handles the answer here: the outcome reaches the pane as a store change, through the
    // subscription made in watchStore. refresh shows this button in the failed state alone.
    connect(retry_, &QPushButton::clicked, this,
            [this] { stores_.tasks.start(stores_.connections.refreshAgentConnections()); });
    stateLayout->addWidget(retry_, 0, Qt::AlignVCenter);
    return stateRow_;
}

QWidget* ConnectionsPane::makeListArea() {
    // The list area: the list with its bar, a hairline, and the detail column.
    auto* box = new SettingsBox(this);
    listArea_ = box;
    box->setObjectName("connectionsListArea");
    // A fixed height keeps the pane from jumping as the selection or the number of rows changes; a
    // longer list scrolls inside it.
    box->setFixedHeight(460);
    auto* area = new QHBoxLayout(box);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    auto* listColumn = new QWidget(box);
    listColumn->setFixedWidth(280);
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    list_ = new QListWidget(listColumn);
    list_->setObjectName("connectionsList");
    list_->setAccessibleName("Connections");
    // The list takes no keyboard focus, so Up and Down arrive in the pane's keyPressEvent and
    // there is one place that moves the selection.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSpacing(1);
    // The list is given as parent because a view does not take ownership of its delegate.
    list_->setItemDelegate(new ConnectionRowDelegate(list_));
    list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; padding: 6px; }"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Runs when the user changes the row; refresh blocks the list's signals while it rebuilds. The
    // bounds check covers row -1, which means no current row, and the id check avoids a rebuild
    // for the connection already selected.
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(ordered_.size()) && ordered_[row].id != selection_) {
            select(ordered_[row].id);
        }
        // A click gives the list's keys to the pane at once.
        setFocus(Qt::MouseFocusReason);
    });
    listLayout->addWidget(list_, 1);
    listLayout->addWidget(divider(Qt::Horizontal, listColumn));

    auto* bar = new QWidget(listColumn);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->setSpacing(2);
    connect_ = new QToolButton(bar);
    connect_->setObjectName("connectAppMenu");
    connect_->setIcon(Symbols::icon("plus"));
    connect_->setAutoRaise(true);
    connect_->setFixedSize(28, 24);
    // The button has no action of its own, so a press opens the menu straight away.
    connect_->setPopupMode(QToolButton::InstantPopup);
    connect_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    connect_->setAccessibleName("Connect an app");
    connect_->setToolTip("Connect an app");
    // Both this button and the empty state's button get a menu of their own from makeConnectMenu.
    connect_->setMenu(makeConnectMenu(connect_));
    barLayout->addWidget(connect_);
    auto* barDivider = divider(Qt::Vertical, bar);
    barDivider->setFixedHeight(16);
    barLayout->addWidget(barDivider);
    disconnect_ = new QPushButton(bar);
    disconnect_->setObjectName("disconnectConnection");
    disconnect_->setIcon(Symbols::icon("minus"));
    disconnect_->setFlat(true);
    disconnect_->setFixedSize(28, 24);
    disconnect_->setAccessibleName("Disconnect the selected connection");
    disconnect_->setToolTip("Disconnect the selected connection");
    QObject::connect(disconnect_, &QPushButton::clicked, this, &ConnectionsPane::askToDisconnect);
    barLayout->addWidget(disconnect_);
    barLayout->addStretch(1);
    listLayout->addWidget(bar);
    area->addWidget(listColumn);
    area->addWidget(divider(Qt::Vertical, box));

    // Has two pages, the detail and the empty state, which the constructor adds later.
    // refreshDetail picks between them by whether a connection is selected.
    detailStack_ = new QStackedWidget(box);
    area->addWidget(detailStack_, 1);
    return listArea_;
}

// The selected connection's detail column: its names, facts, failure and actions.
QWidget* ConnectionsPane::makeDetail() {
    // The detail column.
    detail_ = new QWidget(detailStack_);
    detail_->setObjectName("connectionDetail");
    auto* column = new QVBoxLayout(detail_);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(20);
    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    // The kind is a placeholder until refreshDetail sets the selected connection's.
    detailTile_ = new AppTile(AgentConnectionClientKind::other, 48, detail_);
    head->addWidget(detailTile_, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout();
    names->setSpacing(3);
    detailTitle_ = plainLabel(19, Theme::ink(), detail_, QFont::DemiBold);
    detailTitle_->setObjectName("connectionTitle");
    detailText_ = plainLabel(13, Theme::inkSoft(), detail_);
    detailText_->setObjectName("connectionDetailText");
    names->addWidget(detailTitle_);
    names->addWidget(detailText_);
    head->addLayout(names, 1);
    column->addLayout(head);

    auto* facts = new QGridLayout();
    facts->setHorizontalSpacing(16);
    facts->setVerticalSpacing(10);
    facts->setColumnMinimumWidth(0, 96);
    facts->setColumnStretch(1, 1);
    // Makes the left-hand label of a fact. Its width of 96 equals the grid's first column minimum,
    // so the values line up.
    const auto fieldLabel = [this](const char* text) {
        auto* label = plainLabel(13, Theme::inkSoft(), detail_);
        label->setText(QString::fromUtf8(text));
        label->setFixedWidth(96);
        return label;
    };
    auto* status = new QWidget(detail_);
    auto* statusLine = new QHBoxLayout(status);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(7);
    auto* dot = new Dot(status);
    // refreshDetail casts this member back to Dot without a check, so it must go on pointing to a
    // Dot.
    statusDot_ = dot;
    statusLine->addWidget(dot, 0, Qt::AlignVCenter);
    detailStatus_ = plainLabel(13, Theme::ink(), status);
    detailStatus_->setObjectName("connectionStatus");
    // Wrapping is turned off again for this one label, so that the status and its action link
    // share a line.
    detailStatus_->setWordWrap(false);
    statusLine->addWidget(detailStatus_);
    statusAction_ = linkButton(QString(), Theme::accent(), 13, status);
    statusAction_->setObjectName("connectionStatusAction");
    statusLine->addWidget(statusAction_);
    statusLine->addStretch(1);
    lastUsed_ = plainLabel(13, Theme::ink(), detail_);
    lastUsed_->setObjectName("connectionLastUsed");
    connected_ = plainLabel(13, Theme::ink(), detail_);
    connected_->setObjectName("connectionConnected");
    capabilities_ = plainLabel(13, Theme::ink(), detail_);
    capabilities_->setObjectName("connectionCapabilities");
    // The labels are aligned to the top so that they stay level with the first line of a value
    // that wraps, as the capabilities may.
    facts->addWidget(fieldLabel("Status"), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    facts->addWidget(status, 0, 1);
    facts->addWidget(fieldLabel("Last used"), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    facts->addWidget(lastUsed_, 1, 1);
    facts->addWidget(fieldLabel("Connected"), 2, 0, Qt::AlignLeft | Qt::AlignTop);
    facts->addWidget(connected_, 2, 1);
    facts->addWidget(fieldLabel("Can"), 3, 0, Qt::AlignLeft | Qt::AlignTop);
    facts->addWidget(capabilities_, 3, 1);
    column->addLayout(facts);

    auto* explained = plainLabel(12, Theme::inkSoft(), detail_);
    explained->setText(toQString(explanation));
    column->addWidget(explained);
    // Shows the failure sentence of the current notice, whether it came from a disconnect or from
    // a copy.
    failure_ = plainLabel(12.5, Theme::foreground(SignalTone::critical), detail_);
    failure_->setObjectName("disconnectError");
    failure_->hide();
    column->addWidget(failure_);
    column->addStretch(1);
    auto* actions = new QHBoxLayout();
    detailDisconnect_ = new QPushButton(QStringLiteral("Disconnect\u2026"), detail_);
    detailDisconnect_->setObjectName("detailDisconnect");
    InspectorButtons::dressPlain(detailDisconnect_);
    // Setting a style sheet replaces the old one, so the critical colour is appended to what
    // dressPlain set, and dressPlain has to run first. The rule is for the enabled state, leaving
    // the disabled look alone.
    detailDisconnect_->setStyleSheet(detailDisconnect_->styleSheet() +
                                     QStringLiteral(" QPushButton:enabled { color: %1; }")
                                         .arg(Theme::foreground(SignalTone::critical).name()));
    // The connection is looked up at the click, not when the button is built, because this one
    // button serves whichever connection is selected.
    QObject::connect(detailDisconnect_, &QPushButton::clicked, this, [this] {
        if (const auto connection = selected()) ask(*connection);
    });
    actions->addWidget(detailDisconnect_);
    actions->addStretch(1);
    copy_ = new QPushButton(detail_);
    copy_->setObjectName("copyHandoff");
    InspectorButtons::dressPlain(copy_);
    QObject::connect(copy_, &QPushButton::clicked, this, [this] {
        const auto connection = selected();
        if (!connection) return;
        // Works out the button's state afresh with the same inputs as refreshDetail, so that what
        // is copied, the prompt or the address, follows the connection as it is now.
        const auto button = List::copyButton(*connection, sharedProject(*connection).has_value(), signedIn(),
                                             isCopied(*connection));
        copyHandoff(*connection, button.copiesPrompt);
    });
    actions->addWidget(copy_);
    column->addLayout(actions);
    QObject::connect(statusAction_, &QPushButton::clicked, this, [this] {
        if (const auto connection = selected()) perform(*connection);
    });
    return detail_;
}

QWidget* ConnectionsPane::makeEmptyState() {
    // The column of a project without connections.
    empty_ = new QWidget(detailStack_);
    empty_->setObjectName("connectionsEmptyState");
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(32, 32, 32, 32);
    emptyLayout->setSpacing(10);
    emptyLayout->addStretch(1);
    auto* emptyTitle = plainLabel(17, Theme::ink(), empty_, QFont::DemiBold);
    emptyTitle->setText(QStringLiteral("No AI apps connected to this project yet"));
    emptyTitle->setAlignment(Qt::AlignHCenter);
    emptyLayout->addWidget(emptyTitle);
    auto* emptyText = plainLabel(13, Theme::inkSoft(), empty_);
    emptyText->setText(
        QStringLiteral("Connect Claude, ChatGPT or Codex, and it can report the work you ask it to track here."));
    emptyText->setAlignment(Qt::AlignHCenter);
    emptyText->setMaximumWidth(340);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyLayout->addSpacing(6);
    // The button has no click handler; pressing it opens the menu set below.
    emptyConnect_ = new QPushButton(QStringLiteral("Connect an App\u2026"), empty_);
    emptyConnect_->setObjectName("emptyConnectApp");
    emptyConnect_->setFont(Theme::font(13, QFont::DemiBold));
    emptyConnect_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 7px; padding: 6px 14px; }"
                       "QPushButton::menu-indicator { image: none; width: 0; }"
                       "QPushButton:disabled { background: %2; }")
            .arg(Theme::accent().name(), Theme::inkFaint().name()));
    // The menu is made as a child of the button because setMenu does not take ownership.
    emptyConnect_->setMenu(makeConnectMenu(emptyConnect_));
    emptyLayout->addWidget(emptyConnect_, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    return empty_;
}

// Reads the store now and again whenever a field the pane shows changes.
void ConnectionsPane::watchStore() {
    // Subscribes before the first storeChanged below, so that a change set off by that first read
    // is heard too.
    subscription_ = stores_.notifications.subscribe(ConnectionsPaneStores::fields(),
                                                    [this](const WorkspaceStoreFieldSet&) { storeChanged(); });
    storeChanged();
    if (stores_.focusProject && *stores_.focusProject) {
        // The focus waits for a list read after it was asked for, then is settled.
        focusRead_.start(stores_.connections.refreshAgentConnections(), [this] { consumeFocus(true); });
    }
}

ConnectionsPane::~ConnectionsPane() = default;

bool ConnectionsPane::signedIn() const { return stores_.signedInUser().has_value(); }

void ConnectionsPane::storeChanged() {
    // First, so that the view below shows what the new user's read has already changed.
    readForSignedInUser();
    refresh();
}

// Starts a list read for the first call and again whenever the signed-in user differs from the one
// last read for. Calls for the same user return early, so ordinary store changes don't cause
// reads.
void ConnectionsPane::readForSignedInUser() {
    const auto user = stores_.signedInUser();
    // The flag tells "not read yet" from "read with nobody signed in". Both have an empty
    // readFor_, so without it a pane opened while signed out would skip its first read.
    if (readStarted_ && user == readFor_) return;
    // Both fields are set before the read starts. If the read changes a watched field and
    // storeChanged comes back here, the check above ends it instead of starting another read.
    readStarted_ = true;
    readFor_ = user;
    // The previous user's read ends here; the store drops whatever it would have answered.
    userRead_.cancelAll();
    userRead_.start(stores_.connections.refreshAgentConnections());
}

// Tries to settle the request to focus one project's connection, and does nothing if there is
// none. It runs with false when refresh sees a changed set of rows, and with true once the read
// started in watchStore has ended. focusDecision answers separately whether the request is used up
// and which row to select.
void ConnectionsPane::consumeFocus(bool listIsFresh) {
    if (stores_.focusProject == nullptr || !*stores_.focusProject) return;
    const auto decision = List::focusDecision(*stores_.focusProject, ordered_,
                                              stores_.connections.agentConnectionsLoadState(), listIsFresh,
                                              stores_.locale());
    // The request is dropped before the selection, because select runs refresh, which may call
    // this method again and must then find nothing left to do.
    if (decision.consume) stores_.focusProject->reset();
    if (decision.select) select(*decision.select);
}

// Builds one entry for each offered app. The owner becomes the menu's parent and so decides how
// long it lives. Choosing an entry asks to connect by kind alone, with no project, unlike the
// request made in perform.
QMenu* ConnectionsPane::makeConnectMenu(QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("connectAppChoices");
    for (const auto kind : AgentConnectionsPresentation::offered) {
        auto* action = menu->addAction(toQString(AgentConnectionsPresentation::title(kind)) + QStringLiteral("\u2026"));
        action->setObjectName(QStringLiteral("connect-") + toQString(rawValue(kind)));
        QObject::connect(action, &QAction::triggered, this,
                         [this, kind] { stores_.connectApp(AgentConnectRequest::make(kind)); });
    }
    return menu;
}

// Brings the whole pane in line with the stores: the heading first, then the load state, the rows,
// the selection and last the detail. It rebuilds everything each time, so it can be called after
// any change.
void ConnectionsPane::refresh() {
    const auto target = stores_.connections.agentConnectionTargetProject();
    const auto locale = stores_.locale();
    const auto heading = List::heading(target ? std::optional(target->projectName) : std::nullopt);
    heading_->setText(toQString(heading.value_or("")));
    heading_->setVisible(heading.has_value());
    header_->setVisible(heading.has_value());

    const auto state = List::paneState(target.has_value(), stores_.connections.agentConnectionsLoadState());
    const bool listed = state.kind == AgentConnectionsPaneState::Kind::list;
    // Outside the list state the rows are emptied, so selected() finds nothing and the detail and
    // disconnect actions have no connection to act on.
    ordered_ = listed ? List::scoped(stores_.connections.agentConnections(),
                                     target ? std::optional(target->serverProjectID) : std::nullopt, locale)
                      : std::vector<AgentConnection>{};
    // The old selection is checked against the new rows, since its connection may be gone. Later
    // steps rely on selection_ having been brought up to date here.
    const auto kept = List::selection(selection_, ordered_);
    // A notice never outlives the selection it was shown for.
    if (kept != selection_) notice_.reset();
    selection_ = kept;

    message_->setText(toQString(state.sentence));
    // The message row and the list area take turns: exactly one of them is shown.
    message_->setVisible(!listed);
    stateRow_->setVisible(!listed);
    retry_->setVisible(state.kind == AgentConnectionsPaneState::Kind::failed);
    listArea_->setVisible(listed);
    list_->setVisible(listed);
    connect_->setVisible(listed);
    disconnect_->setVisible(listed);

    // Clearing the list and setting the current row would send currentRowChanged, whose handler
    // takes the keyboard focus. Without the blocker, a store change in the background would pull
    // the focus away from wherever the user is typing. It holds until this method returns.
    const QSignalBlocker blocker(list_);
    list_->clear();
    // Stays -1 if no row has the selected id, which leaves the list without a current row.
    int current = -1;
    for (std::size_t index = 0; index < ordered_.size(); ++index) {
        const auto& connection = ordered_[index];
        const QString title = toQString(AgentConnectionsPresentation::title(connection.clientKind));
        const QString status = toQString(List::status(connection));
        auto* item = new QListWidgetItem(title + QStringLiteral(" \u2014 ") + status, list_);
        // Assistive technology gets a comma between title and status in place of the dash in the
        // item's text.
        item->setData(Qt::AccessibleTextRole, title + QStringLiteral(", ") + status);
        item->setData(kindRole, static_cast<int>(connection.clientKind));
        item->setData(statusRole, status);
        item->setData(disconnectedRole, connection.status == AgentConnectionStatus::disconnected);
        if (connection.id == selection_) current = static_cast<int>(index);
    }
    list_->setCurrentRow(current);
    const bool isSignedIn = signedIn();
    // Starting a connection needs a signed-in user, while the list itself stays visible without
    // one.
    connect_->setEnabled(isSignedIn);
    emptyConnect_->setEnabled(isSignedIn);
    refreshDetail();

    // Compares ids in order, so an added, removed or moved row counts as a change but a new status
    // does not. It keeps the focus request from being tried on every notification.
    std::vector<UUID> ids;
    ids.reserve(ordered_.size());
    for (const auto& connection : ordered_) ids.push_back(connection.id);
    if (ids != shownIDs_) {
        // Stored before consumeFocus runs: that may select a row and so call refresh again, which
        // then sees the same ids and doesn't go round once more.
        shownIDs_ = std::move(ids);
        consumeFocus(false);
    }
}

// Returns a copy, so callers can keep using it after a refresh has replaced ordered_. An empty
// selection_ equals no id and gives an empty result.
std::optional<AgentConnection> ConnectionsPane::selected() const {
    const auto found = std::ranges::find_if(ordered_, [&](const auto& c) { return c.id == selection_; });
    return found == ordered_.end() ? std::nullopt : std::optional<AgentConnection>(*found);
}

// Finds the binding whose server project is the connection's. Without one there is nothing to load
// the setup for, and copyHandoff returns early.
std::optional<SharedWorkspaceProjectBinding> ConnectionsPane::sharedProject(const AgentConnection& connection) const {
    for (auto& binding : stores_.bindings()) {
        if (binding.serverProjectID == connection.projectID) return binding;
    }
    return std::nullopt;
}

// A notice without a failure sentence means "copied"; one with a sentence means something failed.
// The id ties it to the connection it was made for.
bool ConnectionsPane::isCopied(const AgentConnection& connection) const {
    return notice_ && notice_->connectionID == connection.id && !notice_->failure;
}

// The one way in for clicks, keys, the focus request and the step after a disconnect. An id that
// is not in the rows is ignored, while an empty one is let through to clear the selection.
void ConnectionsPane::select(const std::optional<UUID>& connectionID) {
    if (connectionID && std::ranges::none_of(ordered_, [&](const auto& c) { return c.id == *connectionID; })) return;
    // Checked here as well as in refresh: once selection_ has been overwritten below, refresh can
    // no longer tell that it changed.
    if (connectionID != selection_) notice_.reset();
    selection_ = connectionID;
    refresh();
}

// Redraws just the detail, as the rows show nothing of the notice.
void ConnectionsPane::setNotice(std::optional<Notice> notice) {
    notice_ = std::move(notice);
    refreshDetail();
}

// Fills the detail column from the selected connection without touching the rows, which makes it
// enough for a new notice or a disconnect starting.
void ConnectionsPane::refreshDetail() {
    const auto shown = selected();
    const bool isSignedIn = signedIn();
    // The page and the bar's button are set before the early return, since both must also be right
    // when nothing is selected.
    detailStack_->setCurrentWidget(shown ? detail_ : empty_);
    disconnect_->setEnabled(!disconnecting_ && List::canDisconnect(shown, isSignedIn));
    if (!shown) return;
    const auto detail = List::detail(*shown, stores_.now(), stores_.locale(), stores_.timeZone());
    detailTile_->setKind(shown->clientKind);
    detailTitle_->setText(toQString(detail.appTitle));
    detailText_->setText(toQString(List::reportsTo(detail.projectName)));
    // Valid because makeDetail stored a Dot in this member.
    static_cast<Dot*>(statusDot_)->setColour(toneColour(detail.tone));
    detailStatus_->setText(toQString(detail.status));
    // Of the tones, attention alone colours the words; the others keep normal ink and show in the
    // dot.
    setColour(detailStatus_, detail.tone == AgentConnectionDetail::Tone::attention
                                 ? Theme::color(DovedeColor::warning)
                                 : Theme::ink());
    // Empty when the connection's state offers no action, in which case the link is hidden and its
    // text cleared.
    const auto action = title(detail.action);
    statusAction_->setVisible(action.has_value());
    statusAction_->setText(action ? toQString(*action) : QString());
    statusAction_->setEnabled(isSignedIn);
    lastUsed_->setText(toQString(detail.lastUsed));
    connected_->setText(toQString(detail.connected));
    capabilities_->setText(toQString(detail.capabilities));

    // Asks for the id too: an answer may arrive after the user has moved to another connection,
    // and it must not appear under that one.
    const bool failed = notice_ && notice_->connectionID == shown->id && notice_->failure;
    failure_->setText(failed ? toQString(*notice_->failure) : QString());
    failure_->setVisible(failed);

    // The same condition as for the button under the list, so the two are enabled and disabled
    // together.
    detailDisconnect_->setEnabled(!disconnecting_ && List::canDisconnect(shown, isSignedIn));
    const auto button = List::copyButton(*shown, sharedProject(*shown).has_value(), isSignedIn, isCopied(*shown));
    copy_->setText(toQString(button.title));
    PlainToolTip::set(copy_, toQString(button.help));
    copy_->setEnabled(button.isEnabled);
}

// Carries out the status link's action. Connecting passes the connection's project along with the
// app, and refreshing reads the list again; an effect of none does nothing.
void ConnectionsPane::perform(const AgentConnection& connection) {
    const auto action = AgentConnectionsPresentation::action(connection);
    const auto effect = List::effect(action, connection);
    switch (effect.kind) {
        case AgentConnectionActionEffect::Kind::connect:
            stores_.connectApp(AgentConnectRequest::make(effect.clientKind, effect.projectID));
            return;
        case AgentConnectionActionEffect::Kind::refresh:
            stores_.tasks.start(stores_.connections.refreshAgentConnections());
            return;
        case AgentConnectionActionEffect::Kind::none: return;
    }
}

// Loads the project's setup, then puts either the prompt for this app or the bare address on the
// clipboard. The outcome comes back as a notice: a failure sentence, or "copied" for a limited
// time.
void ConnectionsPane::copyHandoff(const AgentConnection& connection, bool prompt) {
    const auto binding = sharedProject(connection);
    if (!binding) return;
    // Removes an earlier "copied" or failure first, so that it isn't taken for the result of this
    // copy while the load is running.
    setNotice(std::nullopt);
    // The task belongs to the stores, not to the pane, so its answer can come after the pane has
    // been destroyed. The id and kind are copied for the same reason.
    QPointer<ConnectionsPane> guard(this);
    const UUID id = connection.id;
    const auto kind = connection.clientKind;
    stores_.tasks.start(stores_.connections.loadAgentConnectionSetup(*binding),
                        [guard, id, kind, prompt](ConnectionsStore::SetupResult answer) {
                            if (!answer) {
                                // On failure the clipboard is left as it was.
                                if (guard) guard->setNotice(Notice{id, answer.error().message});
                                return;
                            }
                            // The clipboard is cleared only once there is something to put on it.
                            QClipboard* clipboard = QGuiApplication::clipboard();
                            clipboard->clear();
                            auto* data = new QMimeData;
                            data->setText(toQString(prompt ? AgentConnectionSetupPresentation::setupPrompt(*answer, kind)
                                                           : answer->mcpURL));
                            // The clipboard takes ownership of the data, so it is not deleted
                            // here.
                            clipboard->setMimeData(data);
                            // Tested after the clipboard is filled, so a copy still completes if
                            // the pane was closed during the load; just the notice is skipped.
                            if (!guard) return;
                            guard->setNotice(Notice{id, std::nullopt});
                            // Each copy times its own "Copied"; whichever ends first clears it.
                            guard->copyTimers_.push_back(
                                guard->stores_.scheduler.schedule(List::copiedSeconds, [guard, id] {
                                    if (!guard) return;
                                    // By the time this fires the notice may belong to another
                                    // connection or report a failure, and neither is this timer's
                                    // to clear.
                                    if (guard->notice_ && guard->notice_->connectionID == id &&
                                        !guard->notice_->failure) {
                                        guard->setNotice(std::nullopt);
                                    }
                                }));
                        });
}

// Up and Down move the selection by one row and stop at the ends. Other keys, and all keys while
// the list is empty, go to the base class.
void ConnectionsPane::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || ordered_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto found = std::ranges::find_if(ordered_, [&](const auto& c) { return c.id == selection_; });
    const int current = found == ordered_.end() ? -1 : static_cast<int>(found - ordered_.begin());
    // With three rows, Down on the last gives 3, held to 2. With no selection the start is -1, so
    // Down gives 0, and Up gives -2, held to 0: either key picks the first row.
    const int index = std::clamp(current + step, 0, static_cast<int>(ordered_.size()) - 1);
    select(ordered_[index].id);
    event->accept();
}

void ConnectionsPane::askToDisconnect() {
    if (const auto connection = selected(); connection && disconnect_->isEnabled()) ask(*connection);
}

// Asks before disconnecting, for both disconnect buttons. It refuses while a question is still
// there, while a disconnect is running, or when this connection can't be disconnected, so two
// questions can't stand at once.
void ConnectionsPane::ask(const AgentConnection& connection) {
    if (question_ || disconnecting_ || !List::canDisconnect(connection, signedIn())) return;
    auto* question = new KitAlert(toQString(List::disconnectTitle(connection)), toQString(disconnectMessage), this);
    question_ = question;
    question->setObjectName("disconnectQuestion");
    auto* cancel = question->addButton("Cancel", KitAlert::Role::cancel, "cancelDisconnect");
    question->addButton("Disconnect", KitAlert::Role::destructive, "confirmDisconnect");
    // Return therefore cancels, and disconnecting takes a deliberate choice.
    question->setDefaultButton(cancel);
    // The connection is captured by value, so the answer applies to the one named in the question
    // even if the selection changes while it is open.
    QObject::connect(question, &QDialog::accepted, this, [this, connection] { runDisconnect(connection); });
    // A new question becomes possible once the old dialog is destroyed, not merely answered.
    QObject::connect(question, &QObject::destroyed, this, [this] { question_ = nullptr; });
    // open returns at once; the answer arrives through the accepted signal connected above.
    question->open();
}

// Runs the disconnect the user confirmed. disconnecting_ allows one at a time, and the redraw that
// follows setting it disables both buttons until the answer is in.
void ConnectionsPane::runDisconnect(const AgentConnection& connection) {
    if (disconnecting_) return;
    const UUID disconnected = connection.id;
    // The rows are copied now because the callback needs their old order, with the disconnected
    // one still in it, to choose what to select next.
    const auto before = ordered_;
    disconnecting_ = true;
    refreshDetail();
    QPointer<ConnectionsPane> guard(this);
    stores_.tasks.start(stores_.connections.disconnectAgentConnection(disconnected),
                        [guard, disconnected, before](std::optional<std::string> sentence) {
                            if (!guard) return;
                            // Reset before the refreshes below, which read it to enable the
                            // buttons again.
                            guard->disconnecting_ = false;
                            if (sentence) {
                                // Set directly instead of through setNotice, since the refresh at
                                // the end redraws the detail anyway.
                                guard->notice_ = Notice{disconnected, std::move(sentence)};
                            } else {
                                // Brings ordered_ up to date first: the next selection is chosen
                                // from it, and select ignores an id that isn't in it.
                                guard->refresh();
                                guard->select(List::selectionAfterDisconnecting(disconnected, before, guard->ordered_));
                            }
                            // Needed on the failure path to show the sentence, and on success when
                            // select returned early without redrawing.
                            guard->refresh();
                        });
}

}  // namespace dovede::app
