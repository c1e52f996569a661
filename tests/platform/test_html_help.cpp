/*
 * Drives HtmlHelp from outside: it opens compiled help files, then reads and clicks the viewer
 * window whose handle comes back. initTestCase compiles small fixture files and damages copies of
 * the real help once, and the tests then share them. They also share one viewer, which init closes
 * before each test, so a test may find a hidden viewer left by an earlier one. Helpers find the
 * viewer and its browser by object name and send clicks through the native window, which lets the
 * last test show that help stays usable beside modal dialogs.
 */
#include "platform/html_help.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <map>

namespace {

// The name the program's F1 asks for; the build puts the file next to us.
const char* const kHelp = "kivrano.chm";

// The handle is the widget's pointer in another type, so the cast is valid just for handles that
// HtmlHelp returned. Check for null before using the result.
QWidget* WidgetOf(HWND hwnd)
{
    return reinterpret_cast<QWidget*>(hwnd);
}

// Also finds a viewer that is closed but still exists, so callers that care must check isVisible()
// themselves. Null means that no viewer exists.
QWidget* FindViewer()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("helpViewer"))
            return widget;
    return nullptr;
}

QTextBrowser* BrowserOf(QWidget* viewer)
{
    return viewer->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
}

// The path leaves out the fragment: a page opened as "sub/page.html#end" compares as
// "/sub/page.html".
QString PageOf(QTextBrowser* browser)
{
    return browser->source().path();
}

// An action has no place on screen and takes no focus; the tool bar's widget for it does. Gives
// null if the action or the bar is missing.
QWidget* ButtonOf(QWidget* viewer, const char* actionName)
{
    auto* action = viewer->findChild<QAction*>(QLatin1String(actionName));
    auto* bar = viewer->findChild<QToolBar*>();
    return action && bar ? bar->widgetForAction(action) : nullptr;
}

// Through the window system, where a modal dialog would stop the click.
void ClickAt(QWidget* widget, QPoint pos)
{
    // The native window takes positions in its own coordinates, hence the mapping. Its handle
    // exists once the window has been created, so the viewer must have been shown before.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

void ClickButton(QWidget* viewer, const char* actionName)
{
    // A failure here ends this helper and not the test that called it; the failure is recorded all
    // the same.
    QWidget* button = ButtonOf(viewer, actionName);
    QVERIFY(button);
    ClickAt(button, button->rect().center());
}

// Clicks the first place where the text occurs. Nothing scrolls to it, so the link must already be
// in view.
void ClickLink(QTextBrowser* browser, const QString& text)
{
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor inside(browser->document());
    // Two characters in, the click falls inside the link and not on its edge, so the link text
    // must be longer than that.
    inside.setPosition(found.selectionStart() + 2);
    ClickAt(browser->viewport(), browser->cursorRect(inside).center());
}

QColor ColourOf(QTextBrowser* browser, const QString& text)
{
    const QTextCursor found = browser->document()->find(text);
    // Text that is not found gives an invalid colour, which equals no real colour a test expects.
    return found.isNull() ? QColor() : found.charFormat().foreground().color();
}

// Skips headings without any text. If none is left the format is empty, with a point size of 0, so
// a comparison with a real size fails.
QTextCharFormat FirstHeadingFormat(QTextDocument* document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1 && !block.begin().atEnd())
            return block.begin().fragment().charFormat();
    return {};
}

