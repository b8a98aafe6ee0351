#include "ui/calendar.h"
#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// Room around the month for the keyboard's frame.
constexpr int kFocusMargin = 2;

}   // namespace

Calendar::Calendar(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // One character a day name keeps the month readable in the narrow column.
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The month arrows are icons only: named for screen readers and tooltips.
    for (const auto& [name, text] : {std::pair{"qt_calendar_prevmonth", QStringLiteral("前の月")},
                                     {"qt_calendar_nextmonth", QStringLiteral("次の月")}})
        if (auto* arrow = findChild<QToolButton*>(QLatin1String(name))) {
            arrow->setAccessibleName(text);
            arrow->setToolTip(text);
        }
    // The days grid takes the keyboard; the calendar draws its frame around it.
    setContentsMargins(kFocusMargin, kFocusMargin, kFocusMargin, kFocusMargin);
    if (auto* days = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        days->installEventFilter(this);
    // The widget selects the clicked day before it reports the click.
    connect(this, &QCalendarWidget::clicked, this, [this] { emit Click(); });
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!settingFromCode_)
            emit Change();
    });
}

void Calendar::setDate(const QDate& date)
{
    settingFromCode_ = true;
    setSelectedDate(date);
    settingFromCode_ = false;
}

void Calendar::markDays(const QList<int>& days)
{
    if (days == marked_)
        return;
    // One call clears every date's format; the bold days are set again.
    setDateTextFormat(QDate(), QTextCharFormat());
    marked_ = days;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int day : days)
        setDateTextFormat(QDate(yearShown(), monthShown(), day), bold);
}

bool Calendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QCalendarWidget::eventFilter(watched, event);
}

void Calendar::paintEvent(QPaintEvent* event)
{
    QCalendarWidget::paintEvent(event);
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !(focused == this || isAncestorOf(focused)))
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), kFocusMargin);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
