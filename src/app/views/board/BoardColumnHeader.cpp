/*
 * Lays out a lane's title and card count in one row and fills both from a column projection. The
 * constructor builds empty labels; setColumn then writes the visible texts and the accessible
 * name, and can be called again whenever the column changes.
 */
#include "app/views/board/BoardColumnHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/views/board/BoardLanePanel.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/BoardColumnHeaderPolicy.hpp"
#include "core/projections/BoardColumnPolicy.hpp"

namespace dovede::app {

namespace {

QLabel* laneText(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text keeps Qt from reading a title that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, BoardLanePanel::ink());
    label->setPalette(palette);
    return label;
}

}  // namespace

BoardColumnHeader::BoardColumnHeader(WorkLane lane, QWidget* parent) : QWidget(parent) {
    setObjectName(QString("boardColumnHeader.%1").arg(QString::fromUtf8(rawValue(lane).data(), rawValue(lane).size())));
    QFont titleFont = Theme::font(12.5, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    title_ = laneText(titleFont, this);
    title_->setObjectName("laneTitle");
    count_ = laneText(Theme::font(13, QFont::DemiBold), this);
    count_->setObjectName("laneCount");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(count_, 0, Qt::AlignVCenter);
}

void BoardColumnHeader::setColumn(const BoardColumnProjection& column) {
    title_->setText(QString::fromStdString(BoardColumnHeaderPolicy::displayedTitle(column.title)));
    const auto count = BoardColumnPolicy::cardCount(column);
    count_->setText(QString::number(count));
    // Assistive tools get the title as the projection holds it, not the displayed form, with the
    // count: a title of Backlog with 3 cards reads "Backlog, 3".
    setAccessibleName(QString("%1, %2").arg(QString::fromStdString(column.title)).arg(count));
}

}  // namespace dovede::app
