// A catalogue file given to the program's start (as a double click gives
// it), on a real X server with a window manager, the question answered once
// it is the active window; then the next start, which uses the stored
// catalogue; then a start that finds it damaged. Each start is the program's
// own (ejecutarPrograma), with its own application object; the suite runs
// inside it, on its shown window.
#include "window/CargaCatalogo.h"
#include "catalogue/CatalogoEnUso.h"
#include "window/Programa.h"
#include "PreciosCatalogo.h"
#include "VentanaPrueba.h"

#include <functional>

namespace {

// Before any application object: the suite's folder from its own path.
QByteArray archivoNuevo(const char *suite)
{
    QFile archivo(QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(suite)).absoluteDir().filePath(
        QStringLiteral(ARCHIVO_CATALOGO))));
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("no catalogue file %s", qPrintable(archivo.fileName()));
    QList<QByteArray> lineas = archivo.readAll().split('\n');
    lineas[1] = "Fecha;2027-02-01";
    QList<QByteArray> celdas = lineas[4].split(';');
    const QList<QByteArray> precios = preciosDe(9950);
    for (qsizetype i = 0; i < precios.size(); ++i)
        celdas[5 + i] = precios[i];
    lineas[4] = celdas.join(';');
    return lineas.join('\n');
}

QStringList enCarpeta(const QString &carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral("catalogo-*")}, QDir::Files, QDir::Name);
}

// One start of the program: its window, and the checks made on it.
class Arranque : public QObject
{
    Q_OBJECT

public:
    Arranque(TForm1 &form, std::function<void(TForm1 &)> comprobar)
        : m_form(form)
        , m_comprobar(std::move(comprobar))
    {
    }

private slots:
    void comprobar()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_comprobar(m_form);
        QVERIFY(QTest::qWaitForWindowActive(&m_form));
    }

private:
    TForm1 &m_form;
    std::function<void(TForm1 &)> m_comprobar;
};

int arrancar(int argc, char *argv[], const QString &carpeta, const QString &archivo,
             const std::function<void(TForm1 &)> &comprobar)
{
    // A fresh process would start with the built-in catalogue.
    CatalogoEnUso::UsarIncorporado();
    OpcionesVentana opciones = opcionesPrueba(carpeta);
    opciones.archivoCatalogo = archivo;
    int resultado = 1;
    const int salida = ejecutarPrograma(argc, argv, std::move(opciones), [&](TForm1 &form) {
        Arranque prueba(form, comprobar);
        resultado = QTest::qExec(&prueba, argc, argv);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return salida != 0 ? salida : resultado;
}

QString coste(TForm1 &form, const char *codigo)
{
    form.findChild<QComboBox *>(QStringLiteral("EReferencia"))->setEditText(QString::fromLatin1(codigo));
    form.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    return form.findChild<QLineEdit *>(QStringLiteral("ECoste"))->text();
}

} // namespace

int main(int argc, char *argv[])
{
    sinSandboxComoRoot();
    QTemporaryDir carpeta, archivos;
    const QString ruta = archivos.filePath(QStringLiteral("enero.catbombas"));
    {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(archivoNuevo(argv[0])) < 0)
            qFatal("cannot write %s", qPrintable(ruta));
    }
    const char *primera = BombasIncorporadas[0].codigo;

    // Started with the file: asked over the window, loaded, stored.
    int fallos = arrancar(argc, argv, carpeta.path(), ruta, [&](TForm1 &form) {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")), {}, VigiaCajas::Momento::AlActivarse);
        QTRY_VERIFY_WITH_TIMEOUT(!CatalogoEnUso::EsIncorporado(), 30000);
        QVERIFY(cajas.fallos().isEmpty());
        QCOMPARE(cajas.cajas().size(), 1);
        QVERIFY2(cajas.cajas().front().texto.startsWith(u"Catálogo de 01/02/2027: 29 bombas, 997 referencias"),
                 qPrintable(cajas.cajas().front().texto));
        QCOMPARE(enCarpeta(carpeta.path()), QStringList{QStringLiteral("catalogo-000001.catbombas")});
        QCOMPARE(coste(form, primera), QStringLiteral("99,5"));
    });
    // The next start: the stored catalogue, without a question.
    fallos += arrancar(argc, argv, carpeta.path(), {}, [&](TForm1 &form) {
        VigiaCajas cajas(VigiaCajas::Respuesta::inesperada());
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(CatalogoEnUso::Fecha(), QStringLiteral("2027-02-01"));
        QCOMPARE(coste(form, primera), QStringLiteral("99,5"));
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("ListBoxBombas"))->toolTip(),
                 QStringLiteral("Catálogo de 01/02/2027 (KVR)"));
        QTest::qWait(200);
        QVERIFY(cajas.inesperadas().isEmpty());
    });
    // The stored file damaged: set aside and told over the window, the built-in catalogue used.
    {
        QFile guardado(QDir(carpeta.path()).filePath(QStringLiteral("catalogo-000001.catbombas")));
        if (!guardado.open(QIODevice::ReadWrite) || !guardado.seek(200) || guardado.write("\0\0\0", 3) != 3)
            qFatal("cannot damage %s", qPrintable(guardado.fileName()));
    }
    fallos += arrancar(argc, argv, carpeta.path(), {}, [&](TForm1 &form) {
        VigiaCajas cajas(VigiaCajas::Respuesta::aceptar(), {}, VigiaCajas::Momento::AlActivarse);
        QTRY_COMPARE_WITH_TIMEOUT(cajas.cajas().size(), 1, 30000);
        QVERIFY2(cajas.cajas().front().texto.contains(u"está dañado (Línea 5"), qPrintable(cajas.cajas().front().texto));
        QVERIFY(CatalogoEnUso::EsIncorporado());
        QCOMPARE(enCarpeta(carpeta.path()), QStringList{QStringLiteral("catalogo-000001.catbombas.danado")});
        QCOMPARE(coste(form, primera), QStringLiteral("12,28"));
    });
    return fallos;
}

#include "tst_catalogo_escritorio.moc"
