/*
 * Draws tasks as rows of day cells under a shared day axis, with an optional legend above and a
 * label below. The card builds its children once from its content and hands the axis and the rows
 * the same cell spacing; both place their columns through FlowRowView::cellColumns, which keeps
 * weekday labels over the cells. A row breaks its title and fixes its height at construction, and
 * its painting repeats the same height sums, so the two must change together. Cell drawings come
 * from static pixmap caches that are shared by all rows and, for the hatched one, by the legend.
 */
#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "app/kit/text/PlainToolTip.hpp"

namespace dovede::app {

namespace {

// rowPadding lies above and below a row's content; annotationGap separates the title and cells
// from the stall line under them.
constexpr double rowPadding = 8;
constexpr double annotationGap = 3;

QFont ribbonTitleFont() { return Theme::font(13, QFont::DemiBold); }
QFont downstreamFont() { return Theme::font(11, QFont::Medium); }
QFont annotationFont() { return Theme::font(11.5, QFont::Medium); }
QFont axisFont() { return Theme::font(10, QFont::Medium); }

// The tallest cell, 12, equals the least height a row gives its main band, so a cell never sticks
// out of it. The last return covers a value outside the enumerators.
double cellHeight(TaskFlowDayState state) {
    switch (state) {
        case TaskFlowDayState::moving: return 12;
        case TaskFlowDayState::stalled: return 10;
        case TaskFlowDayState::complete:
        case TaskFlowDayState::notStarted: return 6;
    }
    return 6;
}

// A corner radius of half the height turns the rectangle's short ends into half circles.
void fillCapsule(QPainter& painter, const QRectF& area, const QColor& color) {
    QPainterPath shape;
    const double radius = area.height() / 2;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, color);
}

// A day cell's capsule, drawn once per size and colour: a row paints up to 30 of them, of
// a handful of kinds.
QPixmap capsulePixmap(QSizeF size, const QColor& color, qreal devicePixelRatio) {
    // The key holds all that changes the drawing: the size to two decimals, the pixel ratio and
    // the colour with its alpha, so one colour at two opacities makes two entries.
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1x%2@%3#%4")
                            .arg(size.width(), 0, 'f', 2)
                            .arg(size.height(), 0, 'f', 2)
                            .arg(devicePixelRatio)
                            .arg(color.rgba(), 0, 16);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    // The pixmap is sized in device pixels and rounded up so that no edge is cut: 18.4 wide at a
    // ratio of 1.5 is 27.6, hence 28. Setting the ratio next lets the painter work in logical
    // units.
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                         static_cast<int>(std::ceil(size.height() * devicePixelRatio))));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    fillCapsule(painter, QRectF(QPointF(0, 0), size), color);
    // Painting has to end before the pixmap is copied into the cache and returned.
    painter.end();
    // Cell widths follow the window's width, so resizing keeps adding keys. Emptying the whole
    // cache past 256 entries bounds it at 257, at the cost of redrawing the kinds still in use.
    if (cache.size() > 256) cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

