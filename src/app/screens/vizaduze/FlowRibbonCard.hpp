#pragma once

#include <QPixmap>
#include <unordered_map>

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/kit/ShellCard.hpp"
#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/TaskFlowRow.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"

namespace dovede::app {

// One task's line: its title (and what it blocks) in the name column, one cell per day,
// the glyph of how it ends and, when it is stalled, why. Painted in one pass; spoken as
// one element, the row's summary.
class FlowRowView final : public QWidget {
    Q_OBJECT

public:
    FlowRowView(TaskFlowRow row, double cellSpacing, QWidget* parent);

    const TaskFlowRow& row() const { return row_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double nameColumnWidth = 170;
    static constexpr double glyphColumnWidth = 24;
    // The rectangle of each day cell at `width`, for the axis and the tests.
    static std::vector<QRectF> cellColumns(int cellCount, double width, double cellSpacing);
    // The stalled day's drawing at a size, made once per size.
    static QPixmap hatchedCell(QSizeF size, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList titleLines(double width) const;

    TaskFlowRow row_;
    double cellSpacing_;
    VizaduzePresentation::FlowRowGlyph glyph_;
    // The title broken into the name column once: its width is fixed, and the lines are
    // read by every layout pass and every paint.
    QStringList titleLines_;
    QString downstream_;
    int height_ = 0;
    QPixmap glyphPixmap_;
    qreal glyphRatio_ = 0;
    QRgb glyphRgba_ = 0;
};

// The key at the right of the flow-lines header: active, stalled, done.
class FlowLegend final : public QWidget {
    Q_OBJECT

public:
    explicit FlowLegend(QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A momentum card drawing each task as a line of day cells across the range, under a day
// axis, with the rows left off named below.
class FlowRibbonCard final : public ShellCard {
    Q_OBJECT

public:
    struct Content {
        std::string title;
        std::string detail;
        std::vector<TaskFlowRow> rows;
        MomentumTimeRange range = MomentumTimeRange::sevenDays;
        VizaduzePresentation::DayAxis axis;
        std::optional<std::string> collapsedLabel;
        bool showLegend = false;
        // Shown under a stalled row whose owner has one.
        std::unordered_map<PersonID, MomentumAwayNote> awayNotes = {};
    };
    FlowRibbonCard(Content content, QWidget* parent);

    static double cellSpacing(MomentumTimeRange range) { return range == MomentumTimeRange::sevenDays ? 6 : 2; }
    std::vector<FlowRowView*> rowViews() const { return rows_; }
    QWidget* legend() const { return legend_; }
    QWidget* collapsedLabel() const { return collapsed_; }
    const Content& content() const { return content_; }

private:
    Content content_;
    std::vector<FlowRowView*> rows_;
    QWidget* legend_ = nullptr;
    QWidget* collapsed_ = nullptr;
};

}  // namespace dovede::app
