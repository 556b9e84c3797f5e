/*
 * Draws one sidebar entry as a button holding a title, an optional subtitle and a trailing badge,
 * count or dot. The constructor builds the labels empty; present() then sets the texts, stores the
 * selection and trailing state, and calls restyle() only when that state differs. restyle() turns
 * the stored state into fonts, colours and margins, while paintEvent() fills the selected
 * background beneath the labels. The row never changes its own selection: a click only emits the
 * signal, and the owner answers with another present().
 */
#include "app/screens/projects/ProjectsListRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"

namespace dovede::app {

namespace {

QColor whiteAt(double opacity) {
    QColor white(Qt::white);
    white.setAlphaF(static_cast<float>(opacity));
    return white;
}

// Keeps the alpha in the text, so a translucent colour survives the trip through a style sheet:
// white at 0.85 becomes "#d9ffffff".
QString colorText(const QColor& color) { return color.name(QColor::HexArgb); }

}  // namespace

// The row refuses focus, so a click on it does not take the keyboard from whoever holds it, and it
// is not checkable because selection arrives through present().
ProjectsListRow::ProjectsListRow(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setCheckable(false);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    title_ = KitLabels::make(QString(), Theme::font(13.5), Theme::ink(), this);
    subtitle_ = KitLabels::make(QString(), Theme::font(12), Theme::inkSoft(), this);
    for (QLabel* label : {title_, subtitle_}) {
        // Without this the labels would take the mouse events that the button needs for its click.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The ignored width lets a long name be cut at the row's edge instead of widening the row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column, 1);
    trailingLabel_ = KitLabels::make(QString(), Theme::font(11, QFont::Bold), Theme::inkSoft(), this);
    trailingLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trailingLabel_->setAlignment(Qt::AlignCenter);
    row->addWidget(trailingLabel_);
    restyle();
}

QString ProjectsListRow::titleText() const { return title_->text(); }
// isHidden() tells whether the label itself was hidden, so the answer is right even before the row
// is on screen.
QString ProjectsListRow::subtitleText() const { return subtitle_->isHidden() ? QString() : subtitle_->text(); }

QString ProjectsListRow::spokenLabel(const std::string& title, const std::optional<std::string>& subtitle,
                                     Trailing trailing) {
    QStringList parts{shownLabelText(title)};
    if (subtitle) parts << shownLabelText(*subtitle);
    switch (trailing.kind) {
        case Trailing::Kind::badge:
        case Trailing::Kind::count: parts << QString::number(trailing.number); break;
        case Trailing::Kind::agentsDot: parts << QStringLiteral("agents report here"); break;
        case Trailing::Kind::none: break;
    }
    return parts.join(QStringLiteral(", "));
}

void ProjectsListRow::present(const std::string& title, const std::optional<std::string>& subtitle, bool isSelected,
                           Trailing trailing) {
    // Names come from other people: set as plain text, their start only (a row is one line).
    const QString titleText = shownLabelText(title);
    if (title_->text() != titleText) title_->setText(titleText);
    const QString subtitleText = subtitle ? shownLabelText(*subtitle) : QString();
    if (subtitle_->text() != subtitleText) subtitle_->setText(subtitleText);
    // Compared before the members are overwritten below. The texts are left out because restyle()
    // does not depend on them, only on whether a subtitle exists.
    const bool changed = selected_ != isSelected || hasSubtitle_ != subtitle.has_value() || !(trailing_ == trailing);
    selected_ = isSelected;
    hasSubtitle_ = subtitle.has_value();
    trailing_ = trailing;
    setAccessibleName(spokenLabel(title, subtitle, trailing));
    // Selection is otherwise shown by colour alone, so it is put into words here.
    setAccessibleDescription(isSelected ? QStringLiteral("selected") : QString());
    if (changed) restyle();
}

// Reads only selected_, hasSubtitle_ and trailing_, so present() must store all three before
// calling it.
void ProjectsListRow::restyle() {
    const int vertical = hasSubtitle_ ? 6 : 7;
    layout()->setContentsMargins(10, vertical, 10, vertical);
    title_->setFont(Theme::font(13.5, hasSubtitle_ ? QFont::DemiBold : QFont::Normal));
    subtitle_->setVisible(hasSubtitle_);
    const QColor foreground = selected_ ? QColor(Qt::white) : Theme::ink();
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(colorText(foreground)));
    subtitle_->setStyleSheet(
        QStringLiteral("color: %1;").arg(colorText(selected_ ? whiteAt(0.85) : Theme::inkSoft())));
    switch (trailing_.kind) {
        case Trailing::Kind::none:
            trailingLabel_->hide();
            break;
        case Trailing::Kind::badge:
            trailingLabel_->setText(QString::number(trailing_.number));
            trailingLabel_->setFont(Theme::font(11, QFont::Bold));
            // Twice the 9 pixel radius, so a one-digit badge is never narrower than its two round
            // ends.
            trailingLabel_->setMinimumWidth(18);
            trailingLabel_->setStyleSheet(
                QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 1px 6px;")
                    .arg(colorText(selected_ ? Theme::accent() : QColor(Qt::white)),
                         colorText(selected_ ? QColor(Qt::white) : Theme::accent())));
            trailingLabel_->show();
            break;
        case Trailing::Kind::count:
            trailingLabel_->setText(QString::number(trailing_.number));
            trailingLabel_->setFont(Theme::font(12));
            trailingLabel_->setMinimumWidth(0);
            trailingLabel_->setStyleSheet(
                QStringLiteral("color: %1;").arg(colorText(selected_ ? whiteAt(0.85) : Theme::inkSoft())));
            trailingLabel_->show();
            break;
        case Trailing::Kind::agentsDot:
            trailingLabel_->setText(QString());
            trailingLabel_->setFixedSize(7, 7);
            trailingLabel_->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                                              .arg(colorText(selected_ ? whiteAt(0.85) : Theme::color(DovedeColor::positive))));
            trailingLabel_->show();
            break;
    }
    // The selected background is painted, not styled, so the change needs a repaint.
    update();
}

QSize ProjectsListRow::sizeHint() const { return layout()->sizeHint(); }

void ProjectsListRow::paintEvent(QPaintEvent*) {
    // An unselected row paints nothing and lets the sidebar show through; the labels are child
    // widgets and draw themselves on top either way.
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(path, Theme::accent());
}

}  // namespace dovede::app
