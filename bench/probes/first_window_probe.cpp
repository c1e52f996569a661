// Loaded with LD_PRELOAD into a Qt program that knows nothing of it: notes
// when the application object starts, when the program's first window is
// shown and when its first frame is painted, writes the three (steady-clock
// nanoseconds) to descriptor 3 and ends the process there. The program itself runs unchanged up to that point.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class FirstWindowWatch : public QObject {
public:
    FirstWindowWatch(QObject* parent, long long started) : QObject(parent), m_started(started) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Show && m_shown == 0 && static_cast<QWidget*>(watched)->isWindow()) {
            m_shown = Now();
        } else if (event->type() == QEvent::Paint && m_shown != 0 && !m_paintSeen) {
            m_paintSeen = true;
            // The whole first frame is painted in the one event being handled
            // now; a queued call runs once it has returned.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report() const
    {
        const std::string line = "application " + std::to_string(m_started) + " shown " + std::to_string(m_shown) + " painted " + std::to_string(Now()) + "\n";
        const ssize_t written = write(3, line.data(), line.size());
        _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }

    long long m_started;
    long long m_shown = 0;
    bool m_paintSeen = false;
};

void WatchForFirstWindow()
{
    const long long started = Now();
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstWindowWatch(application, started));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstWindow)
