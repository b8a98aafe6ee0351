/*
 * Turns two lists and their memos into iCalendar text. A Writer goes through the to-dos and then
 * the schedules, writing the VCALENDAR header, a VTIMEZONE when needed, and one VTODO or VEVENT
 * per item into a Sink. Each line is built in place between begin() and end(), and end() folds any
 * line longer than kLineOctets. Once the buffer reaches kCalendarPiece octets after an item, it
 * goes to the caller's put function and is emptied, and a false from put stops the write. UIDs
 * come from a hash of each record, and TwinCount gives identical records different numbers.
 */
#include "export/ics_writer.h"

#include "store/cp932.h"

#include <QTime>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The longest a content line may be, in octets and without its CRLF, before it is folded.
constexpr qsizetype kLineOctets = 75;

// The number the digits spell, -1 when anything else is there.
int digits(QByteArrayView v)
{
    int n = 0;
    for (const char c : v) {
        // Any non-digit ends the scan with -1, which makes the caller's range check fail; an empty
        // view gives 0. Example: "12" builds 1, then 12.
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The file as it grows: bytes written through a pointer, room made ahead of
// each piece (a file of 30000 items is millions of appends; QByteArray's own
// checks each time cost more than the copying).
class Sink {
public:
    // Grows the buffer to n octets past what is used. The QByteArray may move, so all three
    // pointers are taken anew; only offsets (size(), at()) stay valid across a call.
    void reserve(qsizetype n)
    {
        const qsizetype used = size();
        buffer_.resize(used + n);
        base_ = buffer_.data();
        p_ = base_ + used;
        end_ = base_ + buffer_.size();
    }
    // Room for n more bytes.
    char* room(qsizetype n)
    {
        // Growth is at least the present size plus 4096, so many small requests roughly double the
        // buffer instead of adding a little each time.
        if (end_ - p_ < n)
            reserve(std::max(n, qsizetype(buffer_.size())) + 4096);
        return p_;
    }
    // After room(n) a caller writes at most n bytes through the returned pointer, then passes the
    // pointer just past the last byte written.
    void advance(char* to) { p_ = to; }
    qsizetype size() const { return p_ - base_; }
    char* at(qsizetype offset) { return base_ + offset; }
    // Drops everything past `offset` without freeing it; end() and handOver() use this to rewrite
    // a line or empty the buffer.
    void truncate(qsizetype offset) { p_ = base_ + offset; }
    void put(QByteArrayView v)
    {
        char* p = room(v.size());
        std::memcpy(p, v.data(), std::size_t(v.size()));
        p_ = p + v.size();
    }
    void put(char c) { *room(1) = c, ++p_; }
    QByteArray take()
    {
        // The reserved but unwritten room is cut off, and the sink is left with no buffer.
        buffer_.truncate(size());
        base_ = p_ = end_ = nullptr;
        return std::move(buffer_);
    }

private:
    QByteArray buffer_;
    char* base_ = nullptr;
    char* p_ = nullptr;
    char* end_ = nullptr;
};

// Appends `text` as UTF-8 with the escapes of a TEXT value.
void appendEscaped(Sink& out, QStringView text)
{
    char* p = out.room(text.size() * 3 + 1);   // an escape is two octets, a character at most three
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Backslash, semicolon and comma get a backslash in front, a newline becomes \n and a
        // carriage return is dropped, so "a,b\r\nc" becomes "a\,b\nc".
        if (c < 0x80) {
            switch (c) {
            case u'\\':
            case u';':
            case u',':
                *p++ = '\\';
                *p++ = char(c);
                break;
            case u'\n':
                *p++ = '\\';
                *p++ = 'n';
                break;
            case u'\r':
                break;
            default:
                *p++ = char(c);
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A valid surrogate pair is one code point above U+FFFF and takes four octets; the low
            // half is consumed here.
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form, so it becomes U+FFFD; every other unit from
            // U+0800 up takes three octets.
            const char16_t u = QChar::isSurrogate(c) ? u'\uFFFD' : c;
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    out.advance(p);
}

// A field's text: its bytes as they are when they are plain ASCII that needs
// no escape (names typed in Latin letters), else decoded into `scratch`.
void appendField(Sink& out, const Field& field, std::vector<char16_t>& scratch)
{
    const QByteArrayView bytes = field.view();
    for (const char c : bytes) {
        // A byte with the top bit set (part of a code page 932 double-byte character) or one that
        // needs an escape sends the whole field through decoding; the scan stops at the first such
        // byte.
        if ((c & 0x80) || c == '\\' || c == ';' || c == ',' || c == '\n' || c == '\r') {
            // The scratch is grown to one UTF-16 unit per field byte and kept for later fields.
            if (scratch.size() < std::size_t(bytes.size()))
                scratch.resize(std::size_t(bytes.size()));
            const qsizetype n = cp932::decodeInto(bytes.data(), bytes.size(), scratch.data());
            appendEscaped(out, QStringView(scratch.data(), n));
            return;
        }
    }
    out.put(bytes);
}

void appendNumber(Sink& out, int n, int width)
{
    char buffer[12];
    char* p = buffer + sizeof buffer;
    // Digits are written backwards from the end of the buffer. The loop runs at least `width`
    // times, padding with zeros, and goes on while digits remain: 7 at width 2 gives "07", 123 at
    // width 2 gives "123", 0 at width 1 gives "0".
    for (int i = 0; i < width || n > 0; ++i) {
        *--p = char('0' + n % 10);
        n /= 10;
    }
    out.put(QByteArrayView(p, buffer + sizeof buffer - p));
}

// A day as "yyyyMMdd", from its parts (a QDate works them out anew on every call).
struct Day {
    // Plain integers, so writing a date needs no QDate call per item.
    int year, month, day;
    QDate date() const { return QDate(year, month, day); }
    static Day of(const QDate& d)
    {
        Day out{};
        d.getDate(&out.year, &out.month, &out.day);
        return out;
    }
};

void appendDate(Sink& out, const Day& d)
{
    char* p = out.room(8);
    const auto two = [&](int n) {
        *p++ = char('0' + n / 10 % 10);
        *p++ = char('0' + n % 10);
    };
    // The year goes out as two two-digit halves: 2024 gives two(20), then two(2024), which writes
    // 2 and 4, so "2024"; month and day are zero-padded.
    two(d.year / 100);
    two(d.year);
    two(d.month);
    two(d.day);
    out.advance(p);
}

QByteArray offsetText(int seconds)
{
    Sink out;
    // Zero counts as positive. Example: 32400 seconds gives "+0900", -12600 gives "-0330", and
    // seconds appear only when there are some, as 3723 gives "+010203".
    out.put(seconds < 0 ? '-' : '+');
    seconds = std::abs(seconds);
    appendNumber(out, seconds / 3600, 2);
    appendNumber(out, seconds / 60 % 60, 2);
    if (seconds % 60)
        appendNumber(out, seconds % 60, 2);
    return out.take();
}

std::optional<Day> dateOf(const Field& date, const Day& today)
{
    const QByteArrayView d = date.view();
    // The today sentinel stands for the date the source gives as today.
    if (d == QByteArrayView(sentinel::kToday))
        return today;
    // Only the ten-character yyyy/MM/dd form, with slashes at offsets 4 and 7, is read; any other
    // field leaves the item undated.
    if (d.size() != 10 || d[4] != '/' || d[7] != '/')
        return std::nullopt;
    const Day day{digits(d.sliced(0, 4)), digits(d.sliced(5, 2)), digits(d.sliced(8, 2))};
    // A non-digit part is -1, which QDate::isValid rejects along with impossible days such as
    // month 13.
    if (!QDate::isValid(day.year, day.month, day.day))
        return std::nullopt;
    return day;
}

// "00:00" and "99:99" mean no time; so does anything that is not a time.
std::optional<QTime> timeOf(const Field& time)
{
    const QByteArrayView t = time.view();
    // Apart from the two no-time sentinels, only the five-character HH:mm form is read.
    if (t == QByteArrayView(sentinel::kTodayTime) || t == QByteArrayView(sentinel::kNoTime) || t.size() != 5 ||
        t[2] != ':')
        return std::nullopt;
    const QTime at(digits(t.sliced(0, 2)), digits(t.sliced(3, 2)));
    // Non-digits (-1) or an hour or minute out of range make the QTime invalid, and the item then
    // counts as untimed.
    if (!at.isValid())
        return std::nullopt;
    return at;
}

// A 64-bit hash of a record's lines, fed a piece at a time, eight bytes a
// step; the same on every computer and in every run, so a UID is too.
struct RecordHash {
    // h starts from a fixed seed; mix folds in one eight-byte word with an xor, a multiply and a
    // shift.
    quint64 h = 0x243F6A8885A308D3ULL;
    void mix(quint64 word)
    {
        h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    }
    void add(QByteArrayView bytes)
    {
        const char* p = bytes.data();
        qsizetype n = bytes.size();
        // Whole eight-byte words go in first: a view of 10 octets gives one word and a tail of 2.
        for (; n >= 8; p += 8, n -= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        quint64 tail = quint64(n) << 56;   // the length apart, so "a" and "a\0" differ
        // The leftover 0 to 7 octets are copied over the start of `tail`, so a view that is a
        // multiple of eight long still mixes one tail word.
        std::memcpy(&tail, p, std::size_t(n));
        mix(tail);
    }
};

// How many times each record hash came before: an open-addressing table
// sized once for all the records.
class TwinCount {
public:
    explicit TwinCount(qsizetype records)
    {
        // The slot count is a power of two, at least 64 and at least twice the records, so while
        // each record is counted once a probe always meets a free slot or its own hash: 100
        // records give 256 slots.
        std::size_t size = 64;
        while (size < std::size_t(records) * 2)
            size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }
    // How many records had `hash` before this one.
    int next(quint64 hash)
    {
        // Linear probing from the hash's low bits. A free slot is claimed for a new hash, so the
        // first record with a hash gets 0 and later ones get 1, 2 and so on.
        for (std::size_t i = std::size_t(hash) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.seen == 0)
                slot.hash = hash;
            if (slot.hash == hash)
                return slot.seen++;
        }
    }

private:
    struct Slot {
        quint64 hash = 0;
        int seen = 0;   // 0: a free slot
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

class Writer {
public:
    // The twin table is sized for every item of both lists.
    explicit Writer(const CalendarSource& s) : s_(s), twins_(s.todos.count() + s.schedules.count())
    {
        // DTSTAMP is the same in every component: the export moment in UTC.
        stamp_ = s.stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        // With no valid zone, zoneId_ stays empty: times are written without TZID and no VTIMEZONE
        // is written.
        if (s.zone.isValid())
            zoneId_ = s.zone.id();
        out_.reserve(kCalendarPiece + 64 * 1024);
        today_ = Day::of(s.today);
    }

    // The form writeCalendar uses: with `put` set, finished pieces leave the buffer; without it,
    // handOver keeps everything in the buffer.
    explicit Writer(const CalendarSource& s, const std::function<bool(QByteArrayView)>& put) : Writer(s)
    {
        put_ = &put;
    }

    bool write()
    {
        line("BEGIN:VCALENDAR");
        line("VERSION:2.0");
        line("PRODID:-//poruka//poruka 2.10//JA");
        line("CALSCALE:GREGORIAN");
        line("METHOD:PUBLISH");
        // X-WR-CALNAME is written only when the owner has a name.
        if (!s_.name.isEmpty()) {
            begin("X-WR-CALNAME:");
            appendEscaped(out_, s_.name);
            end();
        }
        putTimezone();
        // Items go out in list order, to-dos before schedules; a refused piece ends the write with
        // false, and nothing more is put.
        for (const TodoItem& item : s_.todos.items())
            if (!putItem(item, 'T'))
                return false;
        for (const ScheduleItem& item : s_.schedules.items())
            if (!putItem(item, 'S'))
                return false;
        line("END:VCALENDAR");
        return handOver();
    }

private:
    void begin(QByteArrayView name)
    {
        // The line's start is kept so that end() can measure the line and fold it if needed.
        lineStart_ = out_.size();
        out_.put(name);
    }
    void end()
    {
        // A line over kLineOctets is copied out, cut back and written again folded; foldedLine
        // adds the closing CRLF itself.
        if (out_.size() - lineStart_ > kLineOctets) {
            const QByteArray whole(out_.at(lineStart_), out_.size() - lineStart_);
            out_.truncate(lineStart_);
            out_.put(foldedLine(whole));
            return;
        }
        out_.put("\r\n");
    }
    void line(QByteArrayView whole)
    {
        begin(whole);
        end();
    }

    void localTime(const Day& day, const QTime& at)
    {
        // Follows a property name put by begin(): ";TZID=" and the zone when there is one, then
        // the date and the time with seconds 00, as DTSTART;TZID=Z:yyyyMMddTHHmm00.
        if (!zoneId_.isEmpty()) {
            out_.put(";TZID=");
            out_.put(zoneId_);
        }
        out_.put(':');
        appendDate(out_, day);
        out_.put('T');
        appendNumber(out_, at.hour(), 2);
        appendNumber(out_, at.minute(), 2);
        out_.put("00");
    }

    // The first and last day a timed item falls on: the VTIMEZONE covers them.
    std::optional<std::pair<QDate, QDate>> timedSpan() const
    {
        std::optional<std::pair<QDate, QDate>> span;
        const auto take = [&](const OpenItem& item) {
            const auto day = dateOf(item.date, today_);
            // Only items with both a readable date and a time count, from either list, because
            // only they are written with a TZID.
            if (!day || !timeOf(item.time))
                return;
            const QDate d = day->date();
            if (!span)
                span = std::pair{d, d};
            span->first = std::min(span->first, d);
            span->second = std::max(span->second, d);
        };
        for (const TodoItem& item : s_.todos.items())
            take(item);
        for (const ScheduleItem& item : s_.schedules.items())
            take(item);
        return span;
    }

    void putTimezone()
    {
        if (zoneId_.isEmpty())
            return;
        const auto span = timedSpan();
        // No zone, or no timed item, means no VTIMEZONE at all.
        if (!span)
            return;
        // The transitions are taken from UTC midnight a year before the first timed day to a year
        // after the last.
        const QDateTime from(span->first.addYears(-1), QTime(0, 0), Qt::UTC);
        const QDateTime to(span->second.addYears(1), QTime(0, 0), Qt::UTC);
        line("BEGIN:VTIMEZONE");
        line("TZID:" + zoneId_);
        const QTimeZone::OffsetDataList changes = s_.zone.transitions(from, to);
        // The offset before the first change, from the start of time.
        const QDateTime first = changes.isEmpty() ? from : changes.first().atUtc.addSecs(-1);
        int offset = s_.zone.offsetFromUtc(first);
        // The first observance starts at the beginning of 1970 UTC, with the same offset on both
        // sides, and covers everything before the first change.
        putObservance(s_.zone.isDaylightTime(first), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), offset, offset,
                      s_.zone.abbreviation(first));
        for (const QTimeZone::OffsetData& change : changes) {
            // Each change starts at the wall time of the old offset: its UTC moment plus the
            // previous offset, so a change at 01:00 UTC out of +01:00 starts at 02:00. It counts
            // as daylight time when it has a daylight offset.
            putObservance(change.daylightTimeOffset != 0, change.atUtc.addSecs(offset), offset, change.offsetFromUtc,
                          change.abbreviation);
            offset = change.offsetFromUtc;
        }
        line("END:VTIMEZONE");
    }

    // `start` is the local time the observance starts at, in the offset before it.
    void putObservance(bool daylight, const QDateTime& start, int fromOffset, int toOffset, const QString& name)
    {
        const QByteArray kind = daylight ? "DAYLIGHT" : "STANDARD";
        line("BEGIN:" + kind);
        // Formatted without Z, so it is read as a local time.
        line("DTSTART:" + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1());
        line("TZOFFSETFROM:" + offsetText(fromOffset));
        line("TZOFFSETTO:" + offsetText(toOffset));
        if (!name.isEmpty()) {
            begin("TZNAME:");
            appendEscaped(out_, name);
            end();
        }
        line("END:" + kind);
    }

    void putUid(const OpenItem& item, char kind)
    {
        // The record's lines, and which list it is in.
        RecordHash hash;
        // The kind byte comes first, so the same fields in the two lists hash apart.
        hash.add(QByteArrayView(&kind, 1));
        for (const Field* f : {&item.entryDate, &item.date, &item.time, &item.content, &item.person, &item.memoNo,
                               &item.alarm, &item.secret, &item.important, &item.spare}) {
            hash.add(f->view());   // each piece ends with its length: where a line ends counts
        }
        // A to-do's rank is part of its record and goes into the hash too.
        if (kind == 'T')
            hash.add(static_cast<const TodoItem&>(item).rank.view());
        const int twin = twins_.next(hash.h);   // identical records each get a UID of their own
        begin("UID:");
        static constexpr char kHex[] = "0123456789abcdef";
        char hex[16];
        // Sixteen hex digits, most significant nibble first, then the twin number, so the second
        // of two identical records gets "-1".
        for (int i = 0; i < 16; ++i)
            hex[i] = kHex[(hash.h >> (60 - 4 * i)) & 0xF];
        out_.put(QByteArrayView(hex, 16));
        out_.put('-');
        appendNumber(out_, twin, 1);
        out_.put("@poruka");
        end();
    }

    // What is made so far to `put`, when there is one; otherwise it stays.
    bool handOver()
    {
        if (!put_)
            return true;
        // The buffer is emptied whether or not put took the piece; the result only decides whether
        // writing goes on.
        const bool taken = (*put_)(QByteArrayView(out_.at(0), out_.size()));
        out_.truncate(0);
        return taken;
    }

    bool putItem(const OpenItem& item, char kind)
    {
        const auto day = dateOf(item.date, today_);
        const auto at = timeOf(item.time);
        // Only a schedule item with a readable date becomes a VEVENT; every to-do, and a schedule
        // item without a date, becomes a VTODO.
        const bool event = kind == 'S' && day.has_value();
        // Room for the whole component: the fixed lines, each field decoded at
        // most three octets a byte, the summary twice.
        out_.room(1024 + 9 * (item.content.view().size() + item.person.view().size()));

        line(event ? QByteArrayView("BEGIN:VEVENT") : QByteArrayView("BEGIN:VTODO"));
        putUid(item, kind);
        begin("DTSTAMP:");
        out_.put(stamp_);
        end();
        // The offset just past "SUMMARY:", eight octets after the line start.
        const qsizetype summaryStart = out_.size() + 8;
        begin("SUMMARY:");
        appendField(out_, item.content, scratch_);
        const qsizetype summaryEnd = out_.size();
        end();
        if (event) {
            // A timed event lasts kDefaultEventMinutes; an all-day event ends on the next day, as
            // an end date is exclusive in iCalendar.
            if (at) {
                begin("DTSTART");
                localTime(*day, *at);
                end();
                begin("DURATION:PT");
                appendNumber(out_, kDefaultEventMinutes, 1);
                out_.put('M');
                end();
            } else {
                begin("DTSTART;VALUE=DATE:");
                appendDate(out_, *day);
                end();
                begin("DTEND;VALUE=DATE:");
                appendDate(out_, Day::of(day->date().addDays(1)));
                end();
            }
        } else if (day) {
            if (at) {
                begin("DUE");
                localTime(*day, *at);
            } else {
                begin("DUE;VALUE=DATE:");
                appendDate(out_, *day);
            }
            end();
        }
        // Memo number 0 means no memo; a memo not among those read, or an empty one, writes no
        // DESCRIPTION.
        const int memoNo = memoNumber(item.memoNo);
        if (memoNo != 0) {
            const auto memo = s_.memos.constFind(memoNo);
            if (memo != s_.memos.cend() && !memo->isEmpty()) {
                begin("DESCRIPTION:");
                appendEscaped(out_, *memo);
                end();
            }
        }
        if (!item.person.isEmpty()) {
            begin("X-PORUKA-PERSON:");
            appendField(out_, item.person, scratch_);
            end();
        }
        if (isImportant(item))
            line("PRIORITY:1");
        if (isSecret(item))
            line("CLASS:PRIVATE");
        if (!event)
            line("STATUS:NEEDS-ACTION");
        // An alarm needs both a date and a time; it fires five minutes before an event's start or
        // a to-do's due time and shows the bytes written after "SUMMARY:".
        if (wantsAlarm(item) && day && at) {
            const QByteArray summary(out_.at(summaryStart), summaryEnd - summaryStart);
            line("BEGIN:VALARM");
            line("ACTION:DISPLAY");
            begin("DESCRIPTION:");
            out_.put(summary);
            end();
            line(event ? QByteArrayView("TRIGGER:-PT5M") : QByteArrayView("TRIGGER;RELATED=END:-PT5M"));
            line("END:VALARM");
        }
        line(event ? QByteArrayView("END:VEVENT") : QByteArrayView("END:VTODO"));
        // Once the buffer reaches kCalendarPiece, everything so far is handed over; false means
        // put refused it.
        return out_.size() < kCalendarPiece || handOver();
    }

    const CalendarSource& s_;
    const std::function<bool(QByteArrayView)>* put_ = nullptr;
    Day today_{};
    Sink out_;
    qsizetype lineStart_ = 0;
    QByteArray stamp_;
    QByteArray zoneId_;
    TwinCount twins_;
    std::vector<char16_t> scratch_;
};

}   // namespace

QByteArray foldedLine(QByteArrayView line)
{
    QByteArray out;
    // Room for one CRLF and space per fold, plus the closing CRLF.
    out.reserve(line.size() + line.size() / kLineOctets * 3 + 2);
    qsizetype room = kLineOctets;
    // Example: a 200-octet ASCII line comes out as 75, then 74 and 51 octets after the leading
    // spaces.
    while (line.size() > room) {
        qsizetype cut = room;
        // The cut is moved back over UTF-8 continuation bytes, so no character is split across
        // lines.
        while (cut > 0 && (uchar(line[cut]) & 0xC0) == 0x80)   // not inside a UTF-8 character
            --cut;
        out += line.first(cut);
        out += "\r\n ";
        line = line.sliced(cut);
        room = kLineOctets - 1;   // the space that opens a continuation line counts
    }
    out += line;
    out += "\r\n";
    return out;
}

QByteArray escapedText(QStringView text)
{
    // Only the TEXT escaping, through a sink of its own.
    Sink out;
    appendEscaped(out, text);
    return out.take();
}

bool writeCalendar(const CalendarSource& source, const std::function<bool(QByteArrayView piece)>& put)
{
    // true when every piece was taken by `put`.
    return Writer(source, put).write();
}

QByteArray calendarBytes(const CalendarSource& source)
{
    QByteArray out;
    // About 320 octets per item plus 4096 for the header, reserved up front; the array grows past
    // that as needed.
    out.reserve(qsizetype(source.todos.count() + source.schedules.count()) * 320 + 4096);
    // This put keeps every piece, so the result is the whole file.
    writeCalendar(source, [&](QByteArrayView piece) {
        out.append(piece);
        return true;
    });
    return out;
}
