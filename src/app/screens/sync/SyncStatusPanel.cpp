/*
 * Shows the sync state as a freshness line, labelled rows, a collapsible set of detail rows and
 * two buttons. The constructor builds the fixed widgets once and ends with refresh, which gathers
 * the stores' values into one input, has it projected into texts, tones and flags, and updates the
 * widgets only when that projection differs from the last. Both row lists go through rebuildRows,
 * which keeps existing rows where it can. The buttons start work on the stores' task scope and do
 * not touch the widgets themselves, so results appear at a later refresh.
 */
#include "app/screens/sync/SyncStatusPanel.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/EditorSubsection.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/projections/shell/SidebarPresentation.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/projections/sync/SyncStatusPanelPresentation.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

// A row's value: plain text aligned to the trailing edge, wrapped anywhere (a deep path
// has no spaces) onto at most three lines, selectable and copyable as it is.
class SyncStatusValueText final : public QTextEdit {
public:
    explicit SyncStatusValueText(QWidget* parent) : QTextEdit(parent) {
        SelectableAddressText::dressAsCopyableText(*this, Qt::AlignRight);
    }

    // Can be called again on a row that stays: font, colour and text are all set anew, so nothing
    // carries over from the row shown before.
    void display(const SyncStatusRow& row) {
        QFont font = Theme::font(12.5, row.monospaced ? QFont::Normal : QFont::Medium);
        if (row.monospaced) {
            font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
            font.setStyleHint(QFont::Monospace);
        }
        setFont(font);
        // The text is laid out by the document, whose default font is set along with the widget's
        // so that the measured height and the line limit use the same font.
        document()->setDefaultFont(font);
        QPalette colours = palette();
        colours.setColor(QPalette::Text,
                         row.tone == SyncStatusRow::Tone::critical ? Theme::color(DovedeColor::critical) : Theme::ink());
        setPalette(colours);
        const QString text = QString::fromStdString(row.value);
        // Setting the text again would drop the reader's selection and cursor, so a refresh with
        // the same value leaves it alone.
        if (toPlainText() != text) setPlainText(text);
        setAccessibleDescription(text);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    // Lays the document out at the given width and takes its height, capped at three line
    // spacings. With a spacing of 16, a two-line value keeps its own height, while a six-line path
    // is cut to 48. Setting the text width changes the document even though the method is const.
    int heightForWidth(int width) const override {
        document()->setTextWidth(width);
        const int lines = QFontMetrics(font()).lineSpacing() * 3;
        return std::min(static_cast<int>(std::ceil(document()->size().height())), lines);
    }
    QSize sizeHint() const override {
        // The width the text would need on a single line, with 4 pixels to spare. A value
        // measuring 200 asks for 204; one measuring 500 asks for 320 and wraps.
        const int natural = QFontMetrics(font()).horizontalAdvance(toPlainText()) + 4;
        return {std::min(natural, 320), heightForWidth(std::min(natural, 320))};
    }
    QSize minimumSizeHint() const override { return {60, QFontMetrics(font()).lineSpacing()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        const int wanted = heightForWidth(width());
        // The height depends on the width, so a new width can call for a different height. The
        // layout is asked again only on a mismatch, which lets the exchange settle once the two
        // agree.
        if (height() != wanted) updateGeometry();
    }
};

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The freshness line's dot: a filled circle of 8 points.
class FreshnessDot final : public QWidget {
public:
    explicit FreshnessDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
    void setColor(const QColor& color) {
        if (color_ == color) return;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// Makes a button that looks like accent-coloured text. The style sheet takes its three colours in
// order: normal, hover, disabled. The disabled one is written with its alpha channel, since a
// plain colour name would lose the 0.45 opacity.
QPushButton* plainButton(const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13.5, QFont::DemiBold));
    button->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none; padding: 0; }"
                                  "QPushButton:hover { color: %2; }"
                                  "QPushButton:disabled { color: %3; }")
                              .arg(Theme::accent().name(), Theme::accent().darker(125).name(),
                                   Theme::color(DovedeColor::accent, 0.45).name(QColor::HexArgb)));
    return button;
}

}  // namespace

