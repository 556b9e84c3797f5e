#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The heading and the separator every inspector uses, so their sections read alike.
namespace dovede::app::InspectorPrimitives {

// A section heading: 13.5-point semibold ink, wrapping when long.
QLabel* sectionLabel(const QString& title, QWidget* parent);

// A one-point rule across the full width in faint ink.
QWidget* divider(QWidget* parent);

// A plain-text paragraph that wraps onto as many lines as it needs.
QLabel* paragraph(const QString& text, double points, const QColor& color, QWidget* parent);

}  // namespace dovede::app::InspectorPrimitives
