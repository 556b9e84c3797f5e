#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>

#include "core/support/text/SharedText.hpp"

class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class WholeTextView;

// Under a row or heading that shows the start of a text someone wrote: a button that lays
// the whole text out in a `WholeTextView` below it when first pressed, then hides and shows
// it. Until then it only holds the text, shared: a selection or a refresh that made the
// whole view at once would lay out a page nobody asked for. Pressed, the view takes the
// text in as it scrolls into view.
class WholeTextReveal final : public QWidget {
    Q_OBJECT

public:
    struct Labels {
        QString show;
        QString hide;
        // The whole view's object name and accessible name.
        QString viewName;
        QString viewAccessibleName;
    };

    // Named after the view: the reveal `viewName` + "Reveal", its button `viewName` + "Button".
    WholeTextReveal(SharedText text, Labels labels, QWidget* parent = nullptr);

    // A reveal of `text` when a label showing `shownCharacters` of it shows only its start
    // (ShownText::isElided); none when the label shows it whole.
    static WholeTextReveal* whenElided(SharedText text, std::size_t shownCharacters, Labels labels,
                                       QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    // The whole text's view once the button was pressed; none before.
    WholeTextView* view() const { return view_; }

private:
    void toggle();

    SharedText text_;
    Labels labels_;
    QVBoxLayout* column_;
    QPushButton* button_;
    WholeTextView* view_ = nullptr;
};

}  // namespace dovede::app
