/*
 * Builds, reads, writes and repairs the settings file, a fixed series of CR LF lines: banner, memo
 * counter, two reserved values, an always-empty fifth line, window placement, reserve texts, slot
 * texts, then a name and a directory per member slot. Any lines past that layout are kept as they
 * are. parseSettings, forEachSettingsLine and lineFields each walk this same order, so a field
 * added to one must be added to all three. readSettings counts lines so that settingsUnderstood
 * can tell a complete file from one that salvageSettings must rebuild, copying only the lines the
 * file reached onto fresh defaults.
 */
#include "store/settings_file.h"

#include "store/cp932.h"
#include "store/list_file.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A missing or non-numeric field reads as 0. A value outside int range is clamped to the nearest
// limit rather than wrapped, so "99999999999" gives 2147483647.
int toInt(const Field& f)
{
    return int(std::clamp<long long>(f.toNumber().value_or(0), std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

// The value lines of a settings image in file order; line 5 is never kept.
std::vector<Field*> lineFields(AppSettings& s)
{
    // The nullptr keeps index i equal to file line i+1, so salvageSettings can pair the indices of
    // two settings images; copying skips that entry.
    std::vector<Field*> lines{&s.banner,      &s.memoCounter, &s.reserved3,  &s.reserved4,    nullptr,
                              &s.windowState, &s.windowTop,   &s.windowLeft, &s.windowHeight, &s.windowWidth};
    for (Field& f : s.reserveTexts)
        lines.push_back(&f);
    for (Field& f : s.slotTexts)
        lines.push_back(&f);
    for (Member& m : s.members) {
        lines.push_back(&m.name);
        lines.push_back(&m.directory);
    }
    return lines;
}

}   // namespace

void AppSettings::setPlacement(const WindowPlacement& p)
{
    windowState = Field::number(p.state);
    windowTop = Field::number(p.top);
    windowLeft = Field::number(p.left);
    windowHeight = Field::number(p.height);
    windowWidth = Field::number(p.width);
}

WindowPlacement AppSettings::placement() const
{
    return {toInt(windowState), toInt(windowTop), toInt(windowLeft), toInt(windowHeight), toInt(windowWidth)};
}

QByteArray currentBanner() { return newListHeader(); }

int bannerMajorVersion(const Field& banner)
{
    const QString text = banner.text();
    // The major version is the single digit at index 9 of the banner text. A shorter banner or a
    // non-digit there yields 0.
    if (text.size() < 10 || text.at(9) < QLatin1Char('0') || text.at(9) > QLatin1Char('9'))
        return 0;
    return text.at(9).unicode() - '0';
}

AppSettings newSettings(const QString& ownName, const QString& ownDirectory, const WindowPlacement& window)
{
    AppSettings s;
    s.banner = Field::fromBytes(currentBanner());
    s.memoCounter = Field::number(0);
    s.setPlacement(window);
    for (std::size_t i = 0; i < s.reserveTexts.size(); ++i)
        s.reserveTexts[i] = Field(QStringLiteral("予備%1").arg(i));
    const Field unused(QStringLiteral("未使用"));
    s.slotTexts.fill(unused);
    const Member free{Field(kFreeMemberName), Field(kFreeMemberDirectory)};
    s.members.fill(free);
    // Only slot 0 is filled from the arguments. Its directory gets a trailing separator, and an
    // empty directory stays an empty field.
    s.members[0] = {Field(ownName), ownDirectory.isEmpty() ? Field() : Field(withTrailingSeparator(ownDirectory))};
    return s;
}

AppSettings parseSettings(const QByteArray& bytes)
{
    LineCursor lines(bytes);
    // Lines past the end of the file come back as empty fields, so a short file still parses, with
    // the remaining fields left blank.
    auto take = [&] { return lines.atEnd() ? Field() : Field::fromBytes(lines.next()); };

    AppSettings s;
    s.banner = take();
    s.memoCounter = take();
    s.reserved3 = take();
    s.reserved4 = take();
    take();   // line 5: never kept
    s.windowState = take();
    s.windowTop = take();
    s.windowLeft = take();
    s.windowHeight = take();
    s.windowWidth = take();
    for (Field& f : s.reserveTexts)
        f = take();
    for (Field& f : s.slotTexts)
        f = take();
    for (Member& m : s.members) {
        m.name = take();
        m.directory = take();
    }
    // Lines beyond the known layout are kept in order, and forEachSettingsLine writes them back
    // after the members.
    while (!lines.atEnd())
        s.extraLines.append(lines.next().toByteArray());
    return s;
}

namespace {

// Calls put(line) for every line of the file in order; line 5 is always empty.
template <class Put> void forEachSettingsLine(const AppSettings& s, Put&& put)
{
    for (const Field* f : {&s.banner, &s.memoCounter, &s.reserved3, &s.reserved4})
        put(f->view());
    put(QByteArrayView());
    for (const Field* f : {&s.windowState, &s.windowTop, &s.windowLeft, &s.windowHeight, &s.windowWidth})
        put(f->view());
    for (const Field& f : s.reserveTexts)
        put(f.view());
    for (const Field& f : s.slotTexts)
        put(f.view());
    for (const Member& m : s.members) {
        put(m.name.view());
        put(m.directory.view());
    }
    for (const QByteArray& l : s.extraLines)
        put(QByteArrayView(l));
}

}   // namespace

QByteArray serializeSettings(const AppSettings& s)
{
    // Sized first, then filled: one buffer, nothing allocated per line.
    qsizetype size = 0;
    // Both passes must visit exactly the same lines. The assert checks that the fill ended at the
    // computed size.
    forEachSettingsLine(s, [&](QByteArrayView line) { size += line.size() + 2; });
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    forEachSettingsLine(s, [&](QByteArrayView line) {
        if (!line.isEmpty()) {
            std::memcpy(p, line.data(), std::size_t(line.size()));
            p += line.size();
        }
        *p++ = '\r';
        *p++ = '\n';
    });
    Q_ASSERT(p == out.constData() + size);
    return out;
}

SettingsRead readSettings(const QString& path)
{
    const ReadResult r = readFile(path, Locking::None);
    SettingsRead out;
    out.status = r.status;
    if (r.ok()) {
        out.settings = parseSettings(r.bytes);
        // The count includes extra lines, so a file longer than the layout still passes the
        // kSettingsLines check.
        for (LineCursor lines(r.bytes); !lines.atEnd(); lines.next())
            ++out.lineCount;
    }
    return out;
}

bool settingsUnderstood(const SettingsRead& read)
{
    return read.lineCount >= kSettingsLines && QDir::isAbsolutePath(read.settings.ownDirectory());
}

AppSettings salvageSettings(const SettingsRead& read)
{
    // The placement comes from the parse even for a short file; toInt turns the lines it lacked
    // into 0.
    AppSettings salvaged = newSettings(QString(), QString(), read.settings.placement());
    AppSettings parsed = read.settings;
    const std::vector<Field*> from = lineFields(parsed);
    const std::vector<Field*> to = lineFields(salvaged);
    // Only lines the file reached replace defaults. With lineCount 7, indices 0 to 6 (banner
    // through windowTop) are copied, except the null fifth; reserve texts, slot texts and members
    // keep newSettings' values. A negative count copies nothing.
    const std::size_t kept = std::min(std::size_t(std::max(read.lineCount, 0)), from.size());
    for (std::size_t i = 0; i < kept; ++i)
        if (from[i])
            *to[i] = *from[i];
    // A garbled folder is no folder: the user is asked for it again.
    if (!QDir::isAbsolutePath(salvaged.ownDirectory()))
        salvaged.members[0].directory = Field();
    salvaged.extraLines = parsed.extraLines;
    return salvaged;
}

void addMissingSeparators(AppSettings& settings)
{
    for (Member& m : settings.members) {
        const QString dir = m.directory.text();
        // Only absolute directories are changed; a relative or empty one is left as it is.
        if (QDir::isAbsolutePath(dir) && withTrailingSeparator(dir) != dir)
            m.directory = Field(withTrailingSeparator(dir));
    }
}

FileStatus writeSettings(const QString& path, const AppSettings& settings)
{
    return writeFile(path, serializeSettings(settings));
}

bool isFreeSlot(const AppSettings& settings, int slot)
{
    // A line the file does not reach (a short file) holds nobody either.
    const QString name = settings.members[std::size_t(slot)].name.text();
    // Slot 0 is never free, so firstFreeSlot starts at 1 and returns 0 when every other slot is
    // taken.
    return slot > 0 && (name == kFreeMemberName || name.isEmpty());
}

QList<int> usedMemberSlots(const AppSettings& settings)
{
    QList<int> used;
    for (int k = 0; k < kMemberSlots; ++k)
        if (!isFreeSlot(settings, k))
            used << k;
    return used;
}

int firstFreeSlot(const AppSettings& settings)
{
    for (int k = 1; k < kMemberSlots; ++k)
        if (isFreeSlot(settings, k))
            return k;
    return 0;
}
