/*
 * Supplies the small widgets the screen's cards are built from: labels, headers, symbols, chips,
 * panels and a wrapping grid. The factory functions return a widget owned by its Qt parent, and
 * the caller puts it in a layout. A chip stacks two of these pieces, with a Panel painting the
 * capsule behind a text() label. ChipGrid has no Qt layout: it reports its height through
 * heightForWidth and sets item geometry in place(), and the two must walk the rows alike.
 */
#include "app/screens/vizaduze/VizaduzeParts.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/platform/Symbols.hpp"

namespace dovede::app::VizaduzeParts {

namespace {

// No label of the screen is read past this many characters: the screen's own sentences are
// shorter, and a page of someone's text is never laid out whole.
constexpr std::size_t labelCharacters = 2'000;

}  // namespace

// The value is cut to labelCharacters before the label sees it. Just a count of 1 turns wrapping
// off; 0 wraps with no line limit, and 2 wraps and stops after two lines.
QWidget* text(const QString& value, const QFont& font, const QColor& color, int lines, QWidget* parent) {
    auto* label = new WrappingLabel(shownLabelText(value, labelCharacters), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(lines != 1);
    if (lines > 1) label->setMaximumLines(lines);
    return label;
}

QWidget* sectionHeader(std::string_view title, std::string_view detail, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName("sectionHeader");
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* titleLabel = text(toQString(title), Theme::font(17, QFont::DemiBold), Theme::ink(), 0, header);
    titleLabel->setObjectName("sectionHeaderTitle");
    layout->addWidget(titleLabel);
    auto* detailLabel = text(toQString(detail), Theme::font(12.5), Theme::inkMeta(), 0, header);
    detailLabel->setObjectName("sectionHeaderDetail");
    layout->addWidget(detailLabel);
    return header;
}

QLabel* symbol(std::string_view name, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(Symbols::tinted(name, size, color, label->devicePixelRatioF()));
    label->setAccessibleName(QString());
    return label;
}

QWidget* awayNote(const QString& line, bool isCurrent, QWidget* parent) {
    auto* note = new QWidget(parent);
    note->setObjectName("awayNote");
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(0, 2, 0, 6);
    layout->setSpacing(5);
    const QColor info = Theme::color(DovedeColor::info);
    layout->addWidget(symbol(isCurrent ? "airplane" : "calendar", 11, info, note));
    auto* text = new QLabel(line, note);
    text->setTextFormat(Qt::PlainText);
    text->setFont(Theme::font(11.5, QFont::Medium));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, info);
    text->setPalette(palette);
    layout->addWidget(text, 1);
    note->setAccessibleName(line);
    return note;
}

QWidget* alignedWithCards(QWidget* widget, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName("cardAligned");
    auto* layout = new QHBoxLayout(holder);
    const QMarginsF shadow = ShellChrome::cardShadowMargins();
    layout->setContentsMargins(static_cast<int>(shadow.left()), 0, static_cast<int>(shadow.right()), 0);
    // Takes the widget from its present parent. Qt hides a visible widget when its parent changes,
    // so a caller that moves one already shown must show it again.
    widget->setParent(holder);
    layout->addWidget(widget);
    return holder;
}

Panel::Panel(QColor fill, double radius, QWidget* parent) : QWidget(parent), fill_(fill), radius_(radius) {}

void Panel::setFill(QColor fill) {
    fill_ = fill;
    update();
}

void Panel::setOutline(QColor outline) {
    outline_ = outline;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Limits the radius to a capsule: a chip asks for 1000, and at a widget height of 24 the area
    // is 23 high, so 11.5 is used.
    const double radius = std::min(radius_, area.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, fill_);
    if (outline_.alpha() > 0) {
        painter.setPen(QPen(outline_, 1));
        painter.drawPath(shape);
    }
}

QWidget* chip(const QString& value, int horizontalPadding, int verticalPadding, QWidget* parent) {
    auto* panel = new Panel(Theme::quiet(), 1000, parent);
    panel->setObjectName("labelChip");
    panel->setOutline(Theme::color(DovedeColor::ink, 0.08));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    auto* label = text(value, Theme::font(11.5, QFont::Medium), Theme::inkMeta(), 0, panel);
    layout->addWidget(label);
    panel->setAccessibleName(value);
    return panel;
}

ChipGrid::ChipGrid(int minimumColumnWidth, int spacing, QWidget* parent)
    : QWidget(parent), minimumColumnWidth_(minimumColumnWidth), spacing_(spacing) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Takes ownership through the Qt parent. A child added to a visible parent stays hidden until
// shown, hence show(); updateGeometry tells the outer layout of the new height, and place() sets
// positions now because no resize may follow.
void ChipGrid::addItem(QWidget* item) {
    item->setParent(this);
    items_.push_back(item);
    item->show();
    updateGeometry();
    place();
}

// Solves n * minimum + (n - 1) * spacing <= width for n. With 180 and 8, a width of 556 gives 564
// / 188 = 3 columns and 555 gives 2. The floor of 1 also keeps the row loops advancing and the
// cell division away from zero.
int ChipGrid::columnCount(int width) const {
    return std::max(1, (width + spacing_) / (minimumColumnWidth_ + spacing_));
}

// Repeats the row walk of place() without moving items, so a change to one needs the same change
// in the other. Spacing is counted from the second row on: rows 20 and 24 high with spacing 6 give
// 50.
int ChipGrid::heightForWidth(int width) const {
    if (items_.empty()) return 0;
    const int columns = columnCount(width);
    const int cell = (width - spacing_ * (columns - 1)) / columns;
    int height = 0;
    for (std::size_t start = 0; start < items_.size(); start += static_cast<std::size_t>(columns)) {
        int rowHeight = 0;
        for (std::size_t index = start; index < std::min(items_.size(), start + static_cast<std::size_t>(columns)); ++index) {
            const QWidget* item = items_[index];
            const int itemWidth = std::min(cell, item->sizeHint().width());
            rowHeight = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(itemWidth)
                                                                      : item->sizeHint().height());
        }
        height += rowHeight + (start == 0 ? 0 : spacing_);
    }
    return height;
}

QSize ChipGrid::sizeHint() const {
    const int width = std::max(minimumColumnWidth_, this->width());
    return {width, heightForWidth(width)};
}

// Half a column lets the outer layout squeeze the grid below one full column. The height is still
// worked out for at least the minimum width, so a very small current width does not inflate it.
QSize ChipGrid::minimumSizeHint() const { return {minimumColumnWidth_ / 2, heightForWidth(std::max(width(), minimumColumnWidth_))}; }

void ChipGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ChipGrid::place() {
    const int width = std::max(1, this->width());
    const int columns = columnCount(width);
    // Whole-number division may leave a few pixels at the right: 560 wide with 3 columns and
    // spacing 8 gives cells of 181 and 1 over.
    const int cell = (width - spacing_ * (columns - 1)) / columns;
    int y = 0;
    for (std::size_t start = 0; start < items_.size(); start += static_cast<std::size_t>(columns)) {
        int rowHeight = 0;
        const std::size_t end = std::min(items_.size(), start + static_cast<std::size_t>(columns));
        for (std::size_t index = start; index < end; ++index) {
            QWidget* item = items_[index];
            const int itemWidth = std::min(cell, item->sizeHint().width());
            const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
            const int column = static_cast<int>(index - start);
            item->setGeometry(column * (cell + spacing_), y, itemWidth, itemHeight);
            rowHeight = std::max(rowHeight, itemHeight);
        }
        y += rowHeight + spacing_;
    }
}

}  // namespace dovede::app::VizaduzeParts
