/*
 * Builds the headline, score chip and range picker above the momentum section, and the footer line
 * telling how the score moved. The headline paints its own text, because one paragraph carries two
 * colours and is cut after a set number of lines. Its size hints and its painting both go through
 * layOut(), so the height asked for agrees with the lines drawn at that width. Header and footer
 * read the analytics once, in their constructors; showing other analytics takes new widgets.
 */
#include "app/screens/vizaduze/MomentumHeadlineHeader.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/vizaduze/MomentumRangePicker.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"

namespace dovede::app {

namespace {

// Measuring and painting both take their font from here; with two different fonts the line breaks
// would no longer fit the drawn text.
QFont headlineFont() {
    QFont font = Theme::font(21, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    return font;
}

// Lines are kept as positions in the full text, so the painter can tell which characters of a line
// belong to the emphasis. cut means that text remains after the last line kept.
struct LaidOut {
    std::vector<std::pair<int, int>> lines;  // start and length of each line shown
    bool cut = false;
    double lineSpacing = 0;
};

LaidOut layOut(const QString& text, double width) {
    LaidOut result;
    QTextLayout layout(text, headlineFont());
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width has to be set before the length is read, since it decides how many characters
        // the line takes.
        line.setLineWidth(width);
        // A valid line beyond the maximum only proves that text is left over, and is not stored.
        // With a maximum of three, a five-line text gives three lines and cut; a text of exactly
        // three lines ends at the invalid line above, with cut still false.
        if (static_cast<int>(result.lines.size()) == HeadlineText::maximumLines) {
            result.cut = true;
            break;
        }
        result.lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    result.lineSpacing = QFontMetricsF(headlineFont()).lineSpacing();
    return result;
}

}  // namespace

HeadlineText::HeadlineText(QString emphasis, QString remainder, QWidget* parent)
    : QWidget(parent), emphasis_(std::move(emphasis)), remainder_(std::move(remainder)) {
    setObjectName("momentumHeadline");
    // Painted text is not visible to assistive tools, so the whole sentence, uncut, is set as the
    // name.
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumWidth(widthLimit);
}

// The emphasis comes first, so it covers the characters from 0 up to its own length; paintEvent()
// relies on this. The joining space is added only when there is an emphasis.
QString HeadlineText::text() const { return emphasis_.isEmpty() ? remainder_ : emphasis_ + QLatin1Char(' ') + remainder_; }

int HeadlineText::lineCount(int width) const { return static_cast<int>(layOut(text(), width).lines.size()); }

// A width of 800 is measured at 620, the most the widget can have. The line count is held at one
// or more, and the height is rounded up so the last line is not clipped: three lines of 25.5 give
// 77.
int HeadlineText::heightForWidth(int width) const {
    const auto laid = layOut(text(), std::min(width, widthLimit));
    return static_cast<int>(std::ceil(std::max<std::size_t>(1, laid.lines.size()) * laid.lineSpacing));
}

QSize HeadlineText::sizeHint() const {
    // The 2 spare pixels keep rounding from wrapping a text that fits on one line. A text 300 wide
    // asks for 302; one 900 wide asks for 620 and wraps.
    const int width = std::min(widthLimit, QFontMetrics(headlineFont()).horizontalAdvance(text()) + 2);
    return {width, heightForWidth(width)};
}

QSize HeadlineText::minimumSizeHint() const { return {160, heightForWidth(160)}; }

void HeadlineText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString whole = text();
    // The maximum width set in the constructor keeps width() within the limit, so these breaks
    // match those heightForWidth() counted.
    const auto laid = layOut(whole, width());
    const QFontMetricsF metrics(headlineFont());
    painter.setFont(headlineFont());
    const int emphasisEnd = static_cast<int>(emphasis_.size());
    double y = 0;
    for (std::size_t index = 0; index < laid.lines.size(); ++index) {
        auto [start, length] = laid.lines[index];
        QString line = whole.mid(start, length);
        const bool last = index + 1 == laid.lines.size();
        // All the text from the start of this line is elided, not just the line: the line by
        // itself fits the width and would get no ellipsis.
        if (last && laid.cut) line = metrics.elidedText(whole.mid(start), Qt::ElideRight, width());
        // The emphasis in the critical colour, the rest in ink, run by run.
        double x = 0;
        // The emphasis may end inside a line or span several. If it is 30 characters long, a
        // 25-character line starting at 20 has its first 10 coloured, and a line starting at 45
        // gives -15, held at 0, so none.
        const int split = std::clamp(emphasisEnd - start, 0, static_cast<int>(line.size()));
        const QString first = line.left(split);
        const QString second = line.mid(split);
        if (!first.isEmpty()) {
            painter.setPen(Theme::color(DovedeColor::critical));
            // drawText() takes the baseline, so the ascent is added to the top of the line.
            painter.drawText(QPointF(x, y + metrics.ascent()), first);
            x += metrics.horizontalAdvance(first);
        }
        painter.setPen(Theme::ink());
        painter.drawText(QPointF(x, y + metrics.ascent()), second);
        y += laid.lineSpacing;
    }
}

MomentumHeadlineHeader::MomentumHeadlineHeader(const MomentumAnalyticsProjection& analytics, MomentumTimeRange selected,
                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName("momentumHeadlineHeader");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* top = new QHBoxLayout();
    top->setSpacing(16);
    const auto& sentence = analytics.headline.sentence();
    // A missing emphasis becomes an empty string, and the sentence is then the remainder alone, in
    // plain ink.
    headline_ = new HeadlineText(sentence.emphasis ? toQString(*sentence.emphasis) : QString(),
                                 toQString(sentence.remainder), this);
    top->addWidget(headline_, 1, Qt::AlignTop | Qt::AlignLeft);
    top->addStretch(0);

    auto* chip = new VizaduzeParts::Panel(Theme::quiet(), 1000, this);
    chip->setObjectName("momentumScoreChip");
    auto* chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(12, 6, 12, 6);
    auto* chipText = VizaduzeParts::text(toQString(analytics.currentScore.chipSummary()),
                                         Theme::font(12.5, QFont::DemiBold), Theme::inkSoft(), 1, chip);
    chipText->setObjectName("momentumScoreChipText");
    chipLayout->addWidget(chipText);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The minimum is taken from the text's own size hint, so a long headline beside the chip
    // cannot squeeze the score.
    chipText->setMinimumWidth(chipText->sizeHint().width());
    chip_ = chip;
    top->addWidget(chip, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);

    picker_ = new MomentumRangePicker(selected, this);
    layout->addWidget(picker_, 0, Qt::AlignLeft);
    // The choice is passed on as the header's own signal; nothing in the header redraws for the
    // new range.
    connect(picker_, &MomentumRangePicker::rangeChosen, this, &MomentumHeadlineHeader::rangeChosen);
}

MomentumDeltaFooter::MomentumDeltaFooter(const MomentumAnalyticsProjection& analytics, QWidget* parent)
    : QWidget(parent) {
    setObjectName("momentumDeltaFooter");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    auto* summary = VizaduzeParts::text(toQString(analytics.deltaSummary()), Theme::font(13, QFont::DemiBold),
                                        Theme::foreground(analytics.delta.tone()), 1, this);
    summary->setObjectName("momentumDeltaSummary");
    // The footer's texts differ in size and weight, so they are aligned on their baselines.
    layout->addWidget(summary, 0, Qt::AlignBaseline);
    if (const auto cause = analytics.deltaCauseSummary()) {
        auto* label = VizaduzeParts::text(toQString(*cause), Theme::font(13), Theme::inkSoft(), 1, this);
        label->setObjectName("momentumDeltaCause");
        layout->addWidget(label, 0, Qt::AlignBaseline);
    }
    // The stretch is added with or without a cause, so the assumptions label stays at the trailing
    // end in both cases.
    layout->addStretch(1);
    if (const auto assumptions = analytics.assumptionsAwaitingCallLabel()) {
        auto* label = VizaduzeParts::text(toQString(*assumptions), Theme::font(12.5, QFont::Medium),
                                          Theme::color(DovedeColor::warning), 1, this);
        label->setObjectName("momentumAssumptionsAwaiting");
        layout->addWidget(label, 0, Qt::AlignBaseline);
    }
}

}  // namespace dovede::app
