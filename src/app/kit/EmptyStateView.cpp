/*
 * Builds a left-aligned column of icon, title and detail, each styled once on construction; only
 * the icon paints itself, asking for its symbol whenever it is drawn.
 */
#include "app/kit/EmptyStateView.hpp"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

// The symbol centred in its washed rounded square.
class EmptyStateIcon final : public QLabel {
public:
    EmptyStateIcon(std::string symbol, QWidget* parent) : QLabel(parent), symbol_(std::move(symbol)) {
        setFixedSize(42, 42);
    }

protected:
    // QLabel's own painting is not called, so a text or pixmap set on this label would not appear.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accentWash());
        painter.drawRoundedRect(QRectF(rect()), Theme::emptyStateIconRadius, Theme::emptyStateIconRadius);
        // Tinted at paint time with the current pixel ratio, so the symbol stays sharp when the
        // window moves to a screen of another density. At 20 points in a 42-point square it is
        // drawn 11 points in from each side.
        const QPixmap symbol = Symbols::tinted(symbol_, 20, Theme::accent(), devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - 20) / 2.0, (height() - 20) / 2.0), symbol);
    }

private:
    std::string symbol_;
};

}  // namespace

EmptyStateView::EmptyStateView(const QString& title, const QString& detail, std::string systemImage, QWidget* parent)
    : QWidget(parent) {
    setObjectName("emptyStateView");
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    icon_ = new EmptyStateIcon(std::move(systemImage), this);
    icon_->setObjectName("emptyStateIcon");
    // Without the alignment the fixed-width icon would be centred in the column instead of lining
    // up with the texts.
    layout->addWidget(icon_, 0, Qt::AlignLeft);

    title_ = KitLabels::make(title, Theme::font(16.5, QFont::DemiBold), Theme::ink(), this);
    title_->setObjectName("emptyStateTitle");
    // The title wraps and may grow downwards as the view narrows, while the detail below is held
    // to its line limit.
    title_->setWordWrap(true);
    layout->addWidget(title_);

    detail_ = new ElidedTextLabel(detail, 3, this);
    detail_->setObjectName("emptyStateDetail");
    detail_->setFont(Theme::font(14));
    detail_->setTextColor(Theme::inkSoft());
    layout->addWidget(detail_);
}

}  // namespace dovede::app
