#include "VentanaPrueba.h"

#include <QFile>
#include <QWindow>

// The window's start on a real X server, where a shared OpenGL context made at
// start-up would load the driver: tens of megabytes and a fifth of a second
// that a plain window does not pay.
class TestArranque : public QObject
{
    Q_OBJECT

private slots:
    void sinOpenGL();
};

void TestArranque::sinOpenGL()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    VentanaPrueba ventana;
    QVERIFY(QTest::qWaitForWindowExposed(ventana.form.get()));
    ventana.form->repaint();

    QFile mapa(QStringLiteral("/proc/self/maps"));
    QVERIFY(mapa.open(QIODevice::ReadOnly));
    QStringList cargadas;
    for (const QByteArray &linea : mapa.readAll().split('\n')) {
        // The small GL dispatch libraries Qt links are expected; the driver is not.
        const QByteArray biblioteca = linea.mid(linea.lastIndexOf('/') + 1);
        if (biblioteca.endsWith("_dri.so") || biblioteca.startsWith("libGLX_mesa")
            || biblioteca.startsWith("libLLVM"))
            cargadas << QString::fromLatin1(biblioteca);
    }
    cargadas.removeDuplicates();
    QCOMPARE(cargadas, QStringList());
}

VENTANA_TEST_MAIN(TestArranque)
#include "tst_arranque.moc"
