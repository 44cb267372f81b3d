#include "VentanaPrueba.h"

#include "window/browser/CargadorMotor.h"
#include "window/browser/MotorWeb.h"
#include "window/OpcionesVentana.h"

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QThread>

// The engine loader: the one way the browser pane finds and loads its
// engine module, from any thread.
class TestCargadorMotor : public QObject
{
    Q_OBJECT

private slots:
    void motorDesdeUnHilo();
    void noEsUnMotor_data();
    void noEsUnMotor();
    void banderasDelModulo_data();
    void banderasDelModulo();

private:
    // A file of the build tree, from the suite's own folder as the program's modules are.
    [[nodiscard]] static QString archivo(const char *carpeta, const QString &nombre)
    {
        return desdeLaSuite(QString::fromUtf8(carpeta) + u'/' + nombre);
    }

    QTemporaryDir carpeta;
};

// Loaded on a worker, as the pane warms up, the engine belongs to the GUI
// thread; a module that does not ask for the shared OpenGL context, which
// would load the driver, gets none.
void TestCargadorMotor::motorDesdeUnHilo()
{
    const QString modulo = archivo(CARPETA_MOTOR_PRUEBAS, OpcionesVentana().archivoMotor);
    MotorWeb *motor = nullptr;
    QString error;
    QThread *trabajador = QThread::create([&] { motor = cargarMotorWeb(modulo, qApp->thread(), error); });
    trabajador->start();
    QVERIFY(trabajador->wait(30000));
    delete trabajador;

    QVERIFY2(motor != nullptr, qPrintable(error));
    QVERIFY(error.isEmpty());
    auto *objeto = dynamic_cast<QObject *>(motor);
    QVERIFY(objeto != nullptr);
    QCOMPARE(objeto->thread(), qApp->thread());
    QCOMPARE(QOpenGLContext::globalShareContext(), nullptr);

    // The engine works from the GUI thread, and a second load gives the same one.
    QWidget pane;
    QWidget *vista = motor->crearVista(&pane);
    QCOMPARE(vista->parent(), &pane);
    motor->cargar(vista, QUrl(UrlPruebas + QStringLiteral("E104.html")));
    QCOMPARE(vista->property("direccion").toUrl(), QUrl(UrlPruebas + QStringLiteral("E104.html")));
    QCOMPARE(cargarMotorWeb(modulo, qApp->thread(), error), motor);
}

void TestCargadorMotor::noEsUnMotor_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("motivo"); // empty: any reason, as long as there is one

    QTest::newRow("a Qt plugin of another kind")
            << archivo(MODULO_AJENO, QStringLiteral(MODULO_AJENO_ARCHIVO))
            << QStringLiteral(MODULO_AJENO_ARCHIVO " no contiene un navegador");
    QTest::newRow("no such file") << archivo(CARPETA_MOTOR_PRUEBAS, QStringLiteral("no_existe.so")) << QString();
    QTest::newRow("a folder") << archivo(CARPETA_MOTOR_PRUEBAS, QString()) << QString();
    // Text under a library's name, as a damaged installation may leave it.
    const QString texto = carpeta.filePath(OpcionesVentana().archivoMotor);
    QFile escrito(texto);
    QVERIFY(escrito.open(QIODevice::WriteOnly) && escrito.write("no es una biblioteca\n") > 0);
    escrito.close();
    QTest::newRow("text, not a library") << texto << QString();
}

// What is not an engine module is refused with a reason, unloaded, and
// nothing is made for it.
void TestCargadorMotor::noEsUnMotor()
{
    QFETCH(QString, modulo);
    QFETCH(QString, motivo);
    QString error;
    QCOMPARE(cargarMotorWeb(modulo, qApp->thread(), error), nullptr);
    if (motivo.isEmpty())
        QVERIFY(!error.isEmpty());
    else
        QCOMPARE(error, motivo);
    QVERIFY(!QPluginLoader(modulo).isLoaded());
    QCOMPARE(QOpenGLContext::globalShareContext(), nullptr);
}

void TestCargadorMotor::banderasDelModulo_data()
{
    // The stand-in module asks for "--prueba-uno" and "--prueba-dos=2".
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("despues");
    QTest::newRow("none given") << QByteArray() << QByteArray("--prueba-uno --prueba-dos=2");
    QTest::newRow("the user's kept first") << QByteArray("--x --y=1") << QByteArray("--x --y=1 --prueba-uno --prueba-dos=2");
    QTest::newRow("one already given, not twice") << QByteArray("--prueba-uno") << QByteArray("--prueba-uno --prueba-dos=2");
    QTest::newRow("the user's value kept") << QByteArray("--prueba-dos=7") << QByteArray("--prueba-dos=7 --prueba-uno");
    QTest::newRow("the user's empty value kept") << QByteArray("--prueba-dos=") << QByteArray("--prueba-dos= --prueba-uno");
    QTest::newRow("a longer name is another switch")
            << QByteArray("--prueba-unos --prueba-dos2=1")
            << QByteArray("--prueba-unos --prueba-dos2=1 --prueba-uno --prueba-dos=2");
}

// The module's switches reach the engine through its environment, which it
// reads as it starts; what the user set there stays as set.
void TestCargadorMotor::banderasDelModulo()
{
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, despues);
    const QByteArray guardadas = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool habia = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", antes);
    QString error;
    const MotorWeb *motor =
        cargarMotorWeb(archivo(CARPETA_MOTOR_PRUEBAS, OpcionesVentana().archivoMotor), qApp->thread(), error);
    const QByteArray obtenidas = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (habia)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", guardadas);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QVERIFY2(motor != nullptr, qPrintable(error));
    QCOMPARE(obtenidas, despues);
}

VENTANA_TEST_MAIN(TestCargadorMotor)
#include "tst_cargador_motor.moc"
