// The folding of a search: texts typed in different widths, kana or letter
// case fold to one form; different words stay apart.
#include "common/test_main.h"

#include "maintenance/search_folding.h"

class TestSearchFolding : public QObject {
    Q_OBJECT
private slots:
    // Each row gives two texts and whether they should fold to the same string.
    void pairs_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("half-width katakana, voiced mark apart") << "ｶｲｷﾞ"
                                                                << "カイギ" << true;
        QTest::newRow("hiragana and katakana") << "かいぎ"
                                               << "カイギ" << true;
        QTest::newRow("semi-voiced at half width") << "ﾊﾟﾝﾌﾟｷﾝ"
                                                   << "ぱんぷきん" << true;
        QTest::newRow("ヴ three ways") << "ｳﾞｧｲｵﾘﾝ"
                                       << "ゔぁいおりん" << true;
        // Combining voiced and semi-voiced marks after カ and キ fold the same as the precomposed ガ
        // and the spacing ゜.
        QTest::newRow("combining voiced mark") << "カ\u3099キ\u309Aー"
                                               << "ガキ゜ｰ" << true;
        QTest::newRow("spacing voiced mark after a letter") << "ト゛ア"
                                                            << "ドア" << true;
        QTest::newRow("full-width ASCII and case") << "ＡＢＣ－１２３！"
                                                   << "abc-123!" << true;
        QTest::newRow("upper and lower case") << "Meeting"
                                              << "mEETING" << true;
        QTest::newRow("half-width punctuation") << "｢ﾒﾓ｣､･｡"
                                                << "「メモ」、・。" << true;
        QTest::newRow("ideographic space") << "会議　室"
                                           << "会議 室" << true;
        QTest::newRow("no reading conversion") << "会議"
                                               << "かいぎ" << false;
        QTest::newRow("voiced is not plain") << "ﾊﾞﾝ"
                                             << "ハン" << false;
        QTest::newRow("semi-voiced is not voiced") << "ﾊﾟ"
                                                   << "バ" << false;
        QTest::newRow("small kana stay small") << "ｯ"
                                               << "ツ" << false;
        // The mark after ｱ is kept as a character of its own, so ｱﾞ stays apart from a plain ア.
        QTest::newRow("a mark on a letter that takes none stays") << "ｱﾞ"
                                                                  << "ア" << false;
        // Both sides keep the mark after the letter, so the half-width and the hiragana forms fold
        // equal.
        QTest::newRow("a mark on a letter that takes none, both ways") << "ｱﾞ"
                                                                       << "あ゛" << true;
        // Variant kanji are not unified.
        QTest::newRow("kanji untouched") << "予約"
                                         << "豫約" << false;
    }
    void pairs()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString fa = foldForSearch(a);
        const QString fb = foldForSearch(b);
        QCOMPARE(fa == fb, same);
        // The folded form is a fixed point: folding the keyword once is enough.
        QCOMPARE(foldForSearch(fa), fa);
        // Checked for both sides, because the content is folded as well as the keyword.
        QCOMPARE(foldForSearch(fb), fb);
    }

    // Every half-width katakana folds to a full-width character of its own:
    // no two letters become one.
    void halfWidthKanaStayDistinct()
    {
        QSet<QString> seen;
        // Runs over the half-width katakana and punctuation range, from ｡ to ﾟ.
        for (char16_t c = u'｡'; c <= u'ﾟ'; ++c) {
            const QString folded = foldForSearch(QString(QChar(c)));
            QCOMPARE(folded.size(), 1);
            // Each result must lie below U+FF00, outside the half-width and full-width forms
            // block. The character is printed on failure, and the seen set catches two inputs that
            // fold to the same character.
            QVERIFY2(folded.at(0).unicode() < 0xFF00, qPrintable(folded));
            QVERIFY2(!seen.contains(folded), qPrintable(folded));
            seen.insert(folded);
        }
    }
};

PORUKA_TEST_MAIN(TestSearchFolding)
#include "test_search_folding.moc"
