/*
 * Runs DurableFolder against a real temporary folder: a failure is injected at one step of
 * writeWhole at a time, and the disk is then checked for what was left behind. The step callback
 * both records the order of the steps and decides which one fails, so one test function covers the
 * good run and the failing ones. Removal is tried on a missing file and on an existing one.
 */
#include "platform/DurableFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::DurableFolder;
using platform::LockedFile;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a comparison
    // tells something only when the data is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDurableFolder : public QObject
{
    Q_OBJECT

private slots:
    void writeWhole_data();
    void writeWhole();
    void removeGoneFile();
};

// A file written whole is under its name complete, or under neither its name
// nor its part name, whatever step fails; the code is the step's.
void TestDurableFolder::writeWhole_data()
{
    QTest::addColumn<int>("failing");

    // -1 must equal no enumerator of Step, or the callback would fail a step in this row too.
    QTest::newRow("nothing fails") << -1;
    QTest::newRow("create fails") << int(DurableFolder::Step::Create);
    QTest::newRow("write fails") << int(DurableFolder::Step::Write);
    QTest::newRow("sync fails") << int(DurableFolder::Step::Sync);
    QTest::newRow("rename fails") << int(DurableFolder::Step::Rename);
    QTest::newRow("folder sync fails") << int(DurableFolder::Step::SyncFolder);
}

void TestDurableFolder::writeWhole()
{
    QFETCH(int, failing);
    constexpr int Failure = 5; // EIO, ERROR_ACCESS_DENIED: any code is passed on as it is.
    QTemporaryDir folder;
    QList<DurableFolder::Step> steps;
    const DurableFolder durable(folder.path(), QStringLiteral(".part"), [&](DurableFolder::Step step) {
        steps << step;
        return int(step) == failing ? Failure : 0;
    });
    const QString path = QDir(folder.path()).filePath(QStringLiteral("file.txt"));
    const QByteArray data("line one\nline two\n");
    LockedFile out;

    const int code = durable.writeWhole(path, data, out);

    QCOMPARE(code, failing < 0 ? 0 : Failure);
    QCOMPARE(out.isOpen(), failing < 0);
    QCOMPARE(QFile::exists(path + QStringLiteral(".part")), false);
    // SyncFolder comes after Rename, so in that row the file already has its final name and has to
    // be taken away again.
    QCOMPARE(QFile::exists(path), failing < 0);
    if (failing < 0) {
        // out still has the file open here, so its lock must let a second handle read.
        QCOMPARE(contents(path), data);
        QCOMPARE(steps, (QList<DurableFolder::Step>{DurableFolder::Step::Create, DurableFolder::Step::Write,
                                                    DurableFolder::Step::Sync, DurableFolder::Step::Rename,
                                                    DurableFolder::Step::SyncFolder}));
    } else {
        QCOMPARE(steps.last(), DurableFolder::Step(failing));
    }
}

// A file already gone counts as removed; one there is removed.
void TestDurableFolder::removeGoneFile()
{
    QTemporaryDir folder;
    const DurableFolder durable(folder.path(), QStringLiteral(".part"));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("file.txt"));
    QCOMPARE(durable.remove(path), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(durable.remove(path), 0);
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestDurableFolder)
#include "tst_durablefolder.moc"