// The day axis over the rows: weekday labels over a week's cells, the first and the last
// date under a month's ends.
class DayAxisView final : public QWidget {
public:
    // Takes the cell count and the spacing of the rows below, because the labels line up with the
    // cells only when both are laid out from the same values.
    DayAxisView(VizaduzePresentation::DayAxis axis, MomentumTimeRange range, int cellCount, double spacing,
                QWidget* parent)
        : QWidget(parent), axis_(std::move(axis)), range_(range), cellCount_(cellCount), spacing_(spacing) {
        setObjectName("flowDayAxis");
        setFixedHeight(QFontMetrics(axisFont()).height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(axisFont());
        painter.setPen(Theme::inkFaint());
        const QRectF area(rect());
        if (range_ == MomentumTimeRange::sevenDays) {
            const auto columns = FlowRowView::cellColumns(cellCount_, width(), spacing_);
            // Stops at the shorter of the two lists, so a missing label leaves its column blank;
            // with no cells nothing is drawn.
            for (std::size_t index = 0; index < columns.size() && index < axis_.weekdays.size(); ++index) {
                painter.drawText(QRectF(columns[index].left(), 0, columns[index].width(), area.height()),
                                 Qt::AlignCenter, toQString(axis_.weekdays[index]));
            }
            return;
        }
        // The two dates are drawn as a pair or not at all.
        if (!axis_.first || !axis_.last) return;
        // These are the outer edges of the cells that cellColumns lays out: at width 480 with
        // spacing 2 they run from 172 to 454, and the dates are aligned to either end.
        const double left = FlowRowView::nameColumnWidth + spacing_;
        const double right = area.width() - FlowRowView::glyphColumnWidth - spacing_;
        painter.drawText(QRectF(left, 0, right - left, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         toQString(*axis_.first));
        painter.drawText(QRectF(left, 0, right - left, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                         toQString(*axis_.last));
    }

private:
    VizaduzePresentation::DayAxis axis_;
    MomentumTimeRange range_;
    int cellCount_;
    double spacing_;
};

}  // namespace

// The glyph is computed from row_, not from the parameter, which has been moved from by then. This
// relies on row_ being declared before glyph_ in the class.
FlowRowView::FlowRowView(TaskFlowRow row, double cellSpacing, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), cellSpacing_(cellSpacing), glyph_(VizaduzePresentation::statusGlyph(row_)) {
    setObjectName("flowRow");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Spoken as one element; away notes beside names are not kept yet, so the summary is
    // the whole label.
    const QString spoken = shownLabelText(row_.accessibilitySummary(), 2 * ShownText::rowLength);
    setAccessibleName(spoken);
    // Only a stalled row gets a tooltip; its annotation is the line that may be cut with an
    // ellipsis when painted.
    if (row_.stall) PlainToolTip::set(this, spoken);
    // The title lines and the downstream text must be set before the heights below, which count
    // them.
    titleLines_ = titleLines(nameColumnWidth);
    if (const auto downstream = row_.downstreamLabel()) downstream_ = toQString(*downstream);
    const double titleHeight = QFontMetricsF(ribbonTitleFont()).lineSpacing() * titleLines_.size();
    const double downstreamHeight = downstream_.isEmpty() ? 0 : 1 + QFontMetricsF(downstreamFont()).lineSpacing();
    // The band is at least as high as the tallest cell. With line spacings of 16, 14 and 14, two
    // title lines and a downstream label give 32 + 15 = 47; a stalled row adds 3 + 14, and the
    // padding 16, for a height of 80.
    const double main = std::max(titleHeight + downstreamHeight, 12.0);
    const double annotation = row_.stall ? annotationGap + QFontMetricsF(annotationFont()).lineSpacing() : 0;
    height_ = static_cast<int>(std::ceil(rowPadding * 2 + main + annotation));
}

// Lays the cells between the name and glyph columns, with one gap before each cell and one after
// the last, hence cellCount + 1 gaps. Seven cells at width 480 with spacing 6 leave 480 - 170 - 24
// - 48 = 238, so each is 34 wide and they start at 176, 216 and so on.
std::vector<QRectF> FlowRowView::cellColumns(int cellCount, double width, double cellSpacing) {
    std::vector<QRectF> columns;
    // Also keeps the division below from meeting a zero count.
    if (cellCount <= 0) return columns;
    const double room = width - nameColumnWidth - glyphColumnWidth - cellSpacing * (cellCount + 1);
    // The floor of 1 keeps the width positive when the gaps alone use up the room.
    const double cell = std::max(1.0, room / cellCount);
    columns.reserve(static_cast<std::size_t>(cellCount));
    double x = nameColumnWidth + cellSpacing;
    for (int index = 0; index < cellCount; ++index) {
        // The top and the height are placeholders: the axis and the row's painting read only the
        // left edge and the width, and set the vertical extent themselves.
        columns.emplace_back(x, 0, cell, 1);
        x += cell + cellSpacing;
    }
    return columns;
}

// Layers a wash, diagonal stripes and an outline into one capsule. The result is cached by size,
// to one decimal, and by pixel ratio.
QPixmap FlowRowView::hatchedCell(QSizeF size, qreal devicePixelRatio) {
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1x%2@%3").arg(size.width(), 0, 'f', 1).arg(size.height(), 0, 'f', 1).arg(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    const double w = size.width();
    const double h = size.height();
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(w * devicePixelRatio)), static_cast<int>(std::ceil(h * devicePixelRatio))));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(0, 0, w, h), h * 0.5, h * 0.5);
    // The clip cuts the square stripe ends to the capsule's rounded shape.
    painter.setClipPath(capsule);
    painter.fillPath(capsule, Theme::color(DovedeColor::criticalWash));
    painter.setPen(QPen(Theme::color(DovedeColor::critical, 0.3), 1.5));
    // Each stripe rises by h over a run of h, so the first one must start at -h for the pattern to
    // reach the left edge: at height 10 the starts are -10, -5, 0 and onward to the width plus 10.
    for (double x = -h; x < w + h; x += 5) painter.drawLine(QPointF(x, h), QPointF(x + h, 0));
    // The clip is lifted so that it does not trim the outline drawn next.
    painter.setClipping(false);
    painter.setPen(QPen(Theme::color(DovedeColor::critical, 0.35), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-unit inset keeps a stroke of width 1 wholly inside the pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), (h - 1) * 0.5, (h - 1) * 0.5);
    painter.end();
    if (cache.size() > 64) cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

