/*
 * Turns a list file's bytes into search hits. layoutOf gives each target's record width and field
 * lines. Records are taken as fixed-size groups of lines through LineCursor. Each content is
 * decoded from CP932 and tested for the keyword, folding both sides when asked. Matches, up to
 * kMaxHits, become display strings with the sentinel dates and times replaced. keepGoing is
 * consulted every 256 records.
 */
#include "maintenance/search.h"

#include "maintenance/search_folding.h"

#include "store/cp932.h"
#include "store/list_file.h"
#include "store/records.h"

namespace {

// Where the searched fields are in a record of each kind (0-based lines).
struct Layout {
    // The number of lines that make up one record.
    int width;
    int date, time, content, person, memo;   // time -1: none shown
};

Layout layoutOf(SearchTarget target)
{
    switch (target) {
    case SearchTarget::Todo:
        return {11, 1, 2, 3, 4, 5};
    case SearchTarget::Schedule:
        return {10, 1, 2, 3, 4, 5};
    case SearchTarget::DoneTodo:
    case SearchTarget::DoneSchedule:
        break;
    }
    return {10, 0, -1, 4, 5, 6};
}

QString shownDate(QByteArrayView date)
{
    // Sentinel dates become their display words; any other date is decoded as it stands.
    if (date == QByteArrayView(sentinel::kToday))
        return kTodayShown;
    if (date == QByteArrayView(sentinel::kNoDeadline))
        return kNoDeadlineShown;
    return cp932::decode(date.data(), date.size());
}

QString shownTime(QByteArrayView time)
{
    // Both time sentinels are shown as an empty cell.
    if (time == QByteArrayView(sentinel::kTodayTime) || time == QByteArrayView(sentinel::kNoTime))
        return {};
    return cp932::decode(time.data(), time.size());
}

}   // namespace

QString searchFileName(SearchTarget target)
{
    switch (target) {
    case SearchTarget::Todo:
        return kTodoFileName;
    case SearchTarget::Schedule:
        return kScheduleFileName;
    case SearchTarget::DoneTodo:
        return kDoneTodoFileName;
    case SearchTarget::DoneSchedule:
        break;
    }
    return kDoneScheduleFileName;
}

bool isArchive(SearchTarget target) { return target == SearchTarget::DoneTodo || target == SearchTarget::DoneSchedule; }

SearchResult searchRecords(const QByteArray& file, SearchTarget target, const QString& keyword, Matching matching,
                           const std::function<bool()>& keepGoing)
{
    const bool folded = matching == Matching::Folded;
    // The keyword is folded once, outside the loop, rather than once per record.
    const QString wanted = folded ? foldForSearch(keyword) : keyword;
    constexpr int kYieldEvery = 256;
    const Layout layout = layoutOf(target);
    SearchResult result;
    LineCursor lines(file);
    // Only live lists begin with a header line; archive files begin with their first record.
    if (!isArchive(target) && !lines.atEnd())
        lines.next();   // the header line
    // Reused for every record. The views point into file, which outlives the loop.
    std::vector<QByteArrayView> record(std::size_t(layout.width));
    for (int n = 1; !lines.atEnd(); ++n) {
        // A record is read whole; a last one cut short has empty fields.
        for (QByteArrayView& field : record)
            field = lines.atEnd() ? QByteArrayView() : lines.next();
        // Once the limit is reached, records are still read and the callback is still asked, but
        // nothing more is tested.
        if (int(result.hits.size()) < kMaxHits) {
            const QByteArrayView content = record[std::size_t(layout.content)];
            const QString text = cp932::decode(content.data(), content.size());
            // An empty content never matches, even when the keyword is empty.
            if (!text.isEmpty() && (folded ? foldForSearch(text) : text).contains(wanted)) {
                SearchHit hit;
                hit.date = shownDate(record[std::size_t(layout.date)]);
                if (layout.time >= 0)
                    hit.time = shownTime(record[std::size_t(layout.time)]);
                hit.content = text;
                const QByteArrayView person = record[std::size_t(layout.person)];
                hit.person = cp932::decode(person.data(), person.size());
                hit.memoNo = memoNumber(Field::fromBytes(record[std::size_t(layout.memo)]));
                result.hits.push_back(std::move(hit));
                // Becomes true only on the 100th hit and cannot change afterwards, since no later
                // hit is added.
                result.cut = int(result.hits.size()) == kMaxHits;
            }
        }
        // Asked after records 256, 512 and so on; nothing is asked when keepGoing is empty.
        if (keepGoing && n % kYieldEvery == 0 && !keepGoing()) {
            result.stopped = true;
            break;
        }
    }
    return result;
}