// Gives one entry for each run of equally formatted text, so a link with mixed formatting can
// appear more than once.
QStringList LinksOn(QTextDocument* document)
{
    QStringList links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (const QString href = fragment.fragment().charFormat().anchorHref(); !href.isEmpty())
                links.append(href);
    return links;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing folders first, so fixtures can name files such as "sub/page.html" directly.
    // An empty file counts as written, as 0 bytes were asked for and 0 were written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compiles a small help file whose project lists the given files; empty on
// failure.
QString BuildChm(const QString& folder, const QString& name, const QByteArray& options,
                 const std::map<QString, QByteArray>& files)
{
    // Each project gets a folder of its own, so fixtures with files of the same name, such as
    // index.html, do not overwrite each other.
    const QDir project(QDir(folder).filePath(name));
    QByteArray hhp = "[OPTIONS]\nCompiled file=" + name.toUtf8() + ".chm\n" + options + "\n[FILES]\n";
    // The map is sorted by path, so the files are listed in that order and not in the order a
    // caller wrote them.
    for (const auto& [path, bytes] : files) {
        if (!WriteFile(project.filePath(path), bytes))
            return {};
        hhp += path.toUtf8() + '\n';
    }
    if (!WriteFile(project.filePath(name + ".hhp"), hhp))
        return {};
    QProcess chmcmd;
    // The project file and the paths listed in it are relative to this folder.
    chmcmd.setWorkingDirectory(project.path());
    chmcmd.start(QStringLiteral(CHMCMD_EXECUTABLE), {QStringLiteral("--no-html-scan"), name + ".hhp"});
    // Waits up to a minute. A compiler that cannot be started fails here too, and the exit code
    // means something only after a normal exit.
    if (!chmcmd.waitForFinished(60000) || chmcmd.exitStatus() != QProcess::NormalExit || chmcmd.exitCode() != 0)
        return {};
    const QString chm = project.filePath(name + ".chm");
    // An exit code of 0 alone is not taken as success; the file has to be there.
    return QFileInfo(chm).isFile() ? chm : QString();
}

// A plain picture of 8 by 8 pixels in one colour, so that a test can recognise it by its size and
// a single pixel.
QByteArray Png(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stands in for the desktop's web browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Stays empty as long as no link has been passed on to the desktop.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by its name as a string, so it must stay a slot named Open that
    // takes a QUrl.
    void Open(const QUrl& url) { opened.append(url); }
};

} // namespace

class TestHtmlHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void failuresShowNothing_data();
    void failuresShowNothing();
    void showsDefaultTopicOfTheProgramsHelp();
    void everyHelpLinkLeadsToAStyledPage();
    void linksResolveInsideTheFileAndHistoryWorks();
    void sameWindowOnEveryCall();
    void fileWithoutNamedTopicStartsAtFirstRootPage();
    void laterCallTriesTheFileAgain();
    void usableBesideModalDialog_data();
    void usableBesideModalDialog();

private:
    // Holds all fixtures and is deleted with the test object, so the paths below stay valid
    // through every test.
    QTemporaryDir m_dir;
    QString m_realHelp;
    QString m_links;
    QString m_fallback;
    QString m_missingTopic;
    QString m_noPages;
};

// Runs once, before any test and before the data functions, which use the paths set here. A
// failure here keeps the tests from running.
void TestHtmlHelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_realHelp = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kHelp));
    QVERIFY2(QFileInfo(m_realHelp).isFile(), "the build puts kivrano.chm next to the test");

    // Each link on the start page is one case for the link test: into a folder, to a missing page,
    // to the web and to mail. The tests find the links by their text, so text and tests must
    // change together.
    m_links = BuildChm(m_dir.path(), "links", "Default topic=index.html\nTitle=Link Test",
                       {
                           {"index.html", "<html><body><p><a href=\"sub/page.html#end\">Into the folder</a></p>"
                                          "<p><a href=\"missing.html\">Nowhere</a></p>"
                                          "<p><a href=\"http://example.com/\">On the web</a></p>"
                                          "<p><a href=\"mailto:someone@example.com\">By mail</a></p></body></html>"},
                           {"style.css", "p { color: #008000; }"},
                           {"sub/page.html", "<html><head>"
                                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"../style.css\">"
                                             "</head><body><p>Green text</p><img src=\"dot.png\">"
                                             "<p><a href=\"../index.html\">Up again</a></p>"
                                             "<p><a name=\"end\">The end</a></p></body></html>"},
                           {"sub/dot.png", Png(Qt::red)},
                       });
    // No topic named; a page in a folder sorts before the root pages.
    m_fallback = BuildChm(m_dir.path(), "fallback", "",
                          {
                              {"a/first.html", "<html><body><p>In a folder</p></body></html>"},
                              {"zeta.html", "<html><body><p>Zeta</p></body></html>"},
                              {"alpha.html", "<html><body><p>\x93quoted\x94 caf\xe9</p></body></html>"},
                          });
    // The file does contain a page, but its named topic is missing. This keeps apart a wrong
    // topic, which must fail, from no topic at all, which falls back to a page.
    m_missingTopic = BuildChm(m_dir.path(), "missingtopic", "Default topic=missing.html",
                              {{"only.html", "<html><body><p>Only</p></body></html>"}});
    m_noPages = BuildChm(m_dir.path(), "nopages", "", {{"notes.txt", "plain text\n"}});
    // An empty path means that the fixture failed to build. Without this check the failure tests
    // could pass for the wrong reason.
    for (const QString& chm : {m_links, m_fallback, m_missingTopic, m_noPages})
        QVERIFY2(!chm.isEmpty(), "chmcmd compiled every fixture");

    QFile real(m_realHelp);
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray realBytes = real.readAll();
    // Half of the real file still begins like a help file, whereas the garbage below is wrong from
    // its first byte.
    QVERIFY(WriteFile(m_dir.filePath("truncated.chm"), realBytes.left(realBytes.size() / 2)));
    QVERIFY(WriteFile(m_dir.filePath("garbage.chm"), "This is not a compiled help file.\n"));
    QVERIFY(WriteFile(m_dir.filePath("empty.chm"), ""));
    // A folder with the right ending: the path exists but is no file.
    QVERIFY(QDir(m_dir.path()).mkpath("folder.chm"));
}

