/*
 * Starts several worker processes on one table at the same time, then holds what they reported
 * against what the table contains. Each worker leaves a file of tab-separated lines, which the
 * test merges once that worker has exited. Own subjects carry the worker's number, so merging
 * cannot mix them up, while shared ones are counted to reveal a subject won twice.
 */
#include "test_server.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestLoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workersAtOnceLoseNothing();
};

void TestLoad::workersAtOnceLoseNothing()
{
    constexpr int kWorkers = 4;
    constexpr int kSeconds = 15;
    TestServer& server = TestServer::Get();
    server.ResetRows({});
    QTemporaryDir outputs;
    QVERIFY(outputs.isValid());

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int id = 0; id < kWorkers; ++id) {
        // The reference is used only within this pass, because the next emplace_back may move the
        // vector's elements.
        auto& worker = workers.emplace_back(std::make_unique<QProcess>());
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        worker->start(KIVRANO_LOAD_WORKER, {QString::number(id), QString::number(kSeconds),
                                            outputs.filePath(QString::number(id))});
    }
    std::map<std::string, std::string> ownNotes;
    std::map<std::string, int> sharedAdded;
    int commands = 0;
    for (int id = 0; id < kWorkers; ++id) {
        // Allows 75 seconds (15 + 60) for each worker, leaving time for login and for a last
        // command that overruns.
        QVERIFY(workers[id]->waitForFinished((kSeconds + 60) * 1000));
        QCOMPARE(workers[id]->exitCode(), 0);
        QFile file(outputs.filePath(QString::number(id)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The line break at the end of the file yields one empty last line; splitting it still
        // gives one field, which matches none of the kinds.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields[0] == "commands")
                commands += fields[1].toInt();
            else if (fields[0] == "unreported")
                QCOMPARE(fields[1].toInt(), 0);
            else if (fields[0] == "own")
                ownNotes[fields[1].toStdString()] = fields[2].toStdString();
            else if (fields[0] == "shared")
                ++sharedAdded[fields[1].toStdString()];
            else if (fields[0] == "failure")
                qInfo("reported failure: %s", fields[1].constData());
        }
    }

    std::map<std::string, std::string> ownStored;
    std::map<std::string, int> sharedStored;
    for (const NoteRow& row : server.Rows()) {
        if (row.subject->starts_with("shared-"))
            ++sharedStored[*row.subject];
        else
            ownStored[*row.subject] = *row.notes;
    }
    // Every note reported saved is there as reported, and nothing else.
    for (auto& [subject, notes] : ownNotes)
        notes = StoredForm(std::move(notes));
    // Equality works both ways: it catches a lost note, a deleted one that came back and an
    // outdated text.
    QCOMPARE(ownStored, ownNotes);
    // Each shared subject was added once, by whoever won the race.
    QCOMPARE(sharedStored.size(), sharedAdded.size());
    for (const auto& [subject, added] : sharedAdded) {
        QCOMPARE(added, 1);
        // A subject missing from the table is created here with count 0, so it fails the
        // comparison.
        QCOMPARE(sharedStored[subject], 1);
    }
    qInfo("%d workers ran %d commands in %d s; %zu own notes and %zu shared subjects stand", kWorkers, commands,
          kSeconds, ownNotes.size(), sharedAdded.size());
}

// No application object is needed, since the dialogs live in the worker processes.
QTEST_APPLESS_MAIN(TestLoad)
#include "test_load.moc"
