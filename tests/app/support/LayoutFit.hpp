#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace dovede::app_test_support {

// The window's real sizes, each with its name for a row of cases: the compact default and a
// roomy screen's.
inline std::vector<std::pair<QSize, QByteArray>> windowSizes() {
    return {{QSize(1280, 820), "1280x820"}, {QSize(1600, 1000), "1600x1000"}};
}

// Lets every layout request posted so far be handled, parents after children, as the event
// loop would before the next frame is drawn.
inline void settleLayouts() {
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// The visible widgets under `root` drawn smaller than what they hold: a wrapping label lower
// than its text needs at the width it got, any widget below its least size, and a widget
// whose layout needs more height at its width than it was given. Each entry names the
// widget and its sizes. What sits inside a scroll area's viewport may be larger than the
// viewport (that is scrolling, not cutting) and is measured against its own needs only.
inline QStringList squeezedWidgets(QWidget* root) {
    QStringList squeezed;
    const auto name = [](const QWidget* widget) {
        QString text = widget->metaObject()->className();
        if (!widget->objectName().isEmpty()) text += "#" + widget->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text += " \"" + label->text().left(40) + "\"";
        return text;
    };
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget != root && !widget->isVisibleTo(root)) continue;
        if (widget->isWindow() && widget != root) continue;
        const QSize size = widget->size();
        const QSize allowed = widget->minimumSizeHint();
        if (widget->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored && size.width() < allowed.width()) {
            squeezed << QString("%1: width %2 below its least %3").arg(name(widget)).arg(size.width()).arg(allowed.width());
        }
        if (widget->sizePolicy().verticalPolicy() != QSizePolicy::Ignored && size.height() < allowed.height()) {
            squeezed << QString("%1: height %2 below its least %3").arg(name(widget)).arg(size.height()).arg(allowed.height());
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap() && !label->text().isEmpty()) {
            const int needed = label->heightForWidth(label->width());
            if (size.height() < needed) {
                squeezed << QString("%1: height %2 for a text needing %3 at width %4")
                                .arg(name(widget))
                                .arg(size.height())
                                .arg(needed)
                                .arg(size.width());
            }
        }
        if (QLayout* layout = widget->layout(); layout && layout->hasHeightForWidth() &&
                                                !qobject_cast<QAbstractScrollArea*>(widget)) {
            const int needed = layout->totalHeightForWidth(size.width());
            if (size.height() < needed) {
                squeezed << QString("%1: height %2 for content needing %3 at width %4")
                                .arg(name(widget))
                                .arg(size.height())
                                .arg(needed)
                                .arg(size.width());
            }
        }
    }
    return squeezed;
}

}  // namespace dovede::app_test_support
