#pragma once

#include <QString>

#include <string_view>

#include "app/kit/text/PiecedPlainTextEdit.hpp"

namespace dovede::app {

// The whole of a text someone wrote, where the row or heading above it shows only its start:
// read-only and selectable, never markup, at most a few lines tall with a bar for the rest.
// It is a pieced editor, so a page-long line opens, scrolls and resizes in a frame.
class WholeTextView : public PiecedPlainTextEdit {
    Q_OBJECT

public:
    explicit WholeTextView(QWidget* parent = nullptr);
    WholeTextView(std::string_view text, QWidget* parent = nullptr);

    static constexpr int shownHeight = 150;
};

}  // namespace dovede::app