// The email and device noun are fixed for the panel's lifetime; everything else shown is read from
// the stores at each refresh.
SyncStatusPanel::SyncStatusPanel(const SyncStatusStores& stores, std::optional<std::string> accountEmail, std::string deviceNoun,
                                 QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      accountEmail_(std::move(accountEmail)),
      deviceNoun_(std::move(deviceNoun)),
      section_(new EditorSubsection("Sync", this)) {
    setObjectName("syncStatusPanel");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section_);
    auto* content = section_->contentLayout();
    content->setAlignment(Qt::AlignTop);

    auto* freshness = new QHBoxLayout();
    freshness->setSpacing(8);
    auto* dot = new FreshnessDot(section_->box());
    dot->setObjectName("syncFreshnessDot");
    // Kept as a plain widget because its class is local to this source; refresh casts it back to
    // set the colour.
    freshnessDot_ = dot;
    freshnessText_ = KitLabels::make({}, Theme::font(13.5, QFont::DemiBold), Theme::ink(), section_->box());
    freshnessText_->setObjectName("syncFreshnessText");
    freshness->addWidget(freshnessDot_, 0, Qt::AlignVCenter);
    freshness->addWidget(freshnessText_, 0, Qt::AlignVCenter);
    freshness->addStretch(1);
    content->addLayout(freshness);

    // Starts empty. refresh fills it, and its place between the freshness line and the toggle is
    // settled here.
    rowsLayout_ = new QVBoxLayout();
    rowsLayout_->setSpacing(8);
    content->addLayout(rowsLayout_);

    detailsToggle_ = new QToolButton(section_->box());
    detailsToggle_->setObjectName("syncDetailsToggle");
    detailsToggle_->setText("Details");
    detailsToggle_->setAccessibleName("Details");
    detailsToggle_->setCheckable(true);
    detailsToggle_->setAutoRaise(true);
    detailsToggle_->setCursor(Qt::PointingHandCursor);
    detailsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    detailsToggle_->setArrowType(Qt::RightArrow);
    detailsToggle_->setFont(Theme::font(12.5, QFont::Medium));
    KeyboardRing::attach(detailsToggle_, 6);
    detailsToggle_->setStyleSheet(QString("QToolButton { color: %1; border: none; background: transparent; padding: 0; }")
                                      .arg(Theme::inkMeta().name(QColor::HexArgb)));
    content->addWidget(detailsToggle_, 0, Qt::AlignLeft);
    details_ = new QWidget(section_->box());
    details_->setObjectName("syncStatusDetails");
    detailsLayout_ = new QVBoxLayout(details_);
    detailsLayout_->setContentsMargins(0, 0, 0, 0);
    detailsLayout_->setSpacing(8);
    // Matches the unchecked toggle. From here on the toggled signal alone keeps the arrow and the
    // visibility in step.
    details_->hide();
    content->addWidget(details_);
    connect(detailsToggle_, &QToolButton::toggled, this, [this](bool open) {
        detailsToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        details_->setVisible(open);
    });

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(18);
    refreshButton_ = plainButton("syncRefreshButton", section_->box());
    resyncButton_ = plainButton("syncResyncButton", section_->box());
    resyncButton_->setText("Resync from server");
    buttons->addWidget(refreshButton_);
    buttons->addWidget(resyncButton_);
    buttons->addStretch(1);
    content->addLayout(buttons);

    // The panel is the connection's context, so the handler is not called once the panel is gone.
    connect(refreshButton_, &QPushButton::clicked, this,
            [this] { stores_.tasks.start(stores_.sync.refreshSharedWorkspaceStateWithRecovery()); });
    connect(resyncButton_, &QPushButton::clicked, this,
            [this] { stores_.tasks.start(stores_.sync.resyncActiveSharedProjectFromServer()); });
    // Must come last, since it writes to the dot, both row layouts and both buttons.
    refresh();
}

