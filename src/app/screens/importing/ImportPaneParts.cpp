/*
 * Builds the Import screens' small widgets in the theme's colours and fonts, and helps screens
 * that change in place. symbolLine makes a row of two named labels and has updateSymbolLine fill
 * it, so a first fill and a later change take the same path. MenuField paints its own face over a
 * menu it owns, while Checkbox and DetailsGroup each wrap one Qt button whose checked state is the
 * only state they have. A screen rebuilds rows by emptying a layout with clear and adding new
 * ones; settleLayouts then brings sizes up to date without waiting for the event loop.
 */
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QCoreApplication>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"

namespace dovede::app::ImportPaneParts {

QString css(const ThemeColor& color) { return Theme::color(color).name(QColor::HexArgb); }

QLabel* label(const QString& text, double points, int weight, const ThemeColor& color, QWidget* parent, bool wraps) {
    auto* made = KitLabels::make(text, Theme::font(points, static_cast<QFont::Weight>(weight)), Theme::color(color), parent);
    // A QLabel guesses its format by default, and a task titled "<b>x</b>" would be drawn bold
    // with its tags gone.
    made->setTextFormat(Qt::PlainText);
    made->setWordWrap(wraps);
    return made;
}

void setLabelColor(QLabel* label, const ThemeColor& color) {
    // The palette is changed as a copy and set back. setColor without a group covers the active,
    // inactive and disabled states alike, so the label does not grey out with a disabled parent.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::color(color));
    label->setPalette(colours);
}

QWidget* symbolLine(const ImportLabelLook& look, double points, int weight, QWidget* parent, QLabel** textOut) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    auto* icon = new QLabel(line);
    // updateSymbolLine finds the two labels by the names "symbol" and "text", so these must stay
    // as they are. The line itself may be renamed freely.
    icon->setObjectName("symbol");
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = label(QString(), points, weight, look.color, line);
    text->setObjectName("text");
    row->addWidget(text, 1);
    // This comes after both labels are named and in the line, since the update looks them up
    // there.
    updateSymbolLine(line, look);
    if (textOut) *textOut = text;
    return line;
}

// The line must come from symbolLine: both lookups are used without a null check. Only direct
// children are searched, so a symbol line nested deeper cannot be picked up by mistake.
void updateSymbolLine(QWidget* line, const ImportLabelLook& look) {
    auto* icon = line->findChild<QLabel*>("symbol", Qt::FindDirectChildrenOnly);
    auto* text = line->findChild<QLabel*>("text", Qt::FindDirectChildrenOnly);
    const QString words = toQString(look.text);
    if (text->text() != words) text->setText(words);
    setLabelColor(text, look.color);
    // A hidden label takes no room in the row, so without a symbol the words start at the left
    // edge.
    icon->setVisible(!look.symbol.empty());
    if (!look.symbol.empty()) {
        // The symbol follows the font, with a floor of 12: a text height of 18 gives 16, a height
        // of 13 gives 12 rather than 11.
        const int size = std::max(12, text->fontMetrics().height() - 2);
        icon->setPixmap(Symbols::tinted(look.symbol, size, Theme::color(look.color), line->devicePixelRatioF()));
        // A pixmap cannot tell which symbol it was drawn from, so the name is kept beside it as a
        // property.
        icon->setProperty("symbolName", toQString(look.symbol));
    }
}

QPushButton* plainButton(const QString& text, const ThemeColor& color, QWidget* parent, double points) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(points, QFont::Medium));
    // The disabled colour needs its own rule, because a colour set by style sheet would otherwise
    // apply in that state too.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 2px; }"
                                         "QPushButton:hover { text-decoration: underline; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(css(color), css(DovedeColor::inkFaint)));
    return button;
}

QPushButton* capsuleButton(const QString& text, std::string_view symbol, QWidget* parent) {
    auto* button = new QPushButton(Symbols::icon(symbol), text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13, QFont::DemiBold));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 17px;"
                                         " padding: 8px 12px; }"
                                         "QPushButton:hover { background: %3; }")
                              .arg(css(DovedeColor::accent), css(DovedeColor::accentWash),
                                   css(DovedeColor::accent.withOpacity(0.16))));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The 17 repeats the border radius in the style sheet above; change both together.
    KeyboardRing::attach(button, 17);
    return button;
}

