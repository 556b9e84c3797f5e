#include "app/kit/text/ElidedTextLabel.hpp"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace dovede::app {

ElidedTextLabel::ElidedTextLabel(const QString& text, int maximumLines, QWidget* parent)
    : QWidget(parent), text_(text), maximumLines_(maximumLines) {
    setObjectName("elidedTextLabel");
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedTextLabel::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    forgetLayouts();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedTextLabel::setTextColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void ElidedTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) forgetLayouts();
    QWidget::changeEvent(event);
}

void ElidedTextLabel::forgetLayouts() {
    for (auto& entry : cached_) entry.width = -1;
}

const ElidedTextLabel::Layout& ElidedTextLabel::layoutFor(int width) const {
    for (const auto& entry : cached_) {
        if (entry.width == width) return entry.layout;
    }
    auto& slot = cached_[nextCached_];
    nextCached_ = (nextCached_ + 1) % cached_.size();
    slot.width = width;
    slot.layout = Layout{};
    Layout& result = slot.layout;
    if (text_.isEmpty() || width <= 0) return result;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (result.lines.size() == maximumLines_ - 1) {
            // The last allowed line takes the rest of the text, elided to the width.
            const QString rest = text_.mid(line.textStart()).simplified();
            const QString elided = fontMetrics().elidedText(rest, Qt::ElideRight, width);
            result.elided = elided != rest;
            result.lines.append(elided);
            break;
        }
        result.lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

QStringList ElidedTextLabel::visibleLines() const { return layoutFor(width()).lines; }
bool ElidedTextLabel::isElided() const { return layoutFor(width()).elided; }

int ElidedTextLabel::heightForWidth(int width) const {
    return static_cast<int>(layoutFor(width).lines.size()) * fontMetrics().lineSpacing();
}

QSize ElidedTextLabel::sizeHint() const {
    const int width = fontMetrics().horizontalAdvance(text_);
    const int lines = text_.isEmpty() ? 0 : 1;
    return QSize(std::min(width, 480), lines * fontMetrics().lineSpacing());
}

QSize ElidedTextLabel::minimumSizeHint() const { return QSize(0, text_.isEmpty() ? 0 : fontMetrics().lineSpacing()); }

void ElidedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    int y = 0;
    for (const QString& line : visibleLines()) {
        painter.drawText(QRect(0, y, width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fontMetrics().lineSpacing();
    }
}

}  // namespace dovede::app
