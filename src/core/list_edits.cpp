/*
 * Applies edits, each given as a record's bytes before and after, to a 1-based item list, and
 * compares or reorders lists. Records are matched by walking their fields in
 * RecordLayout<T>::lines order, each field followed by CRLF in the byte form. isRecord compares an
 * item with such bytes, recordFromBytes builds an item from them, and recordHash mixes the same
 * fields into a 64-bit hash. applyEdits and applyIfMissing change a list through findRecord and
 * countRecords. takeOrder and compareHashes use the hashes to rearrange a list or to tell whether
 * its order or its records changed.
 */
#include "core/list_edits.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

// Mixes one field's bytes into a hash, eight at a time: the fields are short
// and a full list has 300000 of them.
quint64 mixField(QByteArrayView field, quint64 h)
{
    // Each full 8-byte block is xored in, multiplied by k and folded by a right shift. The tail of
    // 0 to 7 bytes is zero-padded and its length goes into the top byte, so "abc" and "abc" plus a
    // zero byte hash apart. An 11-byte field takes one block and a 3-byte tail.
    constexpr quint64 k = 0x9E3779B97F4A7C15ULL;
    const char* p = field.data();
    std::size_t n = std::size_t(field.size());
    while (n >= 8) {
        quint64 v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * k;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    quint64 v = 0;
    if (n > 0)
        std::memcpy(&v, p, n);
    h = (h ^ v ^ (quint64(n) << 56)) * k;
    return h ^ (h >> 32);
}

// A record's hash, taken field by field without building its bytes.
template <class T> quint64 recordHash(const T& item)
{
    // Fields are chained, each result seeding the next field's mix, so the order of the fields
    // counts.
    quint64 h = 0;
    for (auto field : RecordLayout<T>::lines)
        h = mixField((item.*field).view(), h);
    return h;
}

// Whether an item is the record `key` (its bytes as recordBytes gives them).
// A list is searched item by item, and its items often share their first
// fields (dates, times): they are told apart first by the record's length,
// then by the content, both found without comparing the bytes before them.
template <class T> bool isRecord(const T& item, const QByteArray& key)
{
    // The first pass sums each field plus its two-byte CRLF and notes where content starts. Fields
    // of 3, 5 and 1 bytes, with content third, give size 15 and contentAt 12.
    qsizetype size = 0;
    qsizetype contentAt = 0;
    for (auto field : RecordLayout<T>::lines) {
        if (field == &T::content)
            contentAt = size;
        size += (item.*field).view().size() + 2;
    }
    // Content is read at contentAt only once the sizes agree, which keeps that read inside key.
    if (size != key.size() ||
        QByteArrayView(key.constData() + contentAt, item.content.view().size()) != item.content.view())
        return false;
    // The second pass checks every field and the CR LF after it; key's size equals the sum, so
    // each index stays in range.
    qsizetype start = 0;
    for (auto field : RecordLayout<T>::lines) {
        const QByteArrayView v = (item.*field).view();
        if (QByteArrayView(key.constData() + start, v.size()) != v || key[start + v.size()] != '\r' ||
            key[start + v.size() + 1] != '\n')
            return false;
        start += v.size() + 2;
    }
    return true;
}

}   // namespace

template <class T> T recordFromBytes(const QByteArray& bytes)
{
    T item;
    qsizetype start = 0;
    for (auto field : RecordLayout<T>::lines) {
        // A field ends at the next CRLF. Once none is left, the remaining fields keep their
        // defaults, so "a\r\nb\r\n" for a three-field layout sets two of them.
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            break;
        (item.*field).setBytes(QByteArrayView(bytes.constData() + start, end - start));
        start = end + 2;
    }
    return item;
}

template <class T> int countRecords(const ItemList<T>& list, const QByteArray& record)
{
    int n = 0;
    for (const T& item : list.items())
        if (isRecord(item, record))
            ++n;
    return n;
}

template <class T> int findRecord(const ItemList<T>& list, const QByteArray& record, int near)
{
    // near is only a hint: it is tried first, then the whole list is scanned from 1. A result of 0
    // means not found, which the callers test as false.
    if (near >= 1 && near <= list.count() && isRecord(list[near], record))
        return near;
    for (int i = 1; i <= list.count(); ++i)
        if (isRecord(list[i], record))
            return i;
    return 0;
}

