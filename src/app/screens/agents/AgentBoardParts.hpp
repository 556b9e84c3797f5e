#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

#include "core/models/agents/AgentCardDisplay.hpp"

class QHBoxLayout;

namespace dovede::app {

// The small pieces every view of the agents board is built from: plain-text labels,
// tinted symbols, rounded fills, the chat line and the detail's eyebrow. Agents' texts
// are always shown as plain text.
namespace AgentBoardParts {

QString qt(std::string_view text);
// A plain-text label in the system font; `wraps` lets it grow to its full height.
QLabel* label(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent,
              bool wraps = false);
// A label that ends in an ellipsis when cut; its full text is its tooltip's.
QLabel* elided(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent);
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
