/*
 * Paints the brand backdrop over the whole widget and centres one spinner on it, driven by the
 * scheduler handed in.
 */
#include "app/screens/signin/CheckingSessionScreen.hpp"

#include <QGridLayout>
#include <QPainter>

#include "app/kit/BrandBackdrop.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/progress/ProgressSpinner.hpp"

namespace dovede::app {

CheckingSessionScreen::CheckingSessionScreen(Scheduler& scheduler, QWidget* parent) : QWidget(parent) {
    setObjectName("checkingSessionScreen");
    // Nothing on the screen is written out, so this name is what a screen reader has to announce.
    setAccessibleName("Checking your session");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new ProgressSpinner(scheduler, 32, Theme::ink(), this), 0, 0, Qt::AlignCenter);
}

void CheckingSessionScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BrandBackdrop::paint(painter, QRectF(rect()));
}

}  // namespace dovede::app
