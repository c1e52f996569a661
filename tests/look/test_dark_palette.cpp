// Under Fusion with a dark palette every text stays readable: each label's
// and button's ink against the background it is drawn on, measured on the
// rendered window, reaches the 4.5 : 1 that WCAG asks of body text, and
// the help page's text and list bullets read on the page's background.
#include "rendered.h"

#include "dialog/about_dlg.h"
#include "dialog_driver.h"
#include "platform/message_box.h"
#include "platform/qt/show_message_box.h"
#include "while_modal.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>

namespace {

// A dark palette as the desktop's dark colour schemes give one.
QPalette DarkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    // Against the Window colour this comes to about 11 : 1, so a text drawn in these two is well
    // above the 4.5 asked for.
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    palette.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x6f, 0xb8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::Mid, QColor(0x70, 0x70, 0x70));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Setting a role without a group sets it for the disabled group too, so these three must come
    // after the general colours or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return palette;
}

// Disabled buttons are exempt, as WCAG exempts inactive controls.
void VerifyTextsReadable(QWidget* window)
{
    // Callers wait until the window is exposed before they come here.
    const QImage image = Rendered(window);
    // The object name tells the saved images apart.
    KeepArtefact(image, QStringLiteral("dark-") + window->objectName());
    QList<QWidget*> texts;
    // A hidden or empty label draws no ink, and measuring its place would judge whatever else lies
    // there.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->isVisible())
            texts << label;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isEnabled())
            texts << button;
    // A window in which no text was found must not pass with nothing measured.
    QVERIFY(!texts.isEmpty());
    for (QWidget* text : texts) {
        // Rounds outward, so that no partly covered pixel is left out.
        const double contrast = InkContrast(image, DeviceRect(text).toAlignedRect());
        // The text is read as a property because QLabel and QPushButton share no base class that
        // offers it. A failure leaves only this function: the test is marked as failed, but its
        // caller runs on.
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("'%1' shows at %2 : 1")
                                                 .arg(text->property("text").toString())
                                                 .arg(contrast, 0, 'f', 2)));
    }
}

} // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void notesDialog();
    void aboutBox();
    void messageBox();
    void helpPage();
};

void TestDarkPalette::initTestCase()
{
    // The style goes first, since changing it can reset the application's palette. Both hold for
    // the whole application, so every later test runs under them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
}

void TestDarkPalette::notesDialog()
{
    DialogDriver driver;
    QWidget* window = driver.Dialog().GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    VerifyTextsReadable(window);
}

void TestDarkPalette::aboutBox()
{
    DialogDriver driver;
    CAboutDlg about;
    // Returns while the box is open, so no modal loop has to be worked around here.
    QVERIFY(about.Create());
    QVERIFY(QTest::qWaitForWindowExposed(about.GetWidget()));
    VerifyTextsReadable(about.GetWidget());
}

void TestDarkPalette::messageBox()
{
    DialogDriver driver;
    QWidget* owner = driver.Dialog().GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(owner));
    SetMessageBoxHook({});
    // The first function blocks until the box closes, so the checks have to run from the second
    // while it is open.
    const bool seen = WhileModal(
        [&] { ShowMessageBox(owner, "Please enter Login ID!", "Input Error!", MB_OK | MB_ICONEXCLAMATION); },
        [&](QWidget* box) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // Named before the image is saved, since the name becomes part of its file name.
            box->setObjectName(QStringLiteral("message"));
            VerifyTextsReadable(box);
        });
    // The checks sit in a callback, so a box that never came up has to fail here.
    QVERIFY(seen);
}

void TestDarkPalette::helpPage()
{
    DialogDriver driver;
    // The window is made active before the key is sent to the login field.
    Activate(driver.Dialog().GetWidget());
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
    QTextBrowser* page = nullptr;
    // The help page is looked for by object name in every top-level window, and the first one
    // found is kept.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!page)
            page = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    if (!page)
        QSKIP("no help file was built");
    QVERIFY(QTest::qWaitForWindowExposed(page->window()));
    const QImage image = Rendered(page->window());
    KeepArtefact(image, QStringLiteral("dark-help"));

    // Stops at the first block that belongs to a list, or at an invalid block if there is none.
    QTextBlock item = page->document()->begin();
    while (item.isValid() && !item.textList())
        item = item.next();
    QVERIFY2(item.isValid(), "the help's start page has no list");
    // The entry's first line, and the bullet to the left of its text.
    const QRect caret = page->cursorRect(QTextCursor(item));
    // The caret's rectangle counts from the viewport's corner in logical pixels, so inImage scales
    // it and then adds the viewport's place in the image. At a ratio of 2, with the viewport at
    // 10, 40, a caret at 30, 12 lands at 70, 64.
    const QRectF viewport = DeviceRect(page->viewport());
    const qreal ratio = page->devicePixelRatioF();
    const auto inImage = [&](const QRect& rect) {
        return QRectF(viewport.topLeft() + QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    };
    const double text = InkContrast(image, inImage(QRect(caret.left(), caret.top(), 200, caret.height())));
    // Ends 2 pixels short of the text, so that a letter's ink is not taken for the bullet's: with
    // the caret at 40 it covers 2 up to 38.
    const double bullet = InkContrast(image, inImage(QRect(2, caret.top(), caret.left() - 4, caret.height())));
    // WCAG asks 4.5 : 1 of text and 3 : 1 of a graphic that carries meaning.
    QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("the page's text shows at %1 : 1").arg(text, 0, 'f', 2)));
    QVERIFY2(bullet >= 3, qPrintable(QStringLiteral("a list's bullet shows at %1 : 1").arg(bullet, 0, 'f', 2)));
}

// Creates the QApplication that widgets cannot exist without.
QTEST_MAIN(TestDarkPalette)
#include "test_dark_palette.moc"