QPushButton* prominentButton(const QString& text, std::string_view symbol, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The icon is drawn white to match the style sheet's text. The parent supplies the pixel
    // ratio, so it must not be null when a symbol is given.
    if (!symbol.empty()) button->setIcon(Symbols::tinted(symbol, 14, QColor(Qt::white), parent->devicePixelRatioF()));
    // Right-to-left layout puts the icon after the words instead of before them.
    button->setLayoutDirection(Qt::LayoutDirection::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13.5, QFont::DemiBold));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 18px;"
                                         " padding: 9px 14px; }"
                                         "QPushButton:hover { background: %2; }"
                                         "QPushButton:disabled { color: %3; background: %4; }")
                              .arg(css(DovedeColor::accent), css(DovedeColor::accent.withOpacity(0.88)),
                                   css(DovedeColor::inkMeta), css(DovedeColor::quiet)));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyboardRing::attachLight(button, 18);
    return button;
}

// The menu is a child of the field and setMenu takes no ownership, so it lives as long as the
// field, whether attached or not.
MenuField::MenuField(QWidget* parent) : QPushButton(parent), menu_(new QMenu(this)) {
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(13.5, QFont::Medium));
    setMinimumHeight(42);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMenu(menu_);
}

// The title is painted from title_ and never becomes the button's text, so assistive tools get it
// as the description and the repaint has to be asked for here.
void MenuField::setTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    setAccessibleDescription(title);
    updateGeometry();
    update();
}

// Detaching the menu keeps its entries, and setChoices goes on filling menu_ meanwhile, so showing
// the disclosure again brings back the current choices. The early return needs both the flag and
// the attached menu to agree with `shows`.
void MenuField::setShowsDisclosure(bool shows) {
    if (showsDisclosure_ == shows && (menu() != nullptr) == shows) return;
    showsDisclosure_ = shows;
    setMenu(shows ? menu_ : nullptr);
    setCursor(shows ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void MenuField::setChoices(const std::vector<QString>& titles, int selected, std::function<void(int)> choose,
                           const std::vector<int>& disabled, int separatorAfter) {
    // Stored before the comparison: the actions read choose_ when triggered, so entries that are
    // kept still run the newest callback.
    choose_ = std::move(choose);
    Entries next{titles, selected, disabled, separatorAfter};
    // A change of `selected` alone, say from 0 to 1, also counts as different and rebuilds the
    // menu. entries_ starts empty, so the first call goes through even with no titles.
    if (entries_ == next) return;
    entries_ = std::move(next);
    menu_->clear();
    for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
        // Titles come from files and team names: an ampersand in one is text, not a shortcut.
        QAction* action = menu_->addAction(QString(titles[static_cast<std::size_t>(index)]).replace('&', QStringLiteral("&&")));
        action->setCheckable(true);
        // A `selected` outside the list, such as -1, leaves every entry without a tick.
        action->setChecked(index == selected);
        action->setEnabled(std::find(disabled.begin(), disabled.end(), index) == disabled.end());
        connect(action, &QAction::triggered, this, [this, action, index] {
            // A checkable entry turns its own tick when chosen; the tick shows the value the
            // field was last given, until the choice comes back as a new one.
            action->setChecked(entries_ && index == entries_->selected);
            // A copy: the choice may refresh this field and replace `choose_` while it runs.
            const auto choose = choose_;
            // Nothing may use `action` after this call: the choice may lead back to setChoices,
            // where clearing the menu deletes the action.
            if (choose) choose(index);
        });
        if (index == separatorAfter) menu_->addSeparator();
    }
}

// The hint does not depend on the title. A long title is elided when painted instead of widening
// the field, and the expanding policy lets the layout give it more than 160.
QSize MenuField::sizeHint() const { return {160, 42}; }

// The base class is not called, so what QPushButton would draw itself, such as its text and menu
// arrow, does not appear.
void MenuField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side centres the one-pixel border on whole pixels, so it is drawn
    // sharp and not cut off at the edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, Theme::fieldRadius, Theme::fieldRadius);
    painter.fillPath(shape, Theme::field());
    painter.setPen(QPen(hasFocus() ? Theme::accent() : Theme::fieldBorder(), 1));
    painter.drawPath(shape);
    // The 18 holds the 11 wide mark and a gap of 7. In a field 160 wide the text runs from 12 to
    // 130 and the mark from 137 to 148; without the mark the text may reach 148.
    const int chevron = showsDisclosure_ ? 18 : 0;
    QRect textArea = rect().adjusted(12, 0, -12 - chevron, 0);
    painter.setFont(font());
    painter.setPen(Theme::ink());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(title_, Qt::ElideRight, textArea.width()));
    if (showsDisclosure_) {
        const QPixmap mark = Symbols::tinted("chevron.up.chevron.down", 11, Theme::inkMeta(), devicePixelRatioF());
        painter.drawPixmap(QPointF(width() - 12 - 11, (height() - 11) / 2.0), mark);
    }
}

