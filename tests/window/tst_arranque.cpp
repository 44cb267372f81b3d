#include "VentanaPrueba.h"

#include "window/Programa.h"

#include <QFile>
#include <QWindow>

// The program's own start, the one main runs (ejecutarPrograma), on a real X
// server, where a shared OpenGL context made at start-up would load the
// driver: tens of megabytes and a fifth of a second that a plain window does
// not pay. The test runs inside the started program, on its shown window.
class TestArranque : public QObject
{
    Q_OBJECT

public:
    explicit TestArranque(TForm1 &form)
        : m_form(form)
    {
    }

private slots:
    void sinOpenGL();

private:
    TForm1 &m_form;
};

void TestArranque::sinOpenGL()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    m_form.repaint();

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

int main(int argc, char *argv[])
{
    sinSandboxComoRoot();
    // The program's options but for the engine module, which is the build
    // tree's, and its warm-up: at the first sign of use the engine starts and
    // maps the driver, which only its own tests look at.
    OpcionesVentana opciones;
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_PRUEBAS);
    opciones.calentarMotor = false;
    int resultado = 1;
    const int salida = ejecutarPrograma(argc, argv, std::move(opciones), [&](TForm1 &form) {
        TestArranque test(form);
        resultado = QTest::qExec(&test, argc, argv);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return salida != 0 ? salida : resultado;
}

#include "tst_arranque.moc"
