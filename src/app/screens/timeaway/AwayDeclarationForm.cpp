/*
 * Shows a draft of an away period and passes on what the user does with it; the owner decides what
 * becomes of it. A choice in a menu or calendar goes through change(), which edits a copy and
 * hands it to onDraftChanged, and the form shows it only when the owner answers with setState. The
 * constructor leaves the title, the menu faces and the Save button without text, so setState has
 * to be called before the form is shown.
 */
#include "app/screens/timeaway/AwayDeclarationForm.hpp"

#include <QActionGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/timeaway/AwayDayField.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::app {

namespace {

// Written with the alpha, as #AARRGGBB; the default form would turn a translucent wash opaque.
QString hex(const QColor& colour) { return colour.name(QColor::HexArgb); }

QLabel* formLabel(const QFont& font, const QColor& colour, QWidget* parent, bool wraps = false) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(wraps);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The face of a pull-down menu: the choice in a field-like box with the accent outline and
// a chevron, drawn as the day fields are. Painted here rather than styled: a style sheet
// that places the menu's arrow drops the text's leading padding.
class MenuFace : public QPushButton {
public:
    MenuFace(const char* objectName, QWidget* parent) : QPushButton(parent) {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(42);
        // Set on the widget itself, so sizeHint measures the text in the same font paintEvent
        // draws it in.
        setFont(Theme::font(14.5, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // A choice 80 wide asks for 80 + 24 + 8 + 11 = 123.
        return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * padding + spacing + chevron, 42};
    }
    // Comes to 83, which leaves 40 for the text; a longer choice is elided, so it does not force
    // the form wider.
    QSize minimumSizeHint() const override { return {2 * padding + spacing + chevron + 40, 42}; }

protected:
    // Replaces the push button's own painting altogether, its menu arrow included. The box and
    // outlines repeat the numbers in AwayDayField::paintEvent, so a change to one has to be made
    // in the other for the fields to stay alike.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, Theme::fieldRadius, Theme::fieldRadius);
        painter.fillPath(path, Theme::inset());
        // The menu is attached after the face is made, so it may still be null here.
        const bool open = menu() && menu()->isVisible();
        painter.setPen(QPen(Theme::color(DovedeColor::accent, open ? 0.7 : 0.34), 1));
        painter.drawPath(path);
        if (hasFocus()) {
            painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.5), 2));
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), Theme::fieldRadius - 1, Theme::fieldRadius - 1);
        }
        const QRectF content = box.adjusted(padding, 0, -padding, 0);
        const QPixmap arrow = Symbols::tinted("chevron.down", chevron, Theme::inkMeta(), devicePixelRatioF());
        const QSizeF arrowSize = arrow.deviceIndependentSize();
        painter.drawPixmap(QPointF(content.right() - arrowSize.width(), content.center().y() - arrowSize.height() / 2),
                           arrow);
        painter.setFont(font());
        painter.setPen(Theme::ink());
        // Stops the text short of the chevron. In a face 300 wide the box is 299 and the content
        // 275; with an arrow 11 wide and the gap of 8, the text gets 256.
        const QRectF textBox = content.adjusted(0, 0, -(arrowSize.width() + spacing), 0);
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(textBox.width())));
    }

private:
    static constexpr int padding = 12;
    static constexpr int spacing = 8;
    static constexpr int chevron = 11;
};

QPushButton* menuFace(const char* objectName, QWidget* parent) { return new MenuFace(objectName, parent); }

// The visibility notice: who sees a declared period.
QWidget* makeVisibilityNotice(QWidget* parent) {
    auto* notice = new QWidget(parent);
    notice->setObjectName("away-visibility-notice");
    // Lets the plain QWidget paint the background its style sheet gives it; the selector below
    // keeps that background off the two labels.
    notice->setAttribute(Qt::WA_StyledBackground);
    notice->setStyleSheet(QString("#away-visibility-notice { background: %1; border-radius: 10px; }")
                              .arg(hex(Theme::accentWash())));
    auto* layout = new QVBoxLayout(notice);
    layout->setContentsMargins(11, 8, 11, 8);
    layout->setSpacing(3);
    auto* line = formLabel(Theme::font(12.5, QFont::DemiBold), Theme::ink(), notice, true);
    line->setText(toQString(AvailabilityCopy::visibilityNotice));
    auto* detail = formLabel(Theme::font(11.5), Theme::inkMeta(), notice, true);
    detail->setText(toQString(AvailabilityCopy::visibilityDetail));
    layout->addWidget(line);
    layout->addWidget(detail);
    // Reads the labels back, so both must have their texts by now; the notice is then announced as
    // one sentence after the other.
    notice->setAccessibleName(line->text() + QLatin1Char(' ') + detail->text());
    return notice;
}

}  // namespace