Checkbox::Checkbox(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The box has no text of its own, because QCheckBox does not wrap its words. The label beside
    // it carries them, and the box gets them as its accessible name.
    box_ = new QCheckBox(this);
    box_->setCursor(Qt::PointingHandCursor);
    box_->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 17px; height: 17px; }"));
    row->addWidget(box_, 0, Qt::AlignTop);
    text_ = label(text, 13, QFont::Medium, DovedeColor::ink, this);
    text_->setCursor(Qt::PointingHandCursor);
    text_->installEventFilter(this);
    row->addWidget(text_, 1);
    box_->setAccessibleName(text);
    // This relay is the only source of the outer signal, so blocking signals on box() silences
    // both.
    connect(box_, &QCheckBox::toggled, this, &Checkbox::toggled);
}

void Checkbox::setText(const QString& text) {
    if (text_->text() != text) text_->setText(text);
    box_->setAccessibleName(text);
}

bool Checkbox::isChecked() const { return box_->isChecked(); }
void Checkbox::setChecked(bool checked) { box_->setChecked(checked); }

// A QLabel has no click signal, so a left-button release on the words toggles the box. That emits
// toggled just as a click on the box does.
bool Checkbox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        box_->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

DetailsGroup::DetailsGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toggle = new QToolButton(this);
    toggle->setText(title);
    toggle->setCheckable(true);
    toggle->setChecked(false);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setFont(Theme::font(12.5, QFont::DemiBold));
    toggle->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 2px 0; }").arg(css(DovedeColor::inkSoft)));
    KeyboardRing::attach(toggle, 6);
    toggle_ = toggle;
    column->addWidget(toggle, 0, Qt::AlignLeft);
    content_ = new QWidget(this);
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(18, 5, 0, 0);
    inner->setSpacing(6);
    // An explicit hide, which settleLayouts respects: it leaves closed content closed.
    content_->hide();
    column->addWidget(content_);
    // The arrow and the content follow the button's checked state, so a click and setOpen take the
    // same path. Setting the state it already has emits nothing.
    connect(toggle, &QToolButton::toggled, this, [this, toggle](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content_->setVisible(open);
    });
}

// The cast relies on the constructor giving the content a QVBoxLayout.
QBoxLayout* DetailsGroup::contentLayout() const { return static_cast<QBoxLayout*>(content_->layout()); }
bool DetailsGroup::isOpen() const { return toggle_->isChecked(); }
void DetailsGroup::setOpen(bool open) { toggle_->setChecked(open); }

// The layout itself stays and can be filled again. A spacer is neither widget nor layout and is
// just deleted.
void clear(QBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once: nothing finds a removed row before it is deleted.
            widget->hide();
            widget->setParent(nullptr);
            // Deletion waits for the event loop, so a row may be removed from within one of its
            // own signals.
            widget->deleteLater();
        }
        // Deleting a layout leaves its widgets alive, so a nested box is emptied first. The item
        // is that layout itself, and the delete below frees it.
        if (QLayout* inner = item->layout()) {
            if (auto* box = qobject_cast<QBoxLayout*>(inner)) clear(box);
        }
        delete item;
    }
}

void settleLayouts(QWidget* changed) {
    // A widget that is not on screen has no frame to correct; its layout is done when it is shown.
    if (!changed->isVisible()) return;
    // findChildren lists a parent before its descendants. The first loop relies on this to show a
    // parent before it asks whether that parent is visible, and the second walks backwards to
    // reach children first.
    const auto inside = changed->findChildren<QWidget*>();
    // What the layouts would show on the next turn: children never hidden on purpose.
    for (QWidget* widget : inside) {
        // The window test matters for MenuField: its menu is a child that was never shown, and
        // without the test it would pop up here.
        if (widget->isWindow() || !widget->isHidden() || widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        if (widget->parentWidget()->isVisible() && widget->parentWidget()->layout()) widget->show();
    }
    // Innermost first, so each layout measures children that are already current; then every
    // widget above, up to the scroll area that sizes the page.
    QEvent request(QEvent::LayoutRequest);
    for (auto at = inside.rbegin(); at != inside.rend(); ++at) {
        if ((*at)->isVisible() && (*at)->layout()) QCoreApplication::sendEvent(*at, &request);
    }
    for (QWidget* widget = changed; widget; widget = widget->parentWidget()) {
        // Sent to widgets without a layout too, since a scroll area answers a layout request
        // itself. The walk ends after the enclosing window has had its turn.
        QCoreApplication::sendEvent(widget, &request);
        if (widget->isWindow()) break;
    }
}

}  // namespace dovede::app::ImportPaneParts
