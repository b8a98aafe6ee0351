#pragma once
// Folding of text for a search that ignores how Japanese was typed: width
// (full-width ASCII, half-width katakana with their voiced and semi-voiced
// marks written as separate characters), hiragana or katakana, and letter
// case. Pure; no reading is converted (「会議」 stays 「会議」, never 「かいぎ」).

#include <QString>
#include <QStringView>

// The one form two texts that differ only in those ways share: ASCII at half
// width, kana as full-width katakana with the voiced mark joined to its
// letter, letters case-folded. Folding a folded text changes nothing.
QString foldForSearch(QStringView text);
