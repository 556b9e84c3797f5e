/*
 * Lays out one wrapping sentence and an OK button in a row and paints the strip behind them. The
 * text lives only in the label, which setText() and text() write and read.
 */
#include "app/screens/signin/SessionNoticeBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/kit/keys/ReturnPress.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

SessionNoticeBar::SessionNoticeBar(QWidget* parent) : QWidget(parent) {
    setObjectName("sessionNoticeBar");
    setAccessibleName("Session notice");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    label_ = KitLabels::make(QString(), Theme::font(12.5), Theme::ink(), this);
    label_->setObjectName("sessionNoticeText");
    label_->setWordWrap(true);
    // The label takes all the spare width, so the button stays at the right edge.
    row->addWidget(label_, 1);
    dismiss_ = new QPushButton(QStringLiteral("OK"), this);
    dismiss_->setObjectName("sessionNoticeDismissButton");
    dismiss_->setAccessibleName(QStringLiteral("Dismiss the session notice"));
    dismiss_->setFont(Theme::font(12));
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    // The click only emits the signal. The bar does not hide itself, so its owner has to answer.
    connect(dismiss_, &QPushButton::clicked, this, &SessionNoticeBar::dismissRequested);
    // The bar stands above the signed-out card and the workspace alike, outside both.
    ReturnPress::pressOnReturn(this);
}

void SessionNoticeBar::setText(const QString& text) { label_->setText(text); }

QString SessionNoticeBar::text() const { return label_->text(); }

void SessionNoticeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::accentWash());
    // The last pixel row is drawn as a line that closes the strip.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::fieldBorder());
}

}  // namespace dovede::app
