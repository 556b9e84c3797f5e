/*
 * Swaps a name label for a line edit in place and turns what was typed into a rename request.
 * state_ decides which of the two is on screen, and showState() turns that and the hover flag into
 * visibility, so a change of either has to be followed by a call to it. Editing starts at the
 * pencil or from outside and ends in commit() or abandon(). The label's text changes in setName()
 * alone: after a commit it still shows the old name until the owner passes in the new one.
 */
#include "app/shell/sidebar/EditableProjectTitle.hpp"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "app/platform/Symbols.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/PlainToolTip.hpp"

namespace dovede::app {

namespace {

QFont projectTitleFont() {
    QFont font = Theme::font(21, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    return font;
}

QString colorName(const QColor& color) { return color.name(QColor::HexArgb); }

}  // namespace

EditableProjectTitle::EditableProjectTitle(QWidget* parent)
    : QWidget(parent), title_(new ElidedTextLabel(QString(), 1, this)), pencil_(new QToolButton(this)), field_(new QLineEdit(this)) {
    setObjectName("editableProjectTitle");
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    title_->setObjectName("projectTitleLabel");
    title_->setFont(projectTitleFont());
    // The Ignored width lets a long name shrink to its ellipsis instead of widening the row.
    // setSizePolicy() replaces the whole policy, so the height-for-width flag has to be part of
    // it.
    QSizePolicy titlePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titlePolicy.setHeightForWidth(true);
    title_->setSizePolicy(titlePolicy);
    title_->setTextColor(Theme::ink());

    pencil_->setObjectName("renameProjectButton");
    pencil_->setAccessibleName("Rename Project");
    pencil_->setToolTip("Rename Project");
    pencil_->setCursor(Qt::PointingHandCursor);
    pencil_->setFixedSize(22, 22);
    pencil_->setIcon(QIcon(Symbols::tinted("pencil", 12, Theme::accent(), devicePixelRatioF())));
    pencil_->setIconSize(QSize(12, 12));
    pencil_->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 7px; background: %1; }")
                               .arg(colorName(Theme::color(DovedeColor::inset, 0.88))));
    connect(pencil_, &QToolButton::clicked, this, &EditableProjectTitle::beginEditing);

    field_->setObjectName("projectTitleField");
    field_->setAccessibleName("Project name");
    field_->setFont(projectTitleFont());
    field_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                         " padding: 3px 6px; }")
                              .arg(colorName(Theme::ink()), colorName(Theme::color(DovedeColor::inset, 0.92)),
                                   colorName(Theme::color(DovedeColor::accent, 0.34))));
    field_->installEventFilter(this);
    // textEdited fires for typing but not for setText(), so beginEditing() has to give the state
    // its first draft itself.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.draftName = text.toStdString(); });
    connect(field_, &QLineEdit::returnPressed, this, &EditableProjectTitle::commit);

    layout->addWidget(title_, 1);
    layout->addWidget(pencil_);
    layout->addWidget(field_, 1);
    showState();
}

void EditableProjectTitle::setName(const QString& name) {
    name_ = name;
    title_->setText(name);
    PlainToolTip::set(title_, name);
    state_.nameChanged(name.toStdString());
}

// The state changes first because showState() reads it, and the field has to be shown before it is
// given the focus. With the whole name selected, the first key typed replaces it.
void EditableProjectTitle::beginEditing() {
    state_.beginEditing(name_.toStdString());
    field_->setText(name_);
    showState();
    field_->setFocus(Qt::OtherFocusReason);
    field_->selectAll();
    // The field may not take focus until it is on screen: ask once more on the next turn.
    QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

// The title is back on screen before the signal goes out, so a listener that calls setName() at
// once updates a visible label. No name from the state means no request.
void EditableProjectTitle::commit() {
    const auto name = state_.commit();
    showState();
    if (name) {
        Q_EMIT renameRequested(QString::fromStdString(*name));
    }
}

void EditableProjectTitle::abandon() {
    state_.abandon(name_.toStdString());
    showState();
}

void EditableProjectTitle::showState() {
    const bool editing = state_.isEditing;
    // Hide the field first: losing focus while hidden commits, which the state ignores.
    field_->setVisible(editing);
    title_->setVisible(!editing);
    pencil_->setVisible(!editing && hovered_);
}

bool EditableProjectTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            abandon();
            return true;
        }
        // The event is passed on after the commit, since the line edit needs it too. The reason
        // for the focus loss is not looked at, so switching to another window also commits.
        if (event->type() == QEvent::FocusOut) {
            commit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditableProjectTitle::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    showState();
    QWidget::enterEvent(event);
}

void EditableProjectTitle::leaveEvent(QEvent* event) {
    hovered_ = false;
    showState();
    QWidget::leaveEvent(event);
}

}  // namespace dovede::app