AwayDeclarationForm::AwayDeclarationForm(Actions actions, QWidget* parent)
    : ShellCard(16, parent), actions_(std::move(actions)) {
    setObjectName("away-form");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16 + 4, 16 + 4, 16 + 4, 16 + 6);
    column->setSpacing(12);

    title_ = formLabel(Theme::font(13, QFont::Bold), Theme::inkSoft(), this);
    column->addWidget(title_);

    reason_ = menuFace("away-reason", this);
    // The button does not take ownership of a menu given to setMenu, so the menu is made its child
    // to be deleted with it.
    reasonChoices_ = new QMenu(reason_);
    for (const auto kind : allCases<AvailabilityKind>()) {
        auto* action = reasonChoices_->addAction(toQString(dovede::title(kind)));
        // More than a handle: setState finds the chosen item by comparing this name with the
        // draft's raw value. Without it no item would be marked. The availability items work the
        // same way.
        action->setObjectName(toQString(rawValue(kind)));
        // The kind is captured by value, as the loop is long over when an item is triggered.
        connect(action, &QAction::triggered, this, [this, kind] { change([kind](auto& d) { d.choose(kind); }); });
    }
    // A choice among kinds is marked by the kit's check mark, never by a box to tick.
    MenuChoiceLabel::dressMenu(reasonChoices_);
    reason_->setMenu(reasonChoices_);
    availability_ = menuFace("away-availability", this);
    availabilityChoices_ = new QMenu(availability_);
    for (const auto mode : allCases<AvailabilityMode>()) {
        auto* action = availabilityChoices_->addAction(toQString(dovede::title(mode)));
        action->setObjectName(toQString(rawValue(mode)));
        connect(action, &QAction::triggered, this,
                [this, mode] { change([mode](auto& d) { d.availability = mode; }); });
    }
    MenuChoiceLabel::dressMenu(availabilityChoices_);
    availability_->setMenu(availabilityChoices_);
    auto* menus = new QHBoxLayout();
    menus->setSpacing(12);
    menus->addWidget(new LabeledDovedeField(toQString(AvailabilityCopy::reasonLabel), reason_, this), 1);
    menus->addWidget(new LabeledDovedeField(toQString(AvailabilityCopy::availabilityLabel), availability_, this), 1);
    column->addLayout(menus);

    // Both day fields only report a pick, so each shows its old day until setState passes the new
    // one back through setDays.
    firstDay_ = new AwayDayField([this](CalendarDay day) { change([day](auto& d) { d.setFirstDayAway(day); }); }, this);
    firstDay_->setObjectName("away-first-day");
    firstDay_->setAccessibleName(toQString(AvailabilityCopy::firstDayAwayLabel));
    backDay_ = new AwayDayField([this](CalendarDay day) { change([day](auto& d) { d.setFirstFullDayBack(day); }); },
                                this);
    backDay_->setObjectName("away-first-full-day-back");
    backDay_->setAccessibleName(toQString(AvailabilityCopy::firstFullDayBackLabel));
    backDay_->setToolTip(toQString(AvailabilityCopy::firstFullDayBackHelp));
    backDay_->setWhatsThis(toQString(AvailabilityCopy::firstFullDayBackHelp));

    // The label row here also holds the info mark, so this column is put together by hand beside
    // the ready-made labelled field for the first day. The two get equal stretch and share the
    // width.
    auto* backColumn = new QWidget(this);
    auto* backLayout = new QVBoxLayout(backColumn);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->setSpacing(7);
    auto* backLabelRow = new QHBoxLayout();
    backLabelRow->setSpacing(5);
    auto* backLabel = formLabel(Theme::font(12.5, QFont::DemiBold), Theme::inkMeta(), backColumn);
    backLabel->setText(toQString(AvailabilityCopy::firstFullDayBackLabel));
    auto* info = new QLabel(backColumn);
    info->setPixmap(Symbols::tinted("info.circle", 12, Theme::inkMeta(), devicePixelRatioF()));
    info->setToolTip(toQString(AvailabilityCopy::firstFullDayBackHelp));
    backLabelRow->addWidget(backLabel);
    backLabelRow->addWidget(info);
    backLabelRow->addStretch(1);
    backLayout->addLayout(backLabelRow);
    backLayout->addWidget(backDay_);
    auto* dates = new QHBoxLayout();
    dates->setSpacing(12);
    dates->setAlignment(Qt::AlignTop);
    dates->addWidget(new LabeledDovedeField(toQString(AvailabilityCopy::firstDayAwayLabel), firstDay_, this), 1);
    dates->addWidget(backColumn, 1);
    column->addLayout(dates);

    notice_ = makeVisibilityNotice(this);
    // The notice shows once a reason is chosen; its place is kept before that, so choosing a
    // reason does not move the Save button from under the pointer.
    QSizePolicy keepsItsPlace = notice_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    notice_->setSizePolicy(keepsItsPlace);
    column->addWidget(notice_);
    // Has no text and no colour change of its own later: setState fills and shows it, or empties
    // and hides it.
    problem_ = formLabel(Theme::font(12.5), Theme::foreground(SignalTone::critical), this, true);
    problem_->setObjectName("away-problem");
    column->addWidget(problem_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->setContentsMargins(0, 2, 0, 0);
    save_ = new QPushButton(this);
    save_->setObjectName("away-save");
    InspectorButtons::dressProminent(save_);
    // The call carries no draft. The owner has been handed each change through onDraftChanged and
    // saves what it holds.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (actions_.onSave) actions_.onSave();
    });
    cancelEdit_ = new QPushButton(toQString(AvailabilityCopy::cancelEditTitle), this);
    cancelEdit_->setObjectName("away-cancel-edit");
    InspectorButtons::dressPlain(cancelEdit_);
    connect(cancelEdit_, &QPushButton::clicked, this, [this] {
        if (actions_.onCancel) actions_.onCancel();
    });
    buttons->addWidget(save_);
    buttons->addWidget(cancelEdit_);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Edits a copy and leaves draft_ alone. After a pick of a new first day, the copy has that day