void TestHtmlHelp::init()
{
    // Each test starts with help closed, as a user would leave it.
    if (QWidget* viewer = FindViewer())
        viewer->close();
}

void TestHtmlHelp::failuresShowNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<uint>("command");

    const auto inDir = [this](const char* name) { return m_dir.filePath(QLatin1String(name)); };
    QTest::newRow("bare name found nowhere") << "nosuch.chm" << HH_DISPLAY_TOPIC;
    QTest::newRow("missing path") << inDir("nosuch/kivrano.chm") << HH_DISPLAY_TOPIC;
    QTest::newRow("folder") << inDir("folder.chm") << HH_DISPLAY_TOPIC;
    QTest::newRow("empty file") << inDir("empty.chm") << HH_DISPLAY_TOPIC;
    QTest::newRow("garbage") << inDir("garbage.chm") << HH_DISPLAY_TOPIC;
    QTest::newRow("truncated help file") << inDir("truncated.chm") << HH_DISPLAY_TOPIC;
    QTest::newRow("named topic not in the file") << m_missingTopic << HH_DISPLAY_TOPIC;
    QTest::newRow("no topic and no page") << m_noPages << HH_DISPLAY_TOPIC;
    // The file is the good one, so nothing but the command can make this call fail.
    QTest::newRow("other command") << m_realHelp << 0x0001u;
}

void TestHtmlHelp::failuresShowNothing()
{
    QFETCH(QString, file);
    QFETCH(uint, command);

    // The temporary byte array lives until the end of the statement, so the pointer holds for the
    // whole call.
    QVERIFY(!HtmlHelp(nullptr, file.toUtf8().constData(), command, 0));
    // Lets a window that was merely scheduled to appear do so before the check.
    QCoreApplication::processEvents();
    // Looks at all top-level windows and not just the viewer, so an error box would fail the test
    // as well.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestHtmlHelp::showsDefaultTopicOfTheProgramsHelp()
{
    const HWND hwnd = HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0);
    QVERIFY(hwnd);
    QWidget* viewer = WidgetOf(hwnd);
    QCOMPARE(viewer->objectName(), QStringLiteral("helpViewer"));
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    // The viewer must belong to no other window and block none, although it may be opened from a
    // dialog.
    QVERIFY(viewer->isWindow());
    QVERIFY(!viewer->parentWidget());
    QCOMPARE(viewer->windowModality(), Qt::NonModal);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Kivrano Help"));

    QTextBrowser* browser = BrowserOf(viewer);
    QVERIFY(browser);
    QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
    QVERIFY(browser->toPlainText().contains("Kivrano is a small program"));
}