template <class T> MergeReport applyEdits(ItemList<T>& list, const std::vector<ListEdit>& edits)
{
    MergeReport report;
    for (const ListEdit& e : edits) {
        switch (e.kind) {
        case ListEdit::Kind::Add:
            list.append(recordFromBytes<T>(e.after));
            break;
        case ListEdit::Kind::Remove:
            // Only the first matching item goes; a record already absent is passed over.
            if (const int i = findRecord(list, e.before))
                list.removeAt(i);
            break;
        case ListEdit::Kind::Replace:
            // A record that cannot be found still gets its new form: it is appended at the end and
            // listed in keptBeside for the caller.
            if (const int i = findRecord(list, e.before)) {
                list[i] = recordFromBytes<T>(e.after);
            } else {
                list.append(recordFromBytes<T>(e.after));
                report.keptBeside.push_back(e.after);
            }
            break;
        }
    }
    return report;
}

template <class T> bool applyIfMissing(ItemList<T>& list, const ListEdit& edit, int held, int heldAfter)
{
    // held and heldAfter are the copy counts the caller expects while the edit is not yet applied.
    // More copies of the new record, or fewer of the removed one, mean it already is, and the list
    // is left alone. With held 1, an Add whose record is already there twice returns false.
    switch (edit.kind) {
    case ListEdit::Kind::Add:
        if (countRecords(list, edit.after) > held)
            return false;
        break;
    case ListEdit::Kind::Remove:
        if (countRecords(list, edit.before) < held)
            return false;
        break;
    case ListEdit::Kind::Replace:
        if (countRecords(list, edit.after) > heldAfter)
            return false;
        break;
    }
    (void)applyEdits(list, {edit});
    return true;
}

template <class T> void takeOrder(ItemList<T>& list, const ItemList<T>& mine)
{
    // available counts each hash in mine. A list item whose hash is still available claims its
    // place, so each record of mine fills at most as many places as it occurs there.
    QHash<quint64, int> available;
    available.reserve(mine.count());
    for (const T& item : mine.items())
        ++available[recordHash(item)];
    std::vector<int> places;
    QHash<quint64, int> wanted;
    for (int i = 1; i <= list.count(); ++i) {
        const quint64 h = recordHash(list[i]);
        auto it = available.find(h);
        if (it != available.end() && *it > 0) {
            --*it;
            places.push_back(i);
            ++wanted[h];
        }
    }
    std::vector<T> moved;
    moved.reserve(places.size());
    // mine is walked in its own order, taking as many items per hash as places were claimed. The
    // shared records land in mine's order and the rest stay put: list A X B with mine B A becomes
    // B X A.
    for (const T& item : mine.items()) {
        auto it = wanted.find(recordHash(item));
        if (it != wanted.end() && *it > 0) {
            --*it;
            moved.push_back(item);
        }
    }
    for (std::size_t k = 0; k < places.size() && k < moved.size(); ++k)
        list[places[k]] = std::move(moved[k]);
}

template <class T> std::vector<quint64> recordHashes(const ItemList<T>& list)
{
    std::vector<quint64> h;
    h.reserve(std::size_t(list.count()));
    for (const T& item : list.items())
        h.push_back(recordHash(item));
    return h;
}

ListChange compareHashes(std::vector<quint64> before, std::vector<quint64> after)
{
    ListChange c;
    // order is any difference in the sequences; records is a difference that remains once both are
    // sorted. A B against B A changes the order only.
    c.order = before != after;
    if (c.order) {
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        c.records = before != after;
    }
    return c;
}

#define PORUKA_EDIT_TEMPLATES(T)                                                                                       \
    template MergeReport applyEdits(ItemList<T>&, const std::vector<ListEdit>&);                                       \
    template bool applyIfMissing(ItemList<T>&, const ListEdit&, int, int);                                             \
    template void takeOrder(ItemList<T>&, const ItemList<T>&);                                                         \
    template int countRecords(const ItemList<T>&, const QByteArray&);                                                  \
    template int findRecord(const ItemList<T>&, const QByteArray&, int);                                               \
    template std::vector<quint64> recordHashes(const ItemList<T>&);                                                    \
    template T recordFromBytes<T>(const QByteArray&);
PORUKA_EDIT_TEMPLATES(TodoItem)
PORUKA_EDIT_TEMPLATES(ScheduleItem)
PORUKA_EDIT_TEMPLATES(DoneTodoItem)
PORUKA_EDIT_TEMPLATES(DoneScheduleItem)
