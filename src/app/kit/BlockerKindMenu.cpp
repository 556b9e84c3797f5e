/*
 * The optional kind in selection_ is the one state here, and rebuild makes both the face's title
 * and the menu's items anew from it. The constructor, setSelection and a triggered item each end
 * in rebuild, but only the item's path emits selectionChosen, so an owner can hand the reported
 * value back without starting a loop.
 */
#include "app/kit/BlockerKindMenu.hpp"

#include <QMenu>
#include <QVBoxLayout>

#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "core/projections/blockers/BlockerKindMenuPresentation.hpp"

namespace dovede::app {

BlockerKindMenu::BlockerKindMenu(std::optional<BlockerKind> selection, QWidget* parent)
    : QWidget(parent), selection_(selection) {
    setObjectName("blockerKindMenu");
    setAccessibleName("Blocker kind");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    face_ = new VisibleMenuLabel(QString(), this);
    face_->setObjectName("blockerKindMenuFace");
    menu_ = MenuChoiceLabel::attachMenu(face_, "blockerKindMenuItems");
    layout->addWidget(face_);
    // Comes last because rebuild writes to both face_ and menu_.
    rebuild();
}

void BlockerKindMenu::setSelection(std::optional<BlockerKind> selection) {
    if (selection_ == selection) return;
    selection_ = selection;
    rebuild();
}

void BlockerKindMenu::rebuild() {
    face_->setTitle(QString::fromStdString(BlockerKindMenuPresentation::faceTitle(selection_)));
    menu_->clear();
    for (const BlockerKindMenuItem& item : BlockerKindMenuPresentation::items(selection_)) {
        QAction* action = menu_->addAction(QString());
        // fromUtf8 gets a bare pointer and reads up to a null character, so the text behind
        // rawValue must end in one.
        action->setObjectName(item.kind ? QString("blockerKind.%1").arg(QString::fromUtf8(rawValue(*item.kind).data()))
                                        : QString("blockerKind.none"));
        MenuChoiceLabel::apply(action, QString::fromStdString(item.title), item.isSelected);
        const std::optional<BlockerKind> kind = item.kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            // Stored before the signal goes out, so a receiver that calls selection() gets the new
            // kind.
            selection_ = kind;
            rebuild();
            Q_EMIT selectionChosen(kind);
        });
    }
}

}  // namespace dovede::app
