#include "app/kit/QuietScrollArea.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QVariant>

#include "app/kit/Theme.hpp"
#include "app/kit/keys/ScrollFollowsFocus.hpp"

namespace dovede::app::QuietScrollArea {

namespace {

void fit(QScrollArea* area);

// Wrapped text makes the content's height depend on its width, which the scroll area does
// not ask for when it sizes the content: without this, a tall inspector is squeezed into
// the viewport instead of scrolling. The content is kept at least as tall as its layout
// needs at the viewport's width.
//
// A content built while hidden (a screen's new body, filled before it is shown) measures
// from stale layouts until it is shown: rows made visible under a hidden parent do not tell
// the layouts above them. Showing lays the rows out afresh and only then posts the request
// that would refit, after the first frame is painted squeezed. So the content is also
// fitted the moment it is shown, when its layouts are current.
class HeightForWidthKeeper final : public QObject {
public:
    HeightForWidthKeeper(QScrollArea* area, QWidget* content) : QObject(area), area_(area), content_(content) {
        area->viewport()->installEventFilter(this);
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == area_->viewport() && event->type() == QEvent::Resize) ||
            (watched == content_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))) {
            keep();
        }
        return false;
    }

private:
    void keep() { fit(area_); }

    QScrollArea* area_;
    QWidget* content_;
};

// The content's height at `width`, wrapped text included. Not its least height: that is
// measured at its least width, where its text wraps most, and would make content that fits
// the viewport scroll.
int neededHeight(QWidget* content, int width) { return content->layout()->totalHeightForWidth(width); }

// A scroll area that ends its keeper before it is torn down: deleting its viewport and
// content sends events the keeper would answer by calling into an area that is no longer
// a scroll area.
class KeptScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    ~KeptScrollArea() override { delete keeper_; }

    void keep(QWidget* content) { keeper_ = new HeightForWidthKeeper(this, content); }

private:
    HeightForWidthKeeper* keeper_ = nullptr;
};

void fit(QScrollArea* area) {
    // Showing or hiding the bar resizes the viewport, which asks for a refit again; near the
    // height where the bar comes and goes that would never end. One refit at a time: the
    // inner call's width change is taken up by the outer call's own bar layout.
    // Guarded per area: an area nested in another one still refits while the outer one does.
    if (area->property("dovedeRefitting").toBool()) return;
    QWidget* content = area->widget();
    if (content == nullptr || content->layout() == nullptr || !content->layout()->hasHeightForWidth()) return;
    const int needed = neededHeight(content, area->viewport()->width());
    if (content->minimumHeight() == needed) return;
    area->setProperty("dovedeRefitting", true);
    content->setMinimumHeight(needed);
    // The area works out its scroll range now rather than on its next layout request;
    // setting the policy then lays the bars out again for that range: a bar shown for
    // taller content would otherwise stay after the content shrank, until the event loop
    // came round to hiding it.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &request);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar may have changed the viewport's width: fit once more to that width.
    const int settled = neededHeight(content, area->viewport()->width());
    if (settled > content->minimumHeight()) content->setMinimumHeight(settled);
    area->setProperty("dovedeRefitting", false);
}

}  // namespace

void refit(QScrollArea* area) {
    // Rows shown or hidden a moment ago have posted the requests that bring the layouts
    // above them up to date; measured before those are handled, the content would be
    // fitted to the rows it had before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fit(area);
}

QString barStyle() {
    const QColor handle = Theme::color(DovedeColor::ink, 0.2);
    return QString("QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                   "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
                   "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; }"
                   "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 28px; }"
                   "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                   "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(handle.name(QColor::HexArgb));
}

void applyLook(QAbstractScrollArea* area) {
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QString("QScrollArea { background: transparent; }"
                                "QScrollArea > QWidget > QWidget { background: transparent; }") +
                        barStyle());
}

QScrollArea* make(QWidget* content, QWidget* parent) {
    auto* area = new KeptScrollArea(parent);
    applyLook(area);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame is no control: a Tab stop there would hold the keys with nothing ringed.
    // The controls inside are the stops, and the area follows them.
    area->setFocusPolicy(Qt::NoFocus);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    area->keep(content);
    // What the keyboard moves to inside is brought into view.
    ScrollFollowsFocus::install();
    return area;
}

}  // namespace dovede::app::QuietScrollArea
