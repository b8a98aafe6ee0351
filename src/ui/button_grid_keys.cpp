#include "ui/button_grid_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

class ButtonGridKeys final : public QObject {
public:
    ButtonGridKeys(const QList<QAbstractButton*>& buttons, int columns, QObject* parent)
        : QObject(parent), buttons_(buttons), columns_(columns)
    {
        for (QAbstractButton* b : buttons_)
            b->installEventFilter(this);
        makeStop(buttons_.front());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = static_cast<QAbstractButton*>(watched);
        if (event->type() == QEvent::FocusIn) {
            makeStop(button);
        } else if (event->type() == QEvent::KeyPress) {
            const int step = stepOf(static_cast<QKeyEvent*>(event)->key());
            if (step != 0) {
                // The nearest usable button that way, if any.
                for (qsizetype i = buttons_.indexOf(button) + step; i >= 0 && i < buttons_.size(); i += step)
                    if (buttons_[i]->isEnabled()) {
                        buttons_[i]->setFocus(Qt::TabFocusReason);
                        break;
                    }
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
    void makeStop(QAbstractButton* stop)
    {
        for (QAbstractButton* b : buttons_)
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QAbstractButton*> buttons_;
    int columns_;
};

}   // namespace

void makeOneTabStop(const QList<QAbstractButton*>& buttons, int columns)
{
    if (buttons.isEmpty())
        return;
    new ButtonGridKeys(buttons, std::max(columns, 1), buttons.front()->parent());
}
