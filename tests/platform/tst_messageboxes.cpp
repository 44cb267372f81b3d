#include "Exceptions.h"
#include "MessageBoxes.h"
#include "ModalBoxWatcher.h"

#include <QTest>

#include <stdexcept>

using platform::ConversionError;
using platform::RunHandler;
using platform::ShowException;
using platform::ShowMessage;

namespace {

enum class Thrown { Nothing, ConversionError, StandardError };

[[noreturn]] void throwError(Thrown kind, const QString &message)
{
    if (kind == Thrown::ConversionError)
        throw ConversionError(message);
    throw std::runtime_error(message.toStdString());
}

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showMessage();
    void showException_data();
    void showException();
    void runHandler_data();
    void runHandler();

private:
    // Every box is modal, titled with the application's title and closed with its one OK button.
    static void verifyFrame(const ModalBoxWatcher::Box &box);
};

void TestMessageBoxes::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Bombas de agua"));
}

void TestMessageBoxes::verifyFrame(const ModalBoxWatcher::Box &box)
{
    QCOMPARE(box.title, QCoreApplication::applicationName());
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.textFormat, Qt::PlainText);
}

void TestMessageBoxes::showMessage()
{
    const QString text = QStringLiteral("<b>x</b> & y");
    const ModalBoxWatcher watcher;

    ShowMessage(text);

    QCOMPARE(watcher.boxes().size(), 1);
    const ModalBoxWatcher::Box &box = watcher.boxes().front();
    verifyFrame(box);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.text, text);
}

void TestMessageBoxes::showException_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    QTest::newRow("conversion error")
        << Thrown::ConversionError << QStringLiteral("'0x' is not a valid floating point value")
        << QStringLiteral("'0x' is not a valid floating point value.");
    QTest::newRow("full stop kept single")
        << Thrown::ConversionError << QStringLiteral("Ya termina.") << QStringLiteral("Ya termina.");
    QTest::newRow("standard error")
        << Thrown::StandardError << QStringLiteral("Fallo <b>x</b>") << QStringLiteral("Fallo <b>x</b>.");
    QTest::newRow("non-ASCII message")
        << Thrown::ConversionError << QStringLiteral("'0año' is not a valid floating point value")
        << QStringLiteral("'0año' is not a valid floating point value.");
}

void TestMessageBoxes::showException()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    const ModalBoxWatcher watcher;

    try {
        throwError(thrown, message);
    } catch (const std::exception &error) {
        ShowException(error);
    }

    QCOMPARE(watcher.boxes().size(), 1);
    const ModalBoxWatcher::Box &box = watcher.boxes().front();
    verifyFrame(box);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, expected);
}

void TestMessageBoxes::runHandler_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QStringList>("expectedBoxes");

    const QString message = QStringLiteral("'0-1' is not a valid floating point value");
    QTest::newRow("no error") << Thrown::Nothing << QStringList();
    QTest::newRow("conversion error") << Thrown::ConversionError << QStringList{message + u'.'};
    QTest::newRow("standard error") << Thrown::StandardError << QStringList{message + u'.'};
}

void TestMessageBoxes::runHandler()
{
    QFETCH(Thrown, thrown);
    QFETCH(QStringList, expectedBoxes);
    const QString message = QStringLiteral("'0-1' is not a valid floating point value");
    const ModalBoxWatcher watcher;
    bool handlerFinished = false;

    // The handler's error must not leave RunHandler: this test goes on after it.
    const bool completed = RunHandler([&] {
        if (thrown != Thrown::Nothing)
            throwError(thrown, message);
        handlerFinished = true;
    });

    QCOMPARE(handlerFinished, thrown == Thrown::Nothing);
    QCOMPARE(completed, thrown == Thrown::Nothing);
    QStringList shown;
    for (const ModalBoxWatcher::Box &box : watcher.boxes()) {
        verifyFrame(box);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(box.icon, QMessageBox::Critical);
        shown << box.text;
    }
    QCOMPARE(shown, expectedBoxes);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
