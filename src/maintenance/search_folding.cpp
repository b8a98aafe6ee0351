/*
 * foldForSearch passes each UTF-16 unit through widened. That maps full-width ASCII and the
 * ideographic space to ASCII, half-width katakana to full width through kHalfToFull, hiragana to
 * katakana, and combining sound marks to spacing ones. A resulting mark is joined onto the letter
 * before it when kVoicings allows. Otherwise the unit is case-folded and appended. The
 * static_assert guarantees that kHalfToFull can be indexed by code offset.
 */
#include "maintenance/search_folding.h"

#include <array>

namespace {

// Half-width katakana and punctuation (U+FF61 to U+FF9F) and what each is at
// full width, in code order.
struct Pair {
    char16_t half, full;
};
// One entry per code from U+FF61 to U+FF9F; widened indexes it by c minus the first code.
constexpr std::array<Pair, 63> kHalfToFull{{
    {u'｡', u'。'}, {u'｢', u'「'}, {u'｣', u'」'}, {u'､', u'、'}, {u'･', u'・'}, {u'ｦ', u'ヲ'}, {u'ｧ', u'ァ'},
    {u'ｨ', u'ィ'}, {u'ｩ', u'ゥ'}, {u'ｪ', u'ェ'}, {u'ｫ', u'ォ'}, {u'ｬ', u'ャ'}, {u'ｭ', u'ュ'}, {u'ｮ', u'ョ'},
    {u'ｯ', u'ッ'}, {u'ｰ', u'ー'}, {u'ｱ', u'ア'}, {u'ｲ', u'イ'}, {u'ｳ', u'ウ'}, {u'ｴ', u'エ'}, {u'ｵ', u'オ'},
    {u'ｶ', u'カ'}, {u'ｷ', u'キ'}, {u'ｸ', u'ク'}, {u'ｹ', u'ケ'}, {u'ｺ', u'コ'}, {u'ｻ', u'サ'}, {u'ｼ', u'シ'},
    {u'ｽ', u'ス'}, {u'ｾ', u'セ'}, {u'ｿ', u'ソ'}, {u'ﾀ', u'タ'}, {u'ﾁ', u'チ'}, {u'ﾂ', u'ツ'}, {u'ﾃ', u'テ'},
    {u'ﾄ', u'ト'}, {u'ﾅ', u'ナ'}, {u'ﾆ', u'ニ'}, {u'ﾇ', u'ヌ'}, {u'ﾈ', u'ネ'}, {u'ﾉ', u'ノ'}, {u'ﾊ', u'ハ'},
    {u'ﾋ', u'ヒ'}, {u'ﾌ', u'フ'}, {u'ﾍ', u'ヘ'}, {u'ﾎ', u'ホ'}, {u'ﾏ', u'マ'}, {u'ﾐ', u'ミ'}, {u'ﾑ', u'ム'},
    {u'ﾒ', u'メ'}, {u'ﾓ', u'モ'}, {u'ﾔ', u'ヤ'}, {u'ﾕ', u'ユ'}, {u'ﾖ', u'ヨ'}, {u'ﾗ', u'ラ'}, {u'ﾘ', u'リ'},
    {u'ﾙ', u'ル'}, {u'ﾚ', u'レ'}, {u'ﾛ', u'ロ'}, {u'ﾜ', u'ワ'}, {u'ﾝ', u'ン'}, {u'ﾞ', u'゛'}, {u'ﾟ', u'゜'},
}};
// Evaluated at compile time; any entry out of place fails the build.
constexpr bool inCodeOrder()
{
    for (std::size_t i = 0; i < kHalfToFull.size(); ++i)
        if (kHalfToFull[i].half != char16_t(u'｡' + i))
            return false;
    return true;
}
static_assert(inCodeOrder() && kHalfToFull.back().half == u'ﾟ', "indexed by code: every code once, in order");

// Katakana that take a voiced (゛) or semi-voiced (゜) mark, and the letter
// with it joined.
struct Voicing {
    char16_t base, voiced, semiVoiced;
};
// A semiVoiced of 0 means the letter takes no semi-voiced mark, and joined then returns 0.
constexpr std::array<Voicing, 26> kVoicings{{
    {u'ウ', u'ヴ', 0},     {u'カ', u'ガ', 0},     {u'キ', u'ギ', 0},     {u'ク', u'グ', 0},     {u'ケ', u'ゲ', 0},
    {u'コ', u'ゴ', 0},     {u'サ', u'ザ', 0},     {u'シ', u'ジ', 0},     {u'ス', u'ズ', 0},     {u'セ', u'ゼ', 0},
    {u'ソ', u'ゾ', 0},     {u'タ', u'ダ', 0},     {u'チ', u'ヂ', 0},     {u'ツ', u'ヅ', 0},     {u'テ', u'デ', 0},
    {u'ト', u'ド', 0},     {u'ハ', u'バ', u'パ'}, {u'ヒ', u'ビ', u'ピ'}, {u'フ', u'ブ', u'プ'}, {u'ヘ', u'ベ', u'ペ'},
    {u'ホ', u'ボ', u'ポ'}, {u'ワ', u'ヷ', 0},     {u'ヰ', u'ヸ', 0},     {u'ヱ', u'ヹ', 0},     {u'ヲ', u'ヺ', 0},
    {u'ヽ', u'ヾ', 0},
}};

constexpr char16_t kVoicedMark = u'゛';
constexpr char16_t kSemiVoicedMark = u'゜';

char16_t widened(char16_t c)
{
    // Shifted by a fixed offset, e.g. 'Ａ' (U+FF21) becomes 'A' (U+0041).
    if (c >= u'！' && c <= u'～')   // full-width ASCII
        return char16_t(c - u'！' + u'!');
    if (c == u'　')
        return u' ';
    if (c >= kHalfToFull.front().half && c <= kHalfToFull.back().half)
        return kHalfToFull[std::size_t(c - kHalfToFull.front().half)].full;
    // Hiragana sit 0x60 below their katakana, e.g. 'か' (U+304B) becomes 'カ' (U+30AB), and 'ゝ'
    // becomes 'ヽ'.
    if ((c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ')   // hiragana as katakana
        return char16_t(c + (u'ァ' - u'ぁ'));
    if (c == u'\u3099')   // the combining marks, as the spacing ones
        return kVoicedMark;
    if (c == u'\u309A')
        return kSemiVoicedMark;
    return c;
}

// The letter `base` with `mark` joined, or 0 when it takes no such mark.
char16_t joined(char16_t base, char16_t mark)
{
    // A linear search; a letter absent from the table gives 0, and the mark is then kept as its
    // own character.
    for (const Voicing& v : kVoicings)
        if (v.base == base)
            return mark == kVoicedMark ? v.voiced : v.semiVoiced;
    return 0;
}

}   // namespace

QString foldForSearch(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = widened(qc.unicode());
        // A mark at the very start of the text has no letter to join, so it is appended as it
        // stands.
        if ((c == kVoicedMark || c == kSemiVoicedMark) && !out.isEmpty()) {
            // For example, "ｶﾞ": 'ｶ' is first appended as 'カ', then 'ﾞ' widens to '゛' and replaces
            // that 'カ' with 'ガ'. The earlier letter has already been case-folded, which leaves
            // katakana unchanged.
            if (const char16_t j = joined(out.back().unicode(), c)) {
                out.back() = QChar(j);
                continue;
            }
        }
        out.append(QChar(c).toCaseFolded());
    }
    return out;
}
