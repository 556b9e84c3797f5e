#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/text/ShownText.hpp"

class QHBoxLayout;

namespace dovede::app {

// The small pieces every view of the agents board is built from: plain-text labels,
// tinted symbols, rounded fills, the chat line and the detail's eyebrow. Agents' texts
// are always shown as plain text, and a label is handed the start of a text only
// (ShownText): a task's title or an agent's report can be a page long, and a label lays
// its whole text out on every resize.
namespace AgentBoardParts {

QString qt(std::string_view text);
// What a label shows of `text`: its start, `characters` user-perceived characters at most.
QString shown(std::string_view text, std::size_t characters = ShownText::rowLength);
// A plain-text label in the system font showing the start of `text`; `wraps` lets it grow
// to its full height.
QLabel* label(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent,
              bool wraps = false);
// A label that ends in an ellipsis when cut, showing the start of `text`.
QLabel* elided(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent);
// Someone's words that a person reads in full (a title, a request, a result): a wrapping,
// selectable label named `name` with the start of `text` and, when that leaves text out,
// a "Show whole text" button (`name` + "WholeButton") under it that shows the whole in a
// read-only pieced view named `name` + "Whole", all in one block. The label alone when
// it shows the whole.
QWidget* paragraph(const SharedText& text, double points, QFont::Weight weight, const QColor& color, QWidget* parent,
                   const QString& name, std::size_t characters = ShownText::rowLength);
// A symbol of the `Symbols` table tinted in `color`; decorative, so it names nothing.
QLabel* symbol(std::string_view name, int points, const QColor& color, QWidget* parent);
void setColor(QWidget* widget, const QColor& color);

// The chat line: compact on a card, running text in the detail.
enum class ChatLineStyle { card, detail };
QWidget* chatLine(const AgentChatLineDisplay& line, ChatLineStyle style, QWidget* parent);

// "Agent task", and the state's symbol and heading in its tone when it has one.
QWidget* eyebrow(const std::optional<AgentStateDisplay>& state, QWidget* parent);

}  // namespace AgentBoardParts

// A widget that paints a rounded fill (one colour over another) and an optional border
// under its children.
class RoundedPanel : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QColor fill;
        QColor underFill = Qt::transparent;
        double radius = 20;
        QColor border = Qt::transparent;
        double borderWidth = 0;
    };
    explicit RoundedPanel(Look look, QWidget* parent = nullptr);
    void setLook(Look look);
    const Look& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

}  // namespace dovede::app
