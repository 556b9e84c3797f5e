/*
 * Builds the people and assumptions sections of a task, either from a presentation or as fixed
 * explanatory text for a task still being created. In the live panel each section has a lasting
 * holder widget whose layout is a slot. A new presentation empties both slots and fills them
 * again, with pills or rows where there are entries and a sentence where there are none.
 * Activating an assumption row, by mouse or key, runs a callback that makes the panel emit the
 * identifier. The panel keeps a copy of the last presentation, and an equal one leaves the widgets
 * alone.
 */
#include "app/kit/TaskRelationshipsPanel.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/kit/FlowLayout.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/RelationshipPill.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

// The length is passed along because a string view need not end in a null character.
QString fromStd(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One open assumption: the arrow symbol, the title (at most two lines) over its state.
class AssumptionRowButton final : public QWidget {
public:
    // The row reports through a plain callback and declares no signal of its own; mouse and
    // keyboard both end in `activate_`, which is called without a check and so must not be empty.
    AssumptionRowButton(const TaskRelationshipsPresentation::AssumptionRow& row, std::function<void()> activate,
                        QWidget* parent)
        : QWidget(parent), activate_(std::move(activate)) {
        setObjectName("assumptionRow");
        setAccessibleName(shownLabelText(row.title));
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the row, while a click activates it without moving focus to it.
        setFocusPolicy(Qt::TabFocus);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* icon = new QLabel(this);
        icon->setPixmap(Symbols::tinted(TaskRelationshipsPresentation::assumptionSymbol, 16, Theme::accent(), devicePixelRatioF()));
        icon->setFixedSize(16, 16);
        // Held at the top, the icon stays beside the first line when the title wraps to a second.
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title =
            KitLabels::makeWrapped(shownLabelText(row.title), Theme::font(13.5, QFont::DemiBold), Theme::ink(), 2, this);
        title->setObjectName("assumptionTitle");
        auto* state = KitLabels::make(QString::fromStdString(row.stateTitle), Theme::font(12.5), Theme::inkMeta(), this);
        state->setObjectName("assumptionState");
        texts->addWidget(title);
        texts->addWidget(state);
        layout->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left release inside the row counts, so pressing, dragging off and letting go
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
            activate_();
            return;
        }
        // Other keys go to the base class, which ignores them so that a parent widget can still
        // handle them.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> activate_;
};

// Gives back the holder and, through `slot`, the layout inside it. The holder stays in its
// labelled field for the panel's life; only the slot's contents are replaced.
QWidget* slotWidget(QVBoxLayout*& slot, QWidget* parent) {
    auto* holder = new QWidget(parent);
    slot = new QVBoxLayout(holder);
    slot->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// Taking an item out of a layout passes its ownership to the caller, and deleting the item does
// not delete its widget, so both are deleted here. The widget's children go with it. Deletion is
// immediate, so old contents never share the slot with new ones; an empty slot ends the loop at
// once.
void clearSlot(QVBoxLayout* slot) {
    while (QLayoutItem* item = slot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

RelationshipEmptyText::RelationshipEmptyText(const QString& text, QWidget* parent) : QLabel(parent) {
    setObjectName("relationshipEmptyText");
    // Plain text keeps characters such as `<` and `&` literal instead of letting the label detect
    // markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(Theme::font(13));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Theme::inkMeta());
    setPalette(colours);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TaskRelationshipsPanel::TaskRelationshipsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("taskRelationshipsPanel");
    setAccessibleName("Relationships");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* people = new LabeledDovedeField(fromStd(TaskRelationshipsPresentation::peopleLabel), slotWidget(peopleSlot_, this), this);
    people->setObjectName("linkedPeopleField");
    auto* assumptions =
        new LabeledDovedeField(fromStd(TaskRelationshipsPresentation::assumptionsLabel), slotWidget(assumptionsSlot_, this), this);
    assumptions->setObjectName("linkedAssumptionsField");
    layout->addWidget(people);
    layout->addWidget(assumptions);
    // Needs both slots, which the two `slotWidget` calls above have set. It fills them from the
    // default presentation, so the panel has contents before its first `setPresentation`.
    rebuild();
    built_ = true;
}

void TaskRelationshipsPanel::setPresentation(const TaskRelationshipsPresentation& presentation) {
    // Equal data returns early, which keeps the existing rows and with them any keyboard focus.
    // The comparison covers the whole presentation, so one changed title rebuilds both sections.
    if (built_ && presentation_ == presentation) return;
    presentation_ = presentation;
    rebuild();
}

void TaskRelationshipsPanel::rebuild() {
    clearSlot(peopleSlot_);
    if (presentation_.people.empty()) {
        // Created without a parent; adding it to the slot hands it to the holder, and the next
        // `clearSlot` deletes it.
        peopleSlot_->addWidget(new RelationshipEmptyText(fromStd(TaskRelationshipsPresentation::noPeopleText)));
    } else {
        auto* row = new FlowLayout(6);
        row->setObjectName("linkedPeople");
        for (const auto& pill : presentation_.people) {
            auto* widget = new RelationshipPill(shownLabelText(pill.text),
                                                std::string(TaskRelationshipsPresentation::personSymbol));
            widget->setProperty("personID", QString::fromStdString(pill.id.rawValue));
            row->addItem(widget);
        }
        peopleSlot_->addWidget(row);
    }

    clearSlot(assumptionsSlot_);
    if (presentation_.assumptions.empty()) {
        assumptionsSlot_->addWidget(new RelationshipEmptyText(fromStd(TaskRelationshipsPresentation::noAssumptionsText)));
    } else {
        auto* inset = new ShellInset;
        inset->setObjectName("linkedAssumptions");
        auto* rows = new QVBoxLayout(inset);
        rows->setSpacing(8);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const auto& assumption : presentation_.assumptions) {
            // The identifier is copied because `assumption` refers into `presentation_`, which a
            // later `setPresentation` overwrites, while the callback runs only when the row is
            // activated.
            const AssumptionID id = assumption.id;
            rows->addWidget(new AssumptionRowButton(assumption, [this, id] { Q_EMIT assumptionActivated(id); }, inset));
        }
        assumptionsSlot_->addWidget(inset);
    }
}

// Nothing here changes after construction, so the sentences go straight into the fields, without
// slots or a rebuild.
CreateTaskRelationshipsPreview::CreateTaskRelationshipsPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("createTaskRelationshipsPreview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new LabeledDovedeField(
        fromStd(TaskRelationshipsPresentation::peopleLabel),
        new RelationshipEmptyText(fromStd(TaskRelationshipsPresentation::previewPeopleText)), this));
    layout->addWidget(new LabeledDovedeField(
        fromStd(TaskRelationshipsPresentation::assumptionsLabel),
        new RelationshipEmptyText(fromStd(TaskRelationshipsPresentation::previewAssumptionsText)), this));
}

}  // namespace dovede::app
