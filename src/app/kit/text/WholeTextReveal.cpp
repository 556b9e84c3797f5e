/*
 * Puts a button above a text view that is made only at the first press. The constructor builds the
 * button alone and holds the text; the first toggle hands that text to a new view, and later ones
 * only flip its visibility, label and chevron.
 */
#include "app/kit/text/WholeTextReveal.hpp"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/WholeTextView.hpp"
#include "app/platform/Symbols.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::app {

// `labels_` is declared before `button_`, so it is filled by the time the button reads its label;
// the parameter has been moved from by then.
WholeTextReveal::WholeTextReveal(SharedText text, Labels labels, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      labels_(std::move(labels)),
      column_(new QVBoxLayout(this)),
      button_(new QPushButton(labels_.show, this)) {
    setObjectName(labels_.viewName + QStringLiteral("Reveal"));
    button_->setObjectName(labels_.viewName + QStringLiteral("Button"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    InspectorButtons::dressAccentLink(button_, "chevron.right");
    column_->addWidget(button_, 0, Qt::AlignLeft);
    connect(button_, &QPushButton::clicked, this, &WholeTextReveal::toggle);
}

WholeTextReveal* WholeTextReveal::whenElided(SharedText text, std::size_t shownCharacters, Labels labels,
                                             QWidget* parent) {
    // Tested before the text is moved on. Callers must expect null and then have nothing to add.
    if (!ShownText::isElided(text.view(), shownCharacters)) return nullptr;
    return new WholeTextReveal(std::move(text), std::move(labels), parent);
}

void WholeTextReveal::toggle() {
    if (view_ == nullptr) {
        // The view takes the text in as it scrolls into view and holds it from here on.
        view_ = new WholeTextView(std::move(text_), this);
        view_->setObjectName(labels_.viewName);
        view_->setAccessibleName(labels_.viewAccessibleName);
        column_->addWidget(view_);
        // Hidden at once, so the first press takes the same path below as every later one.
        view_->hide();
    }
    // `isHidden` tells the view's own state; `isVisible` would also be false while a parent is
    // hidden.
    const bool showing = view_->isHidden();
    view_->setVisible(showing);
    button_->setText(showing ? labels_.hide : labels_.show);
    // The chevron points at what the button does next: down into the text it opened.
    button_->setIcon(QIcon(Symbols::tinted(showing ? "chevron.down" : "chevron.right", 14, Theme::accent(),
                                           button_->devicePixelRatioF())));
}

}  // namespace dovede::app