// Breaks the title into at most two lines. The layout wraps the first one at the width; the second
// is cut from where that line ended, so no text between them is lost.
QStringList FlowRowView::titleLines(double width) const {
    QStringList lines;
    const QString title = shownLabelText(row_.title);
    QTextLayout layout(title, ribbonTitleFont());
    layout.beginLayout();
    QString rest = title;
    while (true) {
        QTextLine line = layout.createLine();
        // An invalid line means that the text is used up, which ends a title that fits on one
        // line.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            lines.append(QFontMetrics(ribbonTitleFont()).elidedText(title.mid(line.textStart()), Qt::ElideRight,
                                                              static_cast<int>(width)));
            break;
        }
        // Trimming drops the space left at the wrap point.
        lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // There is at least one entry, so a row with an empty title still reserves a title line's
    // height.
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

// The name column's width is fixed, so the height is the same at every width.
int FlowRowView::heightForWidth(int) const { return height_; }

QSize FlowRowView::sizeHint() const { return {480, height_}; }
// The two fixed columns plus 60 for the cells: 170 + 24 + 60 = 254.
QSize FlowRowView::minimumSizeHint() const { return {static_cast<int>(nameColumnWidth + glyphColumnWidth + 60), height_}; }

// Paints from top to bottom: hairline, title block, cells, glyph, then the stall line. The cells
// and the glyph share one centre line, the middle of the main band.
void FlowRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = this->width();
    // The hairline over the line's top edge.
    painter.fillRect(QRectF(0, 0, width, 1), Theme::color(DovedeColor::ink, 0.06));

    const QFontMetricsF titleMetrics(ribbonTitleFont());
    const QStringList& lines = titleLines_;
    // These sums repeat the constructor's; if they differed, the content would no longer fit the
    // height the layout was given.
    const double titleHeight = titleMetrics.lineSpacing() * lines.size();
    const double downstreamHeight = downstream_.isEmpty() ? 0 : 1 + QFontMetricsF(downstreamFont()).lineSpacing();
    const double main = std::max(titleHeight + downstreamHeight, 12.0);
    const double centre = rowPadding + main / 2;

    // Centres the text block in the band. The shift is zero unless the text is lower than the 12
    // that the band is guaranteed.
    double y = rowPadding + (main - titleHeight - downstreamHeight) / 2;
    painter.setFont(ribbonTitleFont());
    painter.setPen(Theme::ink());
    for (const auto& line : lines) {
        painter.drawText(QRectF(0, y, nameColumnWidth, titleMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleMetrics.lineSpacing();
    }
    if (!downstream_.isEmpty()) {
        painter.setFont(downstreamFont());
        painter.setPen(Theme::inkMeta());
        painter.drawText(QRectF(0, y + 1, nameColumnWidth, QFontMetricsF(downstreamFont()).lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, downstream_);
    }

    // The count comes from the row's own cells, so each column index is also valid in row_.cells.
    const auto columns = cellColumns(static_cast<int>(row_.cells.size()), width, cellSpacing_);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const auto state = row_.cells[index].state;
        const double height = cellHeight(state);
        // Cells of different heights are centred on one line: with the centre at 24, a stalled
        // cell of height 10 starts at 19 and a moving one of 12 at 18.
        const QRectF cell(columns[index].left(), centre - height / 2, columns[index].width(), height);
        const qreal ratio = devicePixelRatioF();
        switch (state) {
            case TaskFlowDayState::moving:
                painter.drawPixmap(cell.topLeft(), capsulePixmap(cell.size(), Theme::color(DovedeColor::accent, 0.55), ratio));
                break;
            case TaskFlowDayState::complete:
                painter.drawPixmap(cell.topLeft(),
                                   capsulePixmap(cell.size(), Theme::color(DovedeColor::positive, 0.35), ratio));
                break;
            case TaskFlowDayState::notStarted:
                painter.drawPixmap(cell.topLeft(), capsulePixmap(cell.size(), Theme::color(DovedeColor::ink, 0.07), ratio));
                break;
            case TaskFlowDayState::stalled: painter.drawPixmap(cell.topLeft(), hatchedCell(cell.size(), ratio)); break;
        }
    }
    // The glyph is tinted once per colour and pixel ratio.
    const QColor glyphColor = Theme::color(glyph_.color);
    // The symbol is fixed at construction, so only a new pixel ratio, as on another screen, or a
    // new colour calls for another drawing. The null test covers the first paint.
    if (glyphPixmap_.isNull() || glyphRatio_ != devicePixelRatioF() || glyphRgba_ != glyphColor.rgba()) {
        glyphPixmap_ = Symbols::tinted(glyph_.symbol, 15, glyphColor, devicePixelRatioF());
        glyphRatio_ = devicePixelRatioF();
        glyphRgba_ = glyphColor.rgba();
    }
    // Centres the 15-wide glyph in its 24-wide column, 4.5 from either side; at width 480 it
    // starts at 460.5.
    painter.drawPixmap(QPointF(width - glyphColumnWidth + (glyphColumnWidth - 15) / 2, centre - 7.5), glyphPixmap_);

    if (row_.stall) {
        // Drawn as text runs without markup: names and titles in it are the project's.
        const double left = nameColumnWidth + cellSpacing_;
        // The constructor adds the same gap and line height for a stalled row, so this line falls
        // inside the widget.
        const double top = rowPadding + main + annotationGap;
        const QFontMetricsF metrics(annotationFont());
        painter.setFont(annotationFont());
        const double room = width - left;
        // The line starts under the first cell and may run to the widget's right edge, beneath the
        // glyph column.
        const QString annotation = metrics.elidedText(shownLabelText(row_.stall->annotation), Qt::ElideRight, room);
        painter.setPen(Theme::color(DovedeColor::critical));
        // Drawing at a point places the text's baseline there, so the ascent is added to the
        // line's top.
        painter.drawText(QPointF(left, top + metrics.ascent()), annotation);
        if (row_.stall->releaseNote) {
            const double used = metrics.horizontalAdvance(annotation);
            // The release note follows in its own colour and gets what the annotation left: of a
            // room of 300 with 220 used, it is cut to 80. The floor of zero guards against a
            // negative width.
            const QString note = metrics.elidedText(QStringLiteral(" \u00b7 ") + shownLabelText(*row_.stall->releaseNote),
                                                    Qt::ElideRight, std::max(0.0, room - used));
            painter.setPen(Theme::color(DovedeColor::positive));
            painter.drawText(QPointF(left + used, top + metrics.ascent()), note);
        }
    }
}

FlowLegend::FlowLegend(QWidget* parent) : QWidget(parent) {
    setObjectName("flowLegend");
    setAccessibleName(toQString(VizaduzePresentation::legendAccessibleName));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {
// The order matters: painting picks each swatch by the label's index.
const std::array<const char*, 3> legendLabels{"Active", "Stalled", "Done"};
}

// Each entry is a 22-wide swatch, a gap of 6 and its label, with 14 between entries, so three
// entries have two such gaps. paintEvent walks the same numbers, and the fixed size policy leaves
// no slack if they part.
QSize FlowLegend::sizeHint() const {
    const QFontMetrics metrics(Theme::font(11, QFont::Medium));
    int width = 0;
    for (const char* label : legendLabels) width += 22 + 6 + metrics.horizontalAdvance(QString::fromLatin1(label));
    return {width + 14 * 2, std::max(metrics.height(), 9)};
}

void FlowLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = Theme::font(11, QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    double x = 0;
    const double centre = height() / 2.0;
    for (std::size_t index = 0; index < legendLabels.size(); ++index) {
        const QRectF swatch(x, centre - 4.5, 22, 9);
        // The fills use the same colours and opacities as the moving and complete cells of a row,
        // and the stalled swatch uses the row's own hatched drawing. A change to one belongs in
        // the other.
        if (index == 0) fillCapsule(painter, swatch, Theme::color(DovedeColor::accent, 0.55));
        if (index == 1) painter.drawPixmap(swatch.topLeft(), FlowRowView::hatchedCell(swatch.size(), devicePixelRatioF()));
        if (index == 2) fillCapsule(painter, swatch, Theme::color(DovedeColor::positive, 0.35));
        x += 22 + 6;
        const QString label = QString::fromLatin1(legendLabels[index]);
        painter.setPen(Theme::inkMeta());
        // Centres the label's line on the swatch: half the text height up from the centre, then
        // down by the ascent to the baseline.
        painter.drawText(QPointF(x, centre - metrics.height() / 2 + metrics.ascent()), label);
        x += metrics.horizontalAdvance(label) + 14;
    }
}

FlowRibbonCard::FlowRibbonCard(Content content, QWidget* parent) : ShellCard(20, parent), content_(std::move(content)) {
    setObjectName("flowRibbonCard");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Reads content_, since the parameter has been moved from. This one spacing, 6 for seven days
    // and 2 otherwise, goes to the axis, the rows and the collapsed label's indent.
    const double spacing = cellSpacing(content_.range);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout();
    header->setSpacing(16);
    header->addWidget(VizaduzeParts::sectionHeader(content_.title, content_.detail, this), 1, Qt::AlignTop);
    // Without a legend legend_ stays null, so callers of legend() must allow for that.
    if (content_.showLegend) {
        legend_ = new FlowLegend(this);
        header->addWidget(legend_, 0, Qt::AlignTop | Qt::AlignRight);
    }
    layout->addLayout(header);

    // The axis takes its columns from the first row, so its labels fit the other rows as long as
    // they have the same number of cells. With no rows the count is 0.
    const int cellCount = content_.rows.empty() ? 0 : static_cast<int>(content_.rows.front().cells.size());
    layout->addWidget(new DayAxisView(content_.axis, content_.range, cellCount, spacing, this));

    auto* rows = new QVBoxLayout();
    rows->setSpacing(0);
    for (const auto& row : content_.rows) {
        // The view keeps its own copy of the row and is owned by the card as its Qt parent; rows_
        // only points to it.
        auto* view = new FlowRowView(row, spacing, this);
        rows->addWidget(view);
        rows_.push_back(view);
        // Looks up an away note only for a stalled row with a known owner; otherwise the end
        // iterator stands for no note, the same as an owner without one.
        const auto note = row.stall && row.stall->ownerID ? content_.awayNotes.find(*row.stall->ownerID)
                                                          : content_.awayNotes.end();
        if (note != content_.awayNotes.end()) {
            const QString line = toQString(AvailabilityCopy::noteLine(note->second));
            // The note is a separate widget under the row, so its sentence is also added to the
            // row's spoken name.
            view->setAccessibleName(view->accessibleName() + QLatin1Char(' ') + line + QLatin1Char('.'));
            rows->addWidget(VizaduzeParts::awayNote(line, note->second.isCurrent, this));
        }
    }
    layout->addLayout(rows);

    if (content_.collapsedLabel) {
        collapsed_ = VizaduzeParts::text(toQString(*content_.collapsedLabel), Theme::font(12.5, QFont::Medium),
                                         Theme::inkMeta(), 1, this);
        collapsed_->setObjectName("flowCollapsedLabel");
        // Indents the label to the left edge of the first cell: 176 for seven days, 172 for the
        // longer ranges.
        collapsed_->setContentsMargins(static_cast<int>(FlowRowView::nameColumnWidth + spacing), 0, 0, 0);
        layout->addWidget(collapsed_);
    }
}

}  // namespace dovede::app
