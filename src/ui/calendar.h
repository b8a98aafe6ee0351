#pragma once
// The month calendar. Click: the user clicked a day (it is then the selected
// date). Change: the user picked a day. Setting the date from code raises neither.
// The days marked (markDays) are drawn bold; a frame shows when the keyboard
// is on the calendar.

#include <QCalendarWidget>
#include <QList>

class Calendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent = nullptr);

    // The days of the month on display that are drawn bold; the others plain.
    void markDays(const QList<int>& days);
    QList<int> markedDays() const { return marked_; }

    void setDate(const QDate& date);   // from code: no events
    QDate date() const { return selectedDate(); }
    int year() const { return selectedDate().year(); }
    int month() const { return selectedDate().month(); }
    int day() const { return selectedDate().day(); }

signals:
    void Click();
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool settingFromCode_ = false;
    QList<int> marked_;
};
