#pragma once

#include <QWidget>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/MomentumAnalyticsProjection.hpp"

namespace dovede::app {

class MomentumRangePicker;

// The project's momentum in one sentence (a stuck headline's emphasis in the critical
// colour), the score chip beside it, and the range picker below.
class MomentumHeadlineHeader final : public QWidget {
    Q_OBJECT

public:
    MomentumHeadlineHeader(const MomentumAnalyticsProjection& analytics, MomentumTimeRange selected, QWidget* parent);

    QWidget* headline() const { return headline_; }
    QWidget* scoreChip() const { return chip_; }
    MomentumRangePicker* rangePicker() const { return picker_; }

Q_SIGNALS:
    void rangeChosen(dovede::MomentumTimeRange range);

private:
    QWidget* headline_;
    QWidget* chip_;
    MomentumRangePicker* picker_;
};

// The headline's text: emphasis and remainder drawn as runs of one paragraph, without
// markup (the titles in it are the project's), at most three lines.
class HeadlineText final : public QWidget {
    Q_OBJECT

public:
    HeadlineText(QString emphasis, QString remainder, QWidget* parent);
    QString text() const;
    QString emphasis() const { return emphasis_; }
    int lineCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int maximumLines = 3;
    static constexpr int widthLimit = 620;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString emphasis_;
    QString remainder_;
};

// How the score moved over the range, what caused a dip, and the assumptions awaiting the
// viewer's call at the trailing end.
class MomentumDeltaFooter final : public QWidget {
    Q_OBJECT

public:
    MomentumDeltaFooter(const MomentumAnalyticsProjection& analytics, QWidget* parent);
};

}  // namespace dovede::app