void TestHtmlHelp::everyHelpLinkLeadsToAStyledPage()
{
    const HWND hwnd = HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0);
    QVERIFY(hwnd);
    QTextBrowser* browser = BrowserOf(WidgetOf(hwnd));
    const QUrl start = browser->source();

    // Walks the help breadth first from its start page. A path is marked as seen when it is
    // queued, not when it is visited, so pages that link to each other are queued once and the
    // walk ends.
    QSet<QString> seen{start.path()};
    QList<QUrl> pending{start};
    while (!pending.isEmpty()) {
        const QUrl page = pending.takeFirst();
        browser->setSource(page);
        QVERIFY2(!browser->toPlainText().trimmed().isEmpty(), qPrintable(page.path()));
        // Every page takes its heading's size from help.css, and its
        // colours from the palette alone.
        const QTextCharFormat heading = FirstHeadingFormat(browser->document());
        QCOMPARE(heading.fontPointSize(), 15.0);
        // NoBrush means that the heading sets no colour of its own.
        QCOMPARE(heading.foreground().style(), Qt::NoBrush);
        for (const QString& href : LinksOn(browser->document())) {
            // Links are relative to the page they stand on. Dropping the fragment makes
            // "notes.html#a" and "notes.html#b" the same page, and a link within a page leads back
            // to that page.
            const QUrl target = page.resolved(QUrl(href)).adjusted(QUrl::RemoveFragment);
            // The same scheme and host as the start page means that the link stays within the open
            // help file.
            QVERIFY2(target.scheme() == start.scheme() && target.host() == start.host(),
                     qPrintable(page.path() + " links out to " + href));
            if (!seen.contains(target.path())) {
                seen.insert(target.path());
                pending.append(target);
            }
        }
    }
    // A set has no fixed order, so the paths are sorted before they are compared.
    QStringList pages = seen.values();
    pages.sort();
    // The list is exact: a page that no link reaches any more fails the test, and a new page has
    // to be added here.
    QCOMPARE(pages, QStringList({"/index.html", "/login.html", "/notes.html", "/search.html", "/setup.html"}));
}

