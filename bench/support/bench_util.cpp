/*
 * Helpers shared by the benchmark programs: ending with a message, finding the server's socket,
 * filtering Qt's messages and running pending events.
 */
#include "bench_util.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

void Fail(const std::string& message)
{
    std::fprintf(stderr, "kivrano_bench: %s\n", message.c_str());
    std::exit(1);
}

const char* RequireServerSocket()
{
    const char* socket = std::getenv("MYSQL_UNIX_PORT");
    // A variable that is set but empty is refused as well.
    Require(socket && *socket, "set MYSQL_UNIX_PORT to the server's socket (bench/run.sh does)");
    return socket;
}

void QuietOffscreenWarnings()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg && message.contains("This plugin does not support"))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

void Drain()
{
    // Returns once nothing is left to process; ten seconds caps a stuck loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10'000);
    // processEvents leaves objects given to deleteLater waiting when no event loop is running, so
    // their deletion is sent here, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
