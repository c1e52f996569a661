#include "upgrade_script.h"

#include <QProcess>

Upgrade RunUpgrade(const QStringList& clientOptions, const QByteArray& input, const QProcessEnvironment& environment)
{
    QProcess script;
    script.setProcessEnvironment(environment);
    // The client's option files name the system's socket, which wins over
    // MYSQL_UNIX_PORT; the test server's is passed on as an administrator would.
    script.start("bash", QStringList{KIVRANO_SOURCE_DIR "/db/upgrade_schema.sh", "--",
                                     "--socket=" + environment.value("MYSQL_UNIX_PORT")}
                             + clientOptions);
    script.write(input);
    script.closeWriteChannel();
    if (!script.waitForFinished(120'000))
        return {-1, {}, "did not finish"};
    return {script.exitCode(), script.readAllStandardOutput().toStdString(),
            script.readAllStandardError().toStdString()};
}
