#include "upgrade_script.h"

#include <QProcess>

Upgrade RunUpgrade()
{
    QProcess script;
    // The client's option files name the system's socket, which wins over
    // MYSQL_UNIX_PORT; the test server's is passed on as an administrator would.
    script.start("bash", {KIVRANO_SOURCE_DIR "/db/upgrade_schema.sh", "--",
                          "--socket=" + qEnvironmentVariable("MYSQL_UNIX_PORT")});
    if (!script.waitForFinished(120'000))
        return {-1, "did not finish"};
    return {script.exitCode(), script.readAllStandardError().toStdString()};
}
