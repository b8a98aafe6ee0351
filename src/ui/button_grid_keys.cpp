/*
 * Makes a grid of buttons a single Tab stop with arrow-key movement among them. One ButtonGridKeys
 * object filters the events of every button. A button that gains focus becomes the only one with
 * Tab focus, so Tab returns to the button last used. Arrow keys move focus along the reading
 * order.
 */
#include "ui/button_grid_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

class ButtonGridKeys final : public QObject {
public:
    ButtonGridKeys(const QList<QAbstractButton*>& buttons, int columns, QObject* parent)
        : QObject(parent), columns_(columns)
    {
        for (QAbstractButton* b : buttons) {
            buttons_ << b;
            b->installEventFilter(this);
        }
        // The first button starts as the Tab stop; the list must not be empty, which
        // makeOneTabStop checks.
        makeStop(buttons_.front());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto at = std::find(buttons_.cbegin(), buttons_.cend(), watched);
        if (at == buttons_.cend())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            // However focus arrived (click, arrow or Tab), this button becomes the stop Tab
            // returns to.
            makeStop(*at);
        } else if (event->type() == QEvent::KeyPress) {
            const int step = stepOf(static_cast<QKeyEvent*>(event)->key());
            // The walk goes by index in reading order. With 3 columns, Up from index 4 reaches 1,
            // and Left from 3 reaches 2, the end of the row above. Destroyed or disabled buttons
            // are skipped.
            if (step != 0) {
                // The nearest usable button that way, if any.
                for (qsizetype i = (at - buttons_.cbegin()) + step; i >= 0 && i < buttons_.size(); i += step)
                    if (buttons_[i] && buttons_[i]->isEnabled()) {
                        buttons_[i]->setFocus(Qt::TabFocusReason);
                        break;
                    }
                // The arrow is consumed even when no button lies that way.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int stepOf(int key) const
    {
        switch (key) {
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Right:
            return 1;
        case Qt::Key_Up:
            return -columns_;
        case Qt::Key_Down:
            return columns_;
        default:
            return 0;
        }
    }

    // Only `stop` takes the Tab key; the others take a click.
    void makeStop(const QWidget* stop)
    {
        for (const QPointer<QWidget>& b : buttons_)
            if (b)
                b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    // Held as widgets: a button being destroyed is no button any more.
    QList<QPointer<QWidget>> buttons_;
    int columns_;
};

}   // namespace

void makeOneTabStop(const QList<QAbstractButton*>& buttons, int columns)
{
    if (buttons.isEmpty())
        return;
    // With columns below 1, Up and Down would give step 0 and go unhandled. The filter is owned by
    // the first button's parent.
    new ButtonGridKeys(buttons, std::max(columns, 1), buttons.front()->parent());
}
