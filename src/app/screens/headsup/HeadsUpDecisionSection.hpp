#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "app/platform/StoreLastError.hpp"
#include "core/models/workspace/TextField.hpp"

class QLabel;

namespace dovede::app {

class AdditionCutNotice;
class HeadsUpActionButton;
class ScrollableDovedeTextEditor;

// The part of an inspector where the person decides: a heading, an optional explanation,
// the text editor, the two decision buttons (always enabled) and "Comment without
// deciding", enabled only while the text holds more than blanks. The text belongs to the
// screen: edits go up as `reasonEdited` and come back through `setReason`.
class HeadsUpDecisionSection : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString heading;
        std::optional<QString> explanation;
        QString prompt;
        QString primary;
        QString secondary;
        // Whose bound the text keeps, as its editor names it: it goes as a comment, a
        // resolution's note or a challenge's reason, which share one bound.
        TextField bound = TextField::comment;
    };

    explicit HeadsUpDecisionSection(const Texts& texts, QWidget* parent = nullptr);

    void setReason(const QString& reason);
    void setSecondaryTitle(const QString& title);
    // Hands the text, exactly as typed, to one store call; once the store took it the text
    // is emptied (reported as an edit), and a refusal leaves it for another try.
    void send(const StoreLastError& lastError, const std::function<void(const std::string&)>& call);

    ScrollableDovedeTextEditor* editor() const { return editor_; }
    HeadsUpActionButton* primaryButton() const { return primary_; }
    HeadsUpActionButton* secondaryButton() const { return secondary_; }
    HeadsUpActionButton* commentButton() const { return comment_; }

Q_SIGNALS:
    void reasonEdited(const QString& reason);
    void primaryClicked();
    void secondaryClicked();
    void commentClicked();

private:
    void syncComment();

    ScrollableDovedeTextEditor* editor_;
    HeadsUpActionButton* primary_;
    HeadsUpActionButton* secondary_;
    HeadsUpActionButton* comment_;
    AdditionCutNotice* cut_;
};

}  // namespace dovede::app
