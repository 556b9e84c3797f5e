#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "core/support/text/SharedText.hpp"

class QKeyEvent;

namespace dovede::app {

// The whole of a text someone wrote, where the row or heading above it shows only its start:
// read-only and selectable, never markup, at most a few lines tall with a bar for the rest.
// It is a pieced editor, so a page-long line opens, scrolls and resizes in a frame.
class WholeTextView : public PiecedPlainTextEdit {
    Q_OBJECT

public:
    explicit WholeTextView(QWidget* parent = nullptr);
    WholeTextView(std::string_view text, QWidget* parent = nullptr);
    // Takes a shared text in stretches as it scrolls into view: a text of megabytes costs
    // its first screens when shown, and only what was scrolled to is held a second time.
    WholeTextView(SharedText text, QWidget* parent = nullptr);

    static constexpr int shownHeight = 150;
    // The most bytes of a shared text taken in at once.
    static constexpr std::size_t stretchBytes = 16 * 1024;

    // The whole text, with what has not scrolled into view yet.
    QString text() const;
    // Replaces the text with `text`, all of it at once.
    void setText(const QString& text);
    // The bytes of the shared text not yet taken in; 0 when all is.
    std::size_t pendingBytes() const { return whole_.size() - taken_; }

protected:
    // Selecting all selects the whole: the rest is taken in first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Takes in stretches while the end of what is in is within a page of what shows.
    void fillTowardsView();
    void takeNextStretch();

    SharedText whole_;
    std::size_t taken_ = 0;
    bool filling_ = false;
};

}  // namespace dovede::app
