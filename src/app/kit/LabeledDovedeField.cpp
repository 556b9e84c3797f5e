/*
 * Puts a caption above a field supplied by the caller and reuses the caption as the field's
 * accessible name.
 */
#include "app/kit/LabeledDovedeField.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

LabeledDovedeField::LabeledDovedeField(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    setObjectName("labeledDovedeField");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    label_ = KitLabels::make(label, Theme::font(12.5, QFont::DemiBold), Theme::inkMeta(), this);
    label_->setObjectName("fieldLabel");
    layout->addWidget(label_);
    // The layout makes the field a child of this widget, which then deletes it. The field must not
    // be null, as the next step dereferences it.
    layout->addWidget(content_);
    content_->setAccessibleName(label);
}

}  // namespace dovede::app
