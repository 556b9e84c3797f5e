#pragma once

#include <functional>

#include "app/kit/ShellCard.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

// One of the user's own declarations in the Away tab: its reason over its dates, with Edit
// and Remove handed back to the tab. While its removal waits for the server the card stays,
// faded, with both actions off.
class AwayDeclarationCard : public ShellInset {
    Q_OBJECT

public:
    struct Look {
        bool isEditing = false;
        bool isSaving = false;
        bool isBeingRemoved = false;
    };

    AwayDeclarationCard(const PersonAvailabilityDeclaration& declaration, CalendarDay today, Look look,
                        std::function<void()> onEdit, std::function<void()> onRemove, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* range() const { return range_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* removeButton() const { return remove_; }

private:
    QLabel* title_;
    QLabel* range_;
    QPushButton* edit_;
    QPushButton* remove_;
};

// The sentence at the top of the signed-in Away tab: plain information on the accent wash,
// or a warning on the warning wash. Wraps as long as it needs.
class AwayStatusStrip : public QWidget {
    Q_OBJECT

public:
    explicit AwayStatusStrip(QWidget* parent = nullptr);
    void setMessage(const QString& message, bool isWarning);
    QLabel* text() const { return text_; }
    bool isWarning() const { return isWarning_; }

private:
    QLabel* text_;
    bool isWarning_ = false;
};

}  // namespace dovede::app