// Safe to call as often as the stores change: an unchanged projection returns before any widget is
// touched.
void SyncStatusPanel::refresh() {
    SyncStatusPanelPresentation::Input input;
    const auto& access = stores_.access;
    input.status = stores_.sync.syncStatus();
    input.isWorking = stores_.sync.isWorking();
    input.binding = WorkspaceAccessPolicy::activeSharedProjectBinding(access.context());
    input.now = stores_.now();
    input.accountEmail = accountEmail_;
    input.deviceNoun = deviceNoun_;
    // A binding means a shared project is active, so only the server's sequence, the cached count
    // and the viewer's name are filled in. Without one, only the local log's path and count are.
    // The other side's fields keep their defaults.
    if (input.binding) {
        input.serverLatestSequence = stores_.sync.activeServerLatestSequence();
        input.cachedEventCount = stores_.sync.activeSharedCachedEventCount();
        // The viewer's name stays unset when the account has no member in the shared project.
        if (auto member = access.activeSharedMemberForCurrentAccount()) {
            input.viewerName = TeamMemberDisplayNames::displayName(*member);
        }
    } else {
        if (auto url = stores_.sync.activeLocalEventLogURL()) input.localEventLogPath = url->string();
        input.localEventCount = stores_.sync.activeLocalEventCount();
    }
    auto next = SyncStatusPanelPresentation::project(input);
    // The flag lets the first call through even if the projection happens to equal the
    // default-constructed one; without it the panel could stay blank.
    if (hasRendered_ && next == projection_) return;
    projection_ = std::move(next);
    hasRendered_ = true;

    // The cast holds because the constructor puts a FreshnessDot here and nothing in this source
    // replaces it.
    static_cast<FreshnessDot*>(freshnessDot_)->setColor(Theme::color(projection_.freshnessTone));
    freshnessText_->setText(qs(projection_.freshnessText));
    rebuildRows(section_->box(), rowsLayout_, rows_, projection_.rows);
    rebuildRows(details_, detailsLayout_, detailRows_, projection_.details);
    refreshButton_->setText(qs(projection_.refreshLabel));
    refreshButton_->setEnabled(projection_.buttonsEnabled);
    resyncButton_->setVisible(projection_.showsResync);
    resyncButton_->setEnabled(projection_.buttonsEnabled);
}

// Brings the shown rows in line with the wanted ones, for either the main list or the details. The
// caller passes the layout and the vector that belong together, and afterwards the vector holds
// one entry per row in the same order.
void SyncStatusPanel::rebuildRows(QWidget* parent, QVBoxLayout* layout, std::vector<RowWidgets>& shown,
                                  const std::vector<SyncStatusRow>& rows) {
    // Rows are kept while their labels stay; a switch between a local and a shared project
    // changes the labels and makes them anew.
    bool sameLabels = shown.size() == rows.size();
    // Labels are compared by position, so the same labels in another order also count as a change.
    // A differing row count skips the loop and goes straight to rebuilding.
    for (std::size_t i = 0; sameLabels && i < shown.size(); ++i) {
        sameLabels = shown[i].label->text() == qs(rows[i].label);
    }
    if (!sameLabels) {
        for (auto& row : shown) {
            // The label's parent is the whole line, so deleting it takes the label, the value and
            // the columns along, and Qt removes the line from the layout. The entries then point
            // at deleted widgets, which is why the vector is cleared before new rows are added.
            delete row.label->parentWidget();
        }
        shown.clear();
        for (const auto& row : rows) {
            auto* line = new QWidget(parent);
            line->setObjectName("syncStatusRow");
            auto* columns = new QHBoxLayout(line);
            columns->setContentsMargins(0, 0, 0, 0);
            columns->setSpacing(10);
            auto* label = KitLabels::make(qs(row.label), Theme::font(12.5, QFont::Medium), Theme::inkMeta(), line);
            label->setObjectName("syncStatusRowLabel");
            auto* value = new SyncStatusValueText(line);
            value->setObjectName("syncStatusRowValue");
            // The value is a widget of its own, so it carries the label's text as its name for
            // screen readers; display adds the value as the description.
            value->setAccessibleName(qs(row.label));
            columns->addWidget(label, 0, Qt::AlignTop);
            columns->addSpacing(12);
            columns->addWidget(value, 1);
            layout->addWidget(line);
            shown.push_back({label, value});
        }
    }
    // Runs for kept and new rows alike, as a value or tone can change under the same label. Both
    // lists have equal length by now, so the shared index is valid.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i].value->display(rows[i]);
}

}  // namespace dovede::app
