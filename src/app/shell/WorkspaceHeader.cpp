/*
 * Draws the header over the main pane: a symbol tile, title and description, the display mode
 * picker and the new task button. The constructor builds the row once, and refresh() then refills
 * it from the selection store's section, surface and mode. Clicks go the other way: the picker
 * writes the mode to the store, and the button only emits captureRequested. The header does not
 * subscribe to the store, so its owner calls refresh() after a change.
 */
#include "app/shell/WorkspaceHeader.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/platform/Symbols.hpp"
#include "app/kit/SegmentedPicker.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/shell/ShellPickerPresentation.hpp"
#include "core/projections/shell/WorkspaceHeaderPresentation.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::app {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// `selection` is kept by reference and must outlive the header. `hasGovernedMomentum` may be left
// empty, which counts as false.
WorkspaceHeader::WorkspaceHeader(SelectionStore& selection, QWidget* parent,
                                 std::function<bool()> hasGovernedMomentum)
    : QWidget(parent),
      selection_(selection),
      hasGovernedMomentum_(std::move(hasGovernedMomentum)),
      tile_(new QLabel(this)),
      title_(new QLabel(this)),
      description_(new QLabel(this)),
      displayModePicker_(new SegmentedPicker(
          {QColor(Qt::transparent), Theme::quiet(), Theme::inset(), Theme::ink(), Theme::inkMeta(), 18, 16}, this)),
      newTaskButton_(new QPushButton(this)) {
    setObjectName("workspaceHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    tile_->setObjectName("workspaceHeaderTile");
    tile_->setFixedSize(44, 44);
    tile_->setAlignment(Qt::AlignCenter);
    // HexArgb keeps the colour's alpha in the style sheet; the plain name() form would drop it and
    // paint a translucent colour solid.
    tile_->setStyleSheet(QString("background: %1; border-radius: 16px;").arg(Theme::quiet().name(QColor::HexArgb)));
    row->addWidget(tile_, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout();
    titles->setSpacing(6);
    title_->setObjectName("workspaceHeaderTitle");
    // Plain text stops QLabel from guessing at rich text, so a title containing angle brackets
    // shows as written.
    title_->setTextFormat(Qt::PlainText);
    QFont titleFont = Theme::font(35, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.6);
    title_->setFont(titleFont);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::ink());
    title_->setPalette(titlePalette);
    description_->setObjectName("workspaceHeaderDescription");
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    // Set before the height limit below, which is measured from this font: a line spacing of 20
    // gives 20 * 2 + 2 = 42 pixels.
    description_->setFont(Theme::font(15.5));
    QPalette descriptionPalette = description_->palette();
    descriptionPalette.setColor(QPalette::WindowText, Theme::inkSoft());
    description_->setPalette(descriptionPalette);
    // At most two lines.
    description_->setMaximumHeight(QFontMetrics(description_->font()).lineSpacing() * 2 + 2);
    titles->addWidget(title_);
    titles->addWidget(description_);
    row->addLayout(titles, 1);
    row->addSpacing(16);

    displayModePicker_->setObjectName("displayModePicker");
    displayModePicker_->setAccessibleName("Display mode");
    row->addWidget(displayModePicker_, 0, Qt::AlignTop);
    connect(displayModePicker_, &SegmentedPicker::segmentClicked, this, [this](int index) {
        // The list is built again from the current mode, and the index is looked up in it, so it
        // has to keep the order refresh() gave the picker. at() throws on an index past the end
        // instead of reading beyond the list.
        const auto segments = ShellPickerPresentation::displayModeSegments(selection_.displayMode());
        // The store notifies only when the mode really changes.
        selection_.setDisplayMode(segments.at(static_cast<std::size_t>(index)).value);
    });

    newTaskButton_->setObjectName("newTaskButton");
    newTaskButton_->setText(qs(WorkspaceHeaderPresentation::newTaskButtonTitle()));
    newTaskButton_->setIcon(Symbols::tinted("plus", 14, Theme::accent(), devicePixelRatioF()));
    newTaskButton_->setToolTip(qs(WorkspaceHeaderPresentation::newTaskButtonTooltip()));
    newTaskButton_->setCursor(Qt::PointingHandCursor);
    newTaskButton_->setFont(Theme::font(14, QFont::Medium));
    // The hover colour is the wash darkened by a factor of 108, which divides its brightness by
    // 1.08: a value of 216 becomes 200.
    newTaskButton_->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: none; border-radius: 17px;"
                                          " padding: 8px 14px 8px 12px; }"
                                          "QPushButton:hover { background: %3; }")
                                      .arg(Theme::accent().name(), Theme::accentWash().name(QColor::HexArgb),
                                           Theme::accentWash().darker(108).name(QColor::HexArgb)));
    // The ring's radius repeats the 17px corner radius in the style sheet above; change both
    // together so the ring follows the button's edge.
    KeyboardRing::attach(newTaskButton_, 17);
    row->addWidget(newTaskButton_, 0, Qt::AlignTop);
    connect(newTaskButton_, &QPushButton::clicked, this, &WorkspaceHeader::captureRequested);

    // Comes last because it writes to the widgets set up above and decides whether the picker and
    // button show at all.
    refresh();
}

void WorkspaceHeader::addTrailingControl(QWidget* control) {
    // The control lands after the new task button, in order of adding, and the layout makes it a
    // child of the header.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout())) row->addWidget(control, 0, Qt::AlignTop);
}

void WorkspaceHeader::refresh() {
    // The callback is tested before it is called, since calling an empty std::function throws.
    const auto content = WorkspaceHeaderPresentation::content(selection_.selectedNavigation(), selection_.taskSurfaceKind(),
                                                              hasGovernedMomentum_ && hasGovernedMomentum_());
    tile_->setPixmap(Symbols::tinted(content.symbolName, 20, Theme::inkMeta(), devicePixelRatioF()));
    title_->setText(qs(content.title));
    description_->setText(qs(content.description));
    std::vector<SegmentedPicker::Segment> segments;
    // The segments are rebuilt even when the picker is about to be hidden, so it is already
    // current when a later refresh shows it.
    for (const auto& segment : ShellPickerPresentation::displayModeSegments(selection_.displayMode())) {
        segments.push_back({qs(segment.label), segment.selected, segment.enabled, qs(segment.helpText)});
    }
    displayModePicker_->setSegments(segments, "displayModeSegment");
    displayModePicker_->setVisible(content.showsDisplayModePicker);
    newTaskButton_->setVisible(content.showsNewTaskButton);
}

}  // namespace dovede::app
