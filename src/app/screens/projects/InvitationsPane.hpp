#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/teams/InvitationRow.hpp"
#include "core/support/time/Instant.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class SettingsGroup;

// The invitations waiting for the user, each with its accept (or join) button; what an
// acceptance changes comes back through the store.
class InvitationsPane : public QWidget {
    Q_OBJECT

public:
    InvitationsPane(const ProjectsPaneStores& stores, QWidget* parent = nullptr);

    // Keeps its row widgets while the same invitations stay in the same order and sets only
    // their texts (a clock tick moves the expiry phrases); other rows are built anew. The
    // buttons follow the working flag.
    void update(const std::vector<InvitationRow>& rows);
    const std::vector<QPushButton*>& acceptButtons() const { return accepts_; }
    // Each row's "title|chip|detail|accept" as drawn.
    QStringList rowTexts() const;
    void accept(const InvitationRow& row);

private:
    struct Line {
        QLabel* title;
        QLabel* chip;
        QLabel* detail;
    };

    void rebuild(bool working);

    ProjectsPaneStores stores_;
    // When a row last left the list from under the others' buttons; none while none has.
    std::optional<Instant> movedAt_;
    std::vector<InvitationRow> rows_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
    std::vector<Line> lines_;
    std::vector<QPushButton*> accepts_;
};

}  // namespace dovede::app
