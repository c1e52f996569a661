// Text in every script shows as glyphs: the installed fonts cover each
// character as Qt resolves them, and the list draws each entry as glyphs,
// not as a row of missing-glyph boxes.
#include "rendered.h"

#include "dialog_driver.h"

#include <QListView>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

namespace {

// The fonts that lack a character, as Qt falls back from the given font:
// a glyph index of 0 is the missing-glyph box.
QString Uncovering(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const auto boxes = std::count(glyphs.cbegin(), glyphs.cend(), 0u);
        if (boxes > 0)
            missing += QStringLiteral("%1 (%2 boxes) ").arg(run.rawFont().familyName()).arg(boxes);
    }
    return missing;
}

// Columns of ink separated by blank columns, each cut out of the row.
QList<QImage> InkRuns(const QImage& row, QRgb background)
{
    QList<QImage> runs;
    int start = -1;
    for (int x = 0; x <= row.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < row.width() && y < row.height() && !ink; ++y)
            ink = row.pixel(x, y) != background;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs << row.copy(start, 0, x - start, row.height());
            start = -1;
        }
    }
    return runs;
}

// The list's first entry as drawn, as far as the list shows it.
QImage RenderedEntry(QListView* list)
{
    const QImage image = Rendered(list->viewport());
    const QRect shown = list->visualRect(list->model()->index(0, 0)) & list->viewport()->rect();
    const qreal ratio = image.devicePixelRatio();
    return image.copy(QRect(shown.topLeft() * ratio, shown.size() * ratio));
}

bool HasColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            if (colour.hsvSaturation() > 80 && colour.value() > 80)
                return true;
        }
    return false;
}

} // namespace

class TestGlyphs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shownAsGlyphs_data();
    void shownAsGlyphs();
    void rightToLeftReadsFromTheRight();
};

void TestGlyphs::shownAsGlyphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("Chinese") << QStringLiteral("笔记本 中文") << false;
    QTest::newRow("Japanese") << QStringLiteral("メモ帳 ひらがな") << false;
    QTest::newRow("Korean") << QStringLiteral("메모장 한글") << false;
    QTest::newRow("Arabic") << QStringLiteral("ملاحظات عربية") << false;
    QTest::newRow("Hebrew") << QStringLiteral("הערות בעברית") << false;
    QTest::newRow("emoji") << QStringLiteral("🙂 🎉 👍🏽 ☃") << true;
    QTest::newRow("combining marks") << QStringLiteral("Cafe\u0301 n\u0303o a\u0308") << false;
}

void TestGlyphs::shownAsGlyphs()
{
    QFETCH(QString, text);
    QFETCH(bool, coloured);
    DialogDriver driver;
    auto* list = qobject_cast<QListView*>(driver.Control(IDC_SUBJECTLIST));
    QVERIFY(list);
    const QString uncovering = Uncovering(text, list->font());
    QVERIFY2(uncovering.isEmpty(), qPrintable(QStringLiteral("characters fell back to no font: ") + uncovering));

    driver.Dialog().m_listSubjects.AddString(CString(text.toStdString()));
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    const QImage row = RenderedEntry(list);
    const QList<QImage> runs = InkRuns(row, row.pixel(row.width() - 1, 0));
    QVERIFY2(runs.size() >= 2, "the entry shows as one blot or nothing");
    QVERIFY2(std::any_of(runs.cbegin() + 1, runs.cend(), [&](const QImage& run) { return run != runs.first(); }),
             "the entry shows as a row of identical boxes");
    if (coloured)
        QVERIFY2(HasColour(row), "the emoji show without colour, so not from the colour emoji font");
}

// A Hebrew subject with a Latin word in it reads right to left: the Hebrew
// starts at the right, so the Latin word ends up at the left.
void TestGlyphs::rightToLeftReadsFromTheRight()
{
    DialogDriver driver;
    auto* list = qobject_cast<QListView*>(driver.Control(IDC_SUBJECTLIST));
    driver.Dialog().m_listSubjects.AddString(CString("שלום wwww"));
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    const QImage row = RenderedEntry(list);
    const QList<QImage> runs = InkRuns(row, row.pixel(row.width() - 1, 0));
    QVERIFY(runs.size() >= 2);
    // The w's touch, so the Latin word is one run of ink; left to right, a
    // single Hebrew letter would come first.
    const int latinWidth = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("wwww"));
    QVERIFY2(runs.first().width() >= latinWidth * row.devicePixelRatio() * 0.8,
             qPrintable(QStringLiteral("the entry starts with %1 px of ink, not with 'wwww' (%2 px)")
                            .arg(runs.first().width())
                            .arg(latinWidth)));
}

QTEST_MAIN(TestGlyphs)
#include "test_glyphs.moc"
