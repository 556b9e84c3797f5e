#pragma once

#include <QAbstractButton>

#include <optional>
#include <string>

class QLabel;

namespace dovede::app {

// One entry of the Projects pane's sidebar: a shared project, "Invitations" or "Recently
// Deleted". The pane keeps one per entry and updates it in place; clicking anywhere on it
// emits `clicked`.
class ProjectsListRow : public QAbstractButton {
    Q_OBJECT

public:
    struct Trailing {
        enum class Kind { none, badge, count, agentsDot };
        Kind kind = Kind::none;
        int number = 0;
        friend bool operator==(const Trailing&, const Trailing&) = default;
    };

    explicit ProjectsListRow(QWidget* parent = nullptr);

    // Changes only what differs; the spoken label follows.
    void present(const std::string& title, const std::optional<std::string>& subtitle, bool isSelected, Trailing trailing);
    bool isSelected() const { return selected_; }
    QString titleText() const;
    QString subtitleText() const;
    // The title, the subtitle, then the count or "agents report here", joined by ", ".
    static QString spokenLabel(const std::string& title, const std::optional<std::string>& subtitle, Trailing trailing);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    void restyle();

    QLabel* title_;
    QLabel* subtitle_;
    QLabel* trailingLabel_;
    bool selected_ = false;
    bool hasSubtitle_ = false;
    Trailing trailing_;
};

}  // namespace dovede::app
