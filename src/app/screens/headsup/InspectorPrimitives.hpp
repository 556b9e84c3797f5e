#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include "core/support/text/SharedText.hpp"
#include "core/support/text/ShownText.hpp"

class QLabel;
class QVBoxLayout;
class QWidget;

// The heading and the separator every inspector uses, so their sections read alike.
namespace dovede::app::InspectorPrimitives {

// A section heading: 13.5-point semibold ink, wrapping when long.
QLabel* sectionLabel(const QString& title, QWidget* parent);

// A one-point rule across the full width in faint ink.
QWidget* divider(QWidget* parent);

// An inspector's heading: the title in 19-point semibold ink over a 12.5-point line in
// the meta ink, both wrapping, 4 points apart. The subtitle's label is named
// `subtitleName`, so tests find it.
QWidget* heading(const QString& title, const QString& subtitle, const QString& subtitleName, QWidget* parent);

// A plain-text paragraph that wraps onto as many lines as it needs.
QLabel* paragraph(const QString& text, double points, const QColor& color, QWidget* parent);

// A heading shows at most this many characters of a text someone wrote: two or three lines.
inline constexpr std::size_t headingCharacters = 120;

// When `text` is longer than the `shownCharacters` a card or heading shows of it, a button
// ("Show whole …", from `title`) added to `layout` that lays its whole out in a read-only
// view named `name` (WholeTextView) when pressed; nothing otherwise.
void addWholeTextWhenElided(QVBoxLayout* layout, SharedText text, const QString& title, const QString& name,
                            QWidget* parent, std::size_t shownCharacters = ShownText::rowLength);

}  // namespace dovede::app::InspectorPrimitives