void TestHtmlHelp::linksResolveInsideTheFileAndHistoryWorks()
{
    // Declared before the guard below, so the handlers are unset before the recorder is destroyed,
    // also when a failed check returns early.
    UrlRecorder desktop;
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "Open");
    const auto unsetHandlers = qScopeGuard([] {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    });

    const HWND hwnd = HtmlHelp(nullptr, m_links.toUtf8().constData(), HH_DISPLAY_TOPIC, 0);
    QVERIFY(hwnd);
    QWidget* viewer = WidgetOf(hwnd);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Link Test"));
    QTextBrowser* browser = BrowserOf(viewer);
    QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
    QVERIFY(!ButtonOf(viewer, "helpBack")->isEnabled());
    QVERIFY(!ButtonOf(viewer, "helpForward")->isEnabled());

    // Links that lead out of the file, or to nothing in it, do nothing.
    for (const char* dead : {"Nowhere", "On the web", "By mail"}) {
        // Follows one dead link at a time. The page must stay, and Back must stay disabled, which
        // shows that the attempt left no entry in the history.
        ClickLink(browser, dead);
        QCoreApplication::processEvents();
        QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
        QVERIFY(!ButtonOf(viewer, "helpBack")->isEnabled());
    }
    // Checks that no dead link was handed to the desktop either.
    QVERIFY(desktop.opened.isEmpty());

    // Into a folder: the page's picture and its style sheet one folder up
    // come out of the file.
    ClickLink(browser, "Into the folder");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/sub/page.html"));
    // PageOf leaves out the fragment, so it is checked separately: the link's "#end" must survive
    // being resolved.
    QCOMPARE(browser->source().fragment(), QStringLiteral("end"));
    QCOMPARE(ColourOf(browser, "Green text"), QColor("#008000"));
    // Laid out, the picture is cached decoded.
    const QImage dot =
        browser->document()->resource(QTextDocument::ImageResource, QUrl("dot.png")).value<QPixmap>().toImage();
    QCOMPARE(dot.size(), QSize(8, 8));
    QCOMPARE(dot.pixelColor(0, 0), QColor(Qt::red));

    ClickLink(browser, "Up again");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));

    // History now: index, sub/page, index.
    ClickButton(viewer, "helpBack");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/sub/page.html"));
    QVERIFY(ButtonOf(viewer, "helpForward")->isEnabled());
    ClickButton(viewer, "helpBack");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));
    // The first and last history entries are the same page, so the path cannot tell them apart.
    // The disabled Back button shows that this is the first.
    QVERIFY(!ButtonOf(viewer, "helpBack")->isEnabled());
    ClickButton(viewer, "helpForward");
    ClickButton(viewer, "helpForward");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));
    // Likewise, the disabled Forward button shows that both clicks counted and the last entry is
    // reached.
    QVERIFY(!ButtonOf(viewer, "helpForward")->isEnabled());

    // One Alt+Left is one step back, whatever has the focus.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // Sent to the window and not to a widget, so it takes the way of a real key press. From the
    // last entry one step back is sub/page.html; two steps would end on index.html again.
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/sub/page.html"));
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));

    // Past the page's links, Tab goes on to whichever of Back and Forward
    // can be pressed, and Space presses it.
    const auto tabTo = [](QWidget* button) {
        // The focus moves with each press, so it is read anew each time. The limit of 30 turns a
        // button that Tab never reaches into a failure instead of an endless loop.
        for (int press = 0; press < 30 && QApplication::focusWidget() != button; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == button;
    };
    // At the last entry Forward is disabled, so Back is the button to reach. After one step back,
    // Forward can be reached as well.
    QVERIFY(tabTo(ButtonOf(viewer, "helpBack")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/sub/page.html"));
    QVERIFY(tabTo(ButtonOf(viewer, "helpForward")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));

    // Another file starts over in the same window, though its start page has the same name.
    QCOMPARE(HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0), hwnd);
    QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
    // Both files start at "/index.html", so the text is what proves that the other file is shown.
    QVERIFY(browser->toPlainText().contains("Kivrano is a small program"));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Kivrano Help"));
    // The links file left entries behind, and Back must not lead into a file that is no longer
    // shown.
    QVERIFY(!ButtonOf(viewer, "helpBack")->isEnabled());
}

void TestHtmlHelp::sameWindowOnEveryCall()
{
    const HWND first = HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0);
    QVERIFY(first);
    QWidget* viewer = WidgetOf(first);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = BrowserOf(viewer);
    // Leaves the start page first; otherwise coming back to it after reopening would prove
    // nothing.
    ClickLink(browser, "Logging in and the list of subjects");
    QTRY_COMPARE(PageOf(browser), QStringLiteral("/login.html"));

    // Closed by the user, then F1 again: the same window, at the start page.
    viewer->close();
    QCOMPARE(HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0), first);
    QVERIFY(viewer->isVisible());
    QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
    // The full path to the same file must lead to the same window as the bare name does.
    QCOMPARE(HtmlHelp(nullptr, m_realHelp.toUtf8().constData(), HH_DISPLAY_TOPIC, 0), first);

    int viewers = 0;
    // Hidden windows count too, so a second viewer left behind unseen would be noticed.
    for (QWidget* widget : QApplication::topLevelWidgets())
        viewers += widget->objectName() == QLatin1String("helpViewer");
    QCOMPARE(viewers, 1);
}

void TestHtmlHelp::fileWithoutNamedTopicStartsAtFirstRootPage()
{
    const HWND hwnd = HtmlHelp(nullptr, m_fallback.toUtf8().constData(), HH_DISPLAY_TOPIC, 0);
    QVERIFY(hwnd);
    QWidget* viewer = WidgetOf(hwnd);
    QTextBrowser* browser = BrowserOf(viewer);
    // Of the three pages, "a/first.html" sorts first but lies in a folder; of the two at the root,
    // alpha comes before zeta.
    QCOMPARE(PageOf(browser), QStringLiteral("/alpha.html"));
    // No charset and not UTF-8: the Western Windows code page.
    QCOMPARE(browser->toPlainText().trimmed(), QStringLiteral(u"\u201Cquoted\u201D caf\u00E9"));
    // The fixture gives no title, so the standard one is expected.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Kivrano Help"));
}

