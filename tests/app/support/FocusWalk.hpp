#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace dovede::app_test_support {

// Walks a window by Tab (or Shift+Tab) as a person at the keyboard would, and says of each
// control that held the keys whether it was ringed and in view. A ring is whatever the kit
// draws for it (a painted outline, a style sheet's border, a sheet's ring laid over the
// control): the control and the band just around it are drawn otherwise while
// it holds the keys than once the keys have moved on. A caret inside a text field does not
// count.
class FocusWalk {
public:
    struct Stop {
        QPointer<QWidget> widget;
        QString name;
        bool ringed = false;
        bool inView = false;
    };

    // `settle` runs the window's queues between keys.
    explicit FocusWalk(std::function<void()> settle) : settle_(std::move(settle)) {}

    // Presses Tab (or Shift+Tab) up to `limit` times from the control holding the keys,
    // stopping when the keys come back to the first control or go nowhere.
    std::vector<Stop> walk(int limit, bool forward = true) {
        std::vector<Stop> stops;
        QWidget* first = QApplication::focusWidget();
        if (first == nullptr) return stops;
        for (int step = 0; step < limit; ++step) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr) break;
            Stop stop{focused, describe(focused), false, inView(focused)};
            if (!stop.inView) stop.name += " at " + placement(focused);
            const Band held = band(focused);
            QTest::keyClick(focused, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            settle_();
            QWidget* next = QApplication::focusWidget();
            // The same band once the keys have moved on, in the control's own place (the
            // area around it may have scrolled to the next one), leaving out where the
            // next control's ring may reach.
            if (stop.widget) {
                QImage a = held.image;
                QImage b = held.frame ? held.frame->grab(held.outer).toImage().convertToFormat(QImage::Format_ARGB32)
                                      : QImage();
                blank(b, held.inner);
                if (next != nullptr && held.frame && (next == held.frame || held.frame->isAncestorOf(next))) {
                    const QRect nextOuter =
                        QRect(next->mapTo(held.frame, QPoint(0, 0)), next->size()).adjusted(-4, -4, 4, 4);
                    blank(a, nextOuter.translated(-held.outer.topLeft()));
                    blank(b, nextOuter.translated(-held.outer.topLeft()));
                }
                stop.ringed = a != b;
            }
            stops.push_back(stop);
            if (next == nullptr || next == first) break;
        }
        return stops;
    }

    // The names of the stops that fail `holds`, one a line.
    static QString failing(const std::vector<Stop>& stops, bool Stop::*holds) {
        QStringList names;
        for (const auto& stop : stops) {
            if (!(stop.*holds)) names << stop.name;
        }
        return names.join("\n");
    }

    // Where the control stands in each area that scrolls it.
    static QString placement(const QWidget* widget) {
        QStringList parts;
        for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            if (area == nullptr || !area->viewport()->isAncestorOf(widget)) continue;
            const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            parts << QString("%1: %2,%3 %4x%5 in %6x%7").arg(area->objectName()).arg(shown.x()).arg(shown.y())
                         .arg(shown.width()).arg(shown.height()).arg(area->viewport()->width()).arg(area->viewport()->height());
        }
        return parts.join("; ");
    }

    static QString describe(const QWidget* widget) {
        QStringList path;
        for (const QWidget* at = widget; at != nullptr && path.size() < 4; at = at->parentWidget()) {
            path << QString("%1(%2)").arg(at->metaObject()->className(), at->objectName());
        }
        QString text;
        if (const QVariant shown = widget->property("text"); shown.isValid()) text = shown.toString();
        return path.join(" < ") + (text.isEmpty() ? QString() : " \"" + text + "\"");
    }

    // Whether the control shows whole (or, taller than its frame, fills it) in every area
    // that scrolls it and within its window.
    static bool inView(const QWidget* widget) {
        if (!widget->isVisible()) return false;
        const QRect own = widget->rect();
        for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            if (area == nullptr) continue;
            const QWidget* viewport = area->viewport();
            if (!viewport->isAncestorOf(widget)) continue;
            const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), own.size());
            const QRect visible = viewport->rect();
            if (shown.height() <= visible.height() && shown.width() <= visible.width()) {
                if (!visible.contains(shown)) return false;
            } else if (!visible.intersects(shown)) {
                return false;
            }
        }
        const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), own.size());
        return widget->window()->rect().intersects(inWindow);
    }

private:
    struct Band {
        QPointer<QWidget> frame;
        QRect outer;
        // The control's inside, in the image's points.
        QRect inner;
        QImage image;
    };

    // Clears `area` (in the image's own points) of the image.
    static void blank(QImage& image, const QRect& area) {
        const qreal ratio = image.devicePixelRatio();
        const QRect pixels(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                           QSize(int(area.width() * ratio), int(area.height() * ratio)));
        for (int y = std::max(0, pixels.top()); y <= std::min(image.height() - 1, pixels.bottom()); ++y) {
            for (int x = std::max(0, pixels.left()); x <= std::min(image.width() - 1, pixels.right()); ++x) {
                image.setPixel(x, y, 0);
            }
        }
    }

    // The control and 4 px round it, drawn by the widget that moves with it: the content
    // of the nearest scroll area around it, else its window.
    static Band band(QWidget* widget) {
        QWidget* frame = widget->window();
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(widget)) {
                frame = area->widget();
                break;
            }
        }
        const QRect own(widget->mapTo(frame, QPoint(0, 0)), widget->size());
        const QRect outer = own.adjusted(-4, -4, 4, 4) & frame->rect();
        QImage image = frame->grab(outer).toImage().convertToFormat(QImage::Format_ARGB32);
        // A card draws its ring round its face, inside the room its shadow keeps: only a
        // text field's inside, where a caret blinks, is left out.
        const bool typed = qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QAbstractScrollArea*>(widget) != nullptr;
        const QRect inner = typed ? own.adjusted(4, 4, -4, -4).translated(-outer.topLeft()) : QRect();
        blank(image, inner);
        return {frame, outer, inner, image};
    }

    std::function<void()> settle_;
};

}  // namespace dovede::app_test_support
