#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/importing/presentation/ImportLabelLook.hpp"
#include "core/models/shell/ThemeColor.hpp"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QMenu;

// The Import screens' shared pieces: every text that may come from a file goes through
// these as plain text.
namespace dovede::app::ImportPaneParts {

// A plain-text label, wrapping unless `wraps` is false.
QLabel* label(const QString& text, double points, int weight, const ThemeColor& color, QWidget* parent, bool wraps = true);
void setLabelColor(QLabel* label, const ThemeColor& color);
// The colour as a style sheet value.
QString css(const ThemeColor& color);
// A symbol and its words in one row; `text()` of the returned label is the words.
QWidget* symbolLine(const ImportLabelLook& look, double points, int weight, QWidget* parent, QLabel** textOut = nullptr);
void updateSymbolLine(QWidget* line, const ImportLabelLook& look);

// A text button without chrome, in a colour token.
QPushButton* plainButton(const QString& text, const ThemeColor& color, QWidget* parent, double points = 13);
// The accent capsule of the source cards ("Choose Todoist CSV").
QPushButton* capsuleButton(const QString& text, std::string_view symbol, QWidget* parent);
// The prominent accent button (Continue, Import), greyed while disabled.
QPushButton* prominentButton(const QString& text, std::string_view symbol, QWidget* parent);

// A field-like pop-up menu face: the title, then the chevron when it opens a menu.
class MenuField : public QPushButton {
    Q_OBJECT

public:
    explicit MenuField(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return title_; }
    // The menu: one entry per title, ticked at `selected`, each running `choose` with its
    // index; entries in `disabled` are shown but not chosen. A negative `separatorAfter`
    // adds no separator. The entries are rebuilt only when they differ from the last ones;
    // `choose` is always the new one.
    void setChoices(const std::vector<QString>& titles, int selected, std::function<void(int)> choose,
                    const std::vector<int>& disabled = {}, int separatorAfter = -1);
    void setShowsDisclosure(bool shows);
    QMenu* choiceMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    struct Entries {
        std::vector<QString> titles;
        int selected = -1;
        std::vector<int> disabled;
        int separatorAfter = -1;
        friend bool operator==(const Entries&, const Entries&) = default;
    };

    QString title_;
    bool showsDisclosure_ = true;
    QMenu* menu_;
    std::optional<Entries> entries_;
    std::function<void(int)> choose_;
};

// A checkbox whose label wraps and takes clicks too.
class Checkbox : public QWidget {
    Q_OBJECT

public:
    Checkbox(const QString& text, QWidget* parent = nullptr);
    QCheckBox* box() const { return box_; }
    QLabel* textLabel() const { return text_; }
    void setText(const QString& text);
    bool isChecked() const;
    void setChecked(bool checked);

Q_SIGNALS:
    void toggled(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* box_;
    QLabel* text_;
};

// A card's collapsible group: its title toggles the content below.
class DetailsGroup : public QWidget {
    Q_OBJECT

public:
    DetailsGroup(const QString& title, QWidget* parent = nullptr);
    QAbstractButton* toggle() const { return toggle_; }
    QWidget* content() const { return content_; }
    QBoxLayout* contentLayout() const;
    bool isOpen() const;
    void setOpen(bool open);

private:
    QAbstractButton* toggle_;
    QWidget* content_;
};

// Removes and deletes every item of a layout, widgets included.
void clear(QBoxLayout* layout);

// Brings the layouts in and above `changed` up to date at once. Left to the event loop, a
// widget new in a layout is shown a turn later and each layout tells the one above it a turn
// after that: a screen that grew in place is drawn squeezed into its old height for several
// frames.
void settleLayouts(QWidget* changed);

}  // namespace dovede::app::ImportPaneParts