// The same path fails twice for different reasons, first with no file and then with an unusable
// one, and must then work. A failure remembered for a path would break the last call.
void TestHtmlHelp::laterCallTriesTheFileAgain()
{
    const QString later = m_dir.filePath("later/kivrano.chm");
    // Kept in a variable because the calls below all use its buffer.
    const QByteArray name = later.toUtf8();
    QVERIFY(!HtmlHelp(nullptr, name.constData(), HH_DISPLAY_TOPIC, 0));
    QVERIFY(WriteFile(later, "not yet\n"));
    QVERIFY(!HtmlHelp(nullptr, name.constData(), HH_DISPLAY_TOPIC, 0));
    // The window from earlier tests stays closed through the failures.
    if (QWidget* viewer = FindViewer())
        QVERIFY(!viewer->isVisible());

    // QFile::copy does not overwrite, so the unusable file has to go first.
    QVERIFY(QFile::remove(later));
    QVERIFY(QFile::copy(m_realHelp, later));
    const HWND hwnd = HtmlHelp(nullptr, name.constData(), HH_DISPLAY_TOPIC, 0);
    QVERIFY(hwnd);
    QVERIFY(WidgetOf(hwnd)->isVisible());
    QCOMPARE(PageOf(BrowserOf(WidgetOf(hwnd))), QStringLiteral("/index.html"));
}

void TestHtmlHelp::usableBesideModalDialog_data()
{
    QTest::addColumn<int>("dialogs");
    // 0: help is opened before any dialog runs, n: from the nth dialog.
    QTest::addColumn<int>("helpFrom");
    QTest::addColumn<Qt::WindowModality>("innerModality");

    QTest::newRow("help opened from a modal dialog") << 1 << 1 << Qt::ApplicationModal;
    QTest::newRow("modal dialog opened while help is up") << 1 << 0 << Qt::ApplicationModal;
    // With two dialogs and help opened from the first, the second dialog starts while help is
    // already up.
    QTest::newRow("second modal dialog over the first") << 2 << 1 << Qt::ApplicationModal;
    QTest::newRow("window-modal box over the dialog") << 2 << 1 << Qt::WindowModal;
}

void TestHtmlHelp::usableBesideModalDialog()
{
    QFETCH(int, dialogs);
    QFETCH(int, helpFrom);
    QFETCH(Qt::WindowModality, innerModality);

    // The levels inside run start at 1, so the case of 0 has to be handled here, before any dialog
    // runs.
    if (helpFrom == 0)
        QVERIFY(HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0));

    // The outer dialog stands for the notes dialog: no parent, run by exec().
    QDialog outer;
    // A child of the outer dialog, so that a window-modal inner one has a window to block. With
    // one dialog it is never run.
    QDialog inner(&outer);
    inner.setWindowModality(innerModality);
    // Set as the last step of the check. A failed check inside the lambda returns from the lambda
    // alone, so the test needs this to know that the check got to its end.
    bool usable = false;

    const auto checkHelpTakesClicks = [&](QDialog& running) {
        // Makes sure that the innermost dialog really is the modal one when the clicks are sent;
        // otherwise they would prove nothing.
        QCOMPARE(QApplication::activeModalWidget(), &running);
        QWidget* viewer = FindViewer();
        QVERIFY(viewer && viewer->isVisible());
        QTextBrowser* browser = BrowserOf(viewer);
        QCOMPARE(PageOf(browser), QStringLiteral("/index.html"));
        ClickLink(browser, "Logging in and the list of subjects");
        QTRY_COMPARE(PageOf(browser), QStringLiteral("/login.html"));
        ClickButton(viewer, "helpBack");
        QTRY_COMPARE(PageOf(browser), QStringLiteral("/index.html"));
        usable = true;
    };
    // Runs a dialog at the given level, counted from 1, and returns when it has closed. It is a
    // std::function because it calls itself for the inner dialog.
    std::function<void(QDialog&, int)> run = [&](QDialog& dialog, int level) {
        // Queued before exec(), which blocks, so that it fires inside the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&, level] {
            // Closes the dialog however this function ends. Without it a failed check would leave
            // exec() waiting for ever.
            const auto finish = qScopeGuard([&] { dialog.reject(); });
            if (helpFrom == level)
                QVERIFY(HtmlHelp(nullptr, kHelp, HH_DISPLAY_TOPIC, 0));
            // With two dialogs and help from level 1, the outer dialog opens help and runs the
            // inner one. Level 2 then does the check and closes the inner dialog, and after that
            // the outer one closes.
            if (level < dialogs)
                run(inner, level + 1);
            else
                checkHelpTakesClicks(dialog);
        });
        dialog.exec();
    };
    run(outer, 1);
    // Reports a check that never finished, but not on top of a failure already recorded.
    if (!QTest::currentTestFailed())
        QVERIFY(usable);
}

QTEST_MAIN(TestHtmlHelp)
#include "test_html_help.moc"
