#include "platform/Exceptions.h"
#include "platform/widgets/MessageBoxes.h"
#include "VigiaCajas.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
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
    void showLongMessage();
    void showException_data();
    void showException();
    void runHandler_data();
    void runHandler();
    void boxHoldsItsContents_data();
    void boxHoldsItsContents();
    void qtLabelBreaksOnlyAtBreaks();

private:
    // Every box is modal, titled with the application's title and closed with its one OK button.
    static void verifyFrame(const VigiaCajas::Caja &box);
};

void TestMessageBoxes::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Bombas de agua"));
}

void TestMessageBoxes::verifyFrame(const VigiaCajas::Caja &box)
{
    QCOMPARE(box.titulo, QCoreApplication::applicationName());
    QCOMPARE(box.botones, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.formato, Qt::PlainText);
}

void TestMessageBoxes::showMessage()
{
    const QString text = QStringLiteral("<b>x</b> & y");
    const VigiaCajas watcher;

    ShowMessage(text);

    QCOMPARE(watcher.cajas().size(), 1);
    const VigiaCajas::Caja &box = watcher.cajas().front();
    verifyFrame(box);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.icono, QMessageBox::NoIcon);
    QCOMPARE(box.texto, text);
}

// A run too wide for any box may break anywhere: the box shows every
// character of it, in order, with only break marks between them, and Ctrl+C
// in the box copies the message as given, without the marks.
void TestMessageBoxes::showLongMessage()
{
    const QString text = QStringLiteral("No se encuentran ") + QString(5000, u'A');
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const VigiaCajas watcher(VigiaCajas::Respuesta::hacer([](QMessageBox *box) {
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        box->button(QMessageBox::Ok)->click();
        return true;
    }));

    ShowMessage(text);

    QCOMPARE(watcher.cajas().size(), 1);
    const QString shown = watcher.cajas().front().texto;
    QVERIFY(shown.startsWith(QStringLiteral("No se encuentran A\u200BA")));
    QCOMPARE(QString(shown).remove(u'\u200B'), text);
#ifndef Q_OS_WIN
    QSKIP("The toolkit copies a message box's text with Ctrl+C only on Windows");
#endif
    const QString copied = clipboard->text();
    QVERIFY2(copied.contains(text), qPrintable(copied.left(200)));
    QVERIFY(!copied.contains(u'\u200B'));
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
    const VigiaCajas watcher;

    try {
        throwError(thrown, message);
    } catch (const std::exception &error) {
        ShowException(error);
    }

    QCOMPARE(watcher.cajas().size(), 1);
    const VigiaCajas::Caja &box = watcher.cajas().front();
    verifyFrame(box);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.icono, QMessageBox::Critical);
    QCOMPARE(box.texto, expected);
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
    const VigiaCajas watcher;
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
    for (const VigiaCajas::Caja &box : watcher.cajas()) {
        verifyFrame(box);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(box.icono, QMessageBox::Critical);
        shown << box.texto;
    }
    QCOMPARE(shown, expectedBoxes);
}

void TestMessageBoxes::boxHoldsItsContents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");

    QTest::newRow("one word") << "X" << false;
    QTest::newRow("question of three lines")
        << QStringLiteral("Hay 2 pedidos sin terminar: 5 líneas en total, con un total de 168,9175.\n"
                          "Si los recupera, vuelven juntos en un solo pedido, del más antiguo al más nuevo.\n"
                          "Si empieza uno nuevo, esos pedidos se guardan aparte.")
        << true;
    QTest::newRow("message of a dozen lines") << QStringList(12, QStringLiteral("línea de un aviso")).join(u'\n') << false;
}

// A box is as large as its layout asks, the label's wrapped text included:
// its text and its buttons all lie inside it.
void TestMessageBoxes::boxHoldsItsContents()
{
    QFETCH(QString, text);
    QFETCH(bool, question);

    QStringList outside;
    const VigiaCajas watcher(VigiaCajas::Respuesta::hacer([&outside](QMessageBox *box) {
        outside = VigiaCajas::fueraDeLaCaja(box);
        box->buttons().front()->click();
        return true;
    }));

    if (question)
        (void)platform::AskToProceed(text, QStringLiteral("Empezar uno nuevo"), QStringLiteral("Recuperar el pedido"));
    else
        ShowMessage(text);

    QCOMPARE(watcher.cajas().size(), 1);
    QCOMPARE(outside, QStringList());
}

// Workaround W6 in docs/workarounds.md: a word-wrapped label breaks a run
// of text that has no break in it rather than cut it, the day Qt does so.
void TestMessageBoxes::qtLabelBreaksOnlyAtBreaks()
{
    QLabel label(QString(60, u'W'));
    label.setWordWrap(true);
    const int lineHeight = QFontMetrics(label.font()).lineSpacing();
    QEXPECT_FAIL("", "W6: QLabel wraps only where the text allows a break", Continue);
    QVERIFY2(label.heightForWidth(100) > lineHeight + lineHeight / 2,
             qPrintable(QStringLiteral("%1 px high at 100 px wide").arg(label.heightForWidth(100))));
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