// while draft_ and the field keep the old one until setState, so an owner that refuses the change
// has nothing to undo here.
void AwayDeclarationForm::change(const std::function<void(AvailabilityDraft&)>& edit) {
    // The form is disabled while saving, and a choice that still arrives then is dropped, so the
    // draft being saved does not change underneath.
    if (!isEnabled()) return;
    AvailabilityDraft next = draft_;
    edit(next);
    if (actions_.onDraftChanged) actions_.onDraftChanged(std::move(next));
}

// Writes each changing part from its arguments and reports nothing back, so the owner can call it
// from within onDraftChanged without starting a loop.
void AwayDeclarationForm::setState(const AvailabilityDraft& draft, CalendarDay today,
                                   std::optional<std::string> problem, bool isSaving) {
    // Kept as the starting point of the next change(); a stale copy here would bring back old
    // values with the next choice.
    draft_ = draft;
    title_->setText(toQString(draft.isEditing() ? AvailabilityCopy::editTitle : AvailabilityCopy::addTitle));

    reason_->setText(draft.kind ? toQString(dovede::title(*draft.kind)) : toQString(AvailabilityCopy::reasonPlaceholder));
    // The item's own text is passed back unchanged; only the mark moves. Without a chosen reason
    // the first half of the test fails for each item and none is marked.
    for (auto* action : reasonChoices_->actions()) {
        MenuChoiceLabel::apply(action, action->text(),
                               draft.kind && action->objectName() == toQString(rawValue(*draft.kind)));
    }
    // No reason yet counts as not allowed, and the test before the && keeps an empty kind from
    // being read. The availability menu opens only for a reason that allows the limited mode.
    const bool limitedAllowed = draft.kind && allowsLimited(*draft.kind);
    availability_->setText(toQString(dovede::title(draft.availability)));
    availability_->setEnabled(limitedAllowed);
    // Null on the first call, when the widget has no effect yet. The effect made then is reused,
    // and later calls only change its opacity.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(availability_->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(availability_);
        availability_->setGraphicsEffect(fade);
    }
    // MenuFace paints the same colours whether enabled or not, so without the fade a disabled menu
    // would look like one that can be opened.
    fade->setOpacity(limitedAllowed ? 1.0 : 0.55);
    for (auto* action : availabilityChoices_->actions()) {
        MenuChoiceLabel::apply(action, action->text(), action->objectName() == toQString(rawValue(draft.availability)));
    }

    // Both calendars get the same covered days, so each shades the whole period and not just its
    // own end of it.
    const auto covered = draft.coveredDays();
    firstDay_->setDays(draft.firstDayAway, today, covered);
    backDay_->setDays(draft.firstFullDayBack, today, covered);

    notice_->setVisible(draft.kind.has_value());
    // Unlike the notice, a hidden problem keeps no room, so the buttons move down when one
    // appears.
    problem_->setText(problem ? toQString(*problem) : QString());
    problem_->setVisible(problem.has_value());

    // Saving is tested first: an edited period on its way out shows the saving title, not the one
    // for saving changes.
    save_->setText(toQString(isSaving           ? AvailabilityCopy::savingTitle
                             : draft.isEditing() ? AvailabilityCopy::saveChangesTitle
                                                 : AvailabilityCopy::saveTitle));
    cancelEdit_->setVisible(draft.isEditing());
    // Turns off all the controls at once. When the form is enabled again, the availability menu
    // stays off if it was disabled by itself above.
    setEnabled(!isSaving);
    // A calendar is a window of its own and would stay open over a form that now ignores its
    // picks. closePopup does nothing for a field without one.
    if (isSaving) {
        firstDay_->closePopup();
        backDay_->closePopup();
    }
}

}  // namespace dovede::app
