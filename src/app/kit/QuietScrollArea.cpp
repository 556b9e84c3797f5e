#include "app/kit/QuietScrollArea.hpp"

#include <algorithm>

#include <QEvent>
#include <QLayout>
#include <QVariant>

#include "app/kit/Theme.hpp"

namespace dovede::app::QuietScrollArea {

namespace {

// Wrapped text makes the content's height depend on its width, which the scroll area does
// not ask for when it sizes the content: without this, a tall inspector is squeezed into
// the viewport instead of scrolling. The content is kept at least as tall as its layout
// needs at the viewport's width.
class HeightForWidthKeeper final : public QObject {
public:
    HeightForWidthKeeper(QScrollArea* area, QWidget* content) : QObject(area), area_(area), content_(content) {
        area->viewport()->installEventFilter(this);
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == area_->viewport() && event->type() == QEvent::Resize) ||
            (watched == content_ && event->type() == QEvent::LayoutRequest)) {
            keep();
        }
        return false;
    }

private:
    void keep() { refit(area_); }

    QScrollArea* area_;
    QWidget* content_;
};

// The content's height at `width`: what its wrapped text needs, and never less than what its
// rows need at the least (a row of fixed height does not shrink with a wider column).
int neededHeight(QWidget* content, int width) {
    QLayout* layout = content->layout();
    return std::max(layout->totalHeightForWidth(width), layout->totalMinimumSize().height());
}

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

}  // namespace

void refit(QScrollArea* area) {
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
    // Setting the policy lays the bars out again: a bar shown for taller content would
    // otherwise stay after the content shrank.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar may have changed the viewport's width: fit once more to that width.
    const int settled = neededHeight(content, area->viewport()->width());
    if (settled > content->minimumHeight()) content->setMinimumHeight(settled);
    area->setProperty("dovedeRefitting", false);
}

void applyLook(QAbstractScrollArea* area) {
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    const QColor handle = Theme::color(DovedeColor::ink, 0.2);
    area->setStyleSheet(
        QString("QScrollArea { background: transparent; }"
                "QScrollArea > QWidget > QWidget { background: transparent; }"
                "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; }"
                "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 28px; }"
                "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(handle.name(QColor::HexArgb)));
}

QScrollArea* make(QWidget* content, QWidget* parent) {
    auto* area = new KeptScrollArea(parent);
    applyLook(area);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    area->keep(content);
    return area;
}

}  // namespace dovede::app::QuietScrollArea
