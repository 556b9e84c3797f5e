#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "core/models/agents/AgentBoardDisplay.hpp"

class QAbstractButton;
class QMenu;
class QToolButton;

namespace dovede::app {

// Narrows the Agents board to one kind of agent: a row of choices ("All", then the
// display's options) with an underline under the selected one, or, where the row does not
// fit, a compact menu showing the same state. Every choice goes to `choose` (the store's
// filter); the control shows whatever filter the next display hands it.
class AgentProviderFilter : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(std::optional<AgentProvider>)>;
    AgentProviderFilter(Choose choose, QWidget* parent = nullptr);

    void setFilter(const AgentProviderFilterDisplay& filter);
    const AgentProviderFilterDisplay& filter() const { return filter_; }

    // The row's choices, "All" first; the compact menu and its face.
    std::vector<QAbstractButton*> choices() const { return choices_; }
    QToolButton* compactMenuButton() const { return compact_; }
    QMenu* compactMenu() const { return menu_; }
    bool showsRow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fit();

    Choose choose_;
    AgentProviderFilterDisplay filter_;
    bool built_ = false;
    QWidget* row_;
    std::vector<QAbstractButton*> choices_;
    QToolButton* compact_;
    QMenu* menu_;
};

}  // namespace dovede::app
