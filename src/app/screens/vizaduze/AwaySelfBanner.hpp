#pragma once

#include <QLabel>
#include <QWidget>

#include "core/models/timeaway/MomentumAwayNote.hpp"

namespace dovede::app {

// Tells the viewers that they are away and that colleagues on the project can see it: the
// note's symbol (an airplane while away, a calendar for a coming absence) beside its
// sentence, in the info colour on its wash, wrapping as far as it needs and as wide as
// it is given. It only draws the note it is handed.
class AwaySelfBanner : public QWidget {
    Q_OBJECT

public:
    explicit AwaySelfBanner(const MomentumAwayNote& note, QWidget* parent = nullptr);

    QLabel* symbol() const { return symbol_; }
    QLabel* text() const { return text_; }
    // The name of the symbol drawn.
    const char* symbolName() const { return symbolName_; }

private:
    QLabel* symbol_;
    QLabel* text_;
    const char* symbolName_;
};

}  // namespace dovede::app
