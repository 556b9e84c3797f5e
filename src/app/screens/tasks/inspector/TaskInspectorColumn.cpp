/*
 * Builds the inspector column beside the board: a header with title, detail and expand button
 * above a scrolling task form. The constructor makes the widgets once, with the texts empty;
 * `setHeader` fills them in later and may be called again whenever the shown task changes. A press
 * of the expand button is only passed on as a signal, so opening the larger editor is left to
 * whoever listens.
 */
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

TaskInspectorColumn::TaskInspectorColumn(QWidget* parent, NetworkReachability* reachability) : QWidget(parent) {
    setObjectName("taskInspectorColumn");
    setAccessibleName("Task inspector");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ElidedTextLabel(QString(), 2, this);
    title_->setObjectName("taskInspectorTitle");
    title_->setFont(Theme::font(17, QFont::DemiBold));
    title_->setTextColor(Theme::ink());
    detail_ = KitLabels::make(QString(), Theme::font(12.5), Theme::inkMeta(), this);
    detail_->setObjectName("taskInspectorDetail");
    detail_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    // The stretch of 1 gives the texts the spare width, which keeps the fixed 28-pixel button at
    // the trailing edge.
    header->addLayout(texts, 1);
    header->addSpacing(8);
    expand_ = new QToolButton(this);
    expand_->setObjectName("expandTaskEditorButton");
    expand_->setFixedSize(28, 28);
    expand_->setCursor(Qt::PointingHandCursor);
    expand_->setIcon(QIcon(Symbols::tinted("arrow.up.left.and.arrow.down.right", 12, Theme::accent(),
                                           devicePixelRatioF())));
    expand_->setIconSize(QSize(12, 12));
    // `HexArgb` keeps the 0.9 opacity in the style sheet; the default `name()` format would drop
    // the alpha.
    expand_->setStyleSheet(QString("QToolButton { background: %1; border: none; border-radius: 9px; }")
                               .arg(Theme::color(DovedeColor::inset, 0.9).name(QColor::HexArgb)));
    // The 9 matches the button's 9px corner radius, so change both together.
    KeyboardRing::attach(expand_, 9);
    header->addWidget(expand_, 0, Qt::AlignTop);
    column->addLayout(header);

    content_ = new TaskInspectorContent(88, nullptr, reachability);
    scroll_ = InspectorChrome::verticalScroll(content_, 2, this);
    column->addWidget(scroll_, 1);
    connect(expand_, &QToolButton::clicked, this, &TaskInspectorColumn::expandRequested);
}

void TaskInspectorColumn::setHeader(const QString& title, const QString& detail, const QString& expandTooltip) {
    title_->setText(title);
    detail_->setText(detail);
    expand_->setToolTip(expandTooltip);
    // The button shows only an icon, so screen readers need the tooltip's words as its name.
    expand_->setAccessibleName(expandTooltip);
}

}  // namespace dovede::app
