#include "LineasDiario.h"

#include "UsuarioX11.h"
#include "VigiaCajas.h"

#include <QDir>

// The question about an order left behind, answered on a real desktop with
// the user's own keyboard and mouse.
class TestDiarioEscritorio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restaurarConEnter();
    void empezarNuevoConSuBoton();
    void restaurarTrasQuitar();

private:
    // Shows a window over the journal left in the folder and answers its
    // question (about that many lines), once the box is the active window,
    // with the given action.
    void responder(const std::function<bool(QMessageBox *)> &accion, int lineas = 2);

    QTemporaryDir carpeta;
    QString memoDejado;
    std::unique_ptr<TForm1> ventana;
    std::unique_ptr<UsuarioX11> usuario;
};

// Leaves the journal of a window that ended without closing, as a crash
// ends it: two lines.
void TestDiarioEscritorio::init()
{
    auto anterior = ventanaConDiario(carpeta.path());
    anadirLineaDiario(*anterior, 1);
    anadirLineaDiario(*anterior, 2);
    memoDejado = memo(*anterior);
    usuario = std::make_unique<UsuarioX11>();
}

void TestDiarioEscritorio::cleanup()
{
    ventana.reset();
    usuario.reset();
    for (const QString &nombre : QDir(carpeta.path()).entryList(QDir::Files))
        QFile::remove(QDir(carpeta.path()).filePath(nombre));
}

void TestDiarioEscritorio::responder(const std::function<bool(QMessageBox *)> &accion, int lineas)
{
    bool respondida = false;
    QStringList fuera;
    VigiaCajas pregunta(VigiaCajas::Respuesta::dejar(), {VigiaCajas::Respuesta::hacer([&](QMessageBox *caja) {
                                                            fuera = VigiaCajas::fueraDeLaCaja(caja);
                                                            return respondida = accion(caja);
                                                        })},
                        VigiaCajas::Momento::AlActivarse);
    ventana = ventanaConDiario(carpeta.path());
    ventana->show();
    QTRY_VERIFY_WITH_TIMEOUT(respondida, 15000);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // Closed by the answer, not by the watcher's time limit.
    QCOMPARE(pregunta.fallos(), QStringList());
    QCOMPARE(pregunta.cajas().size(), 1);
    // Drawn whole once the window manager has shown it: its text and buttons.
    QCOMPARE(fuera, QStringList());
    const QString cuantas = lineas == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(lineas);
    QVERIFY(pregunta.cajas().front().texto.startsWith(QStringLiteral("Hay un pedido que no se terminó: ") + cuantas));
    // Back to the window, ready to type a reference.
    QTRY_COMPARE(QApplication::focusWidget(), ventana->findChild<QComboBox *>(QStringLiteral("EReferencia")));
}

void TestDiarioEscritorio::restaurarConEnter()
{
    responder([this](QMessageBox *) { return usuario->teclas(QStringLiteral("Return")); });
    QCOMPARE(memo(*ventana), memoDejado);
    QCOMPARE(QDir(carpeta.path()).entryList({QStringLiteral("apartado-*")}, QDir::Files), QStringList());
}

void TestDiarioEscritorio::empezarNuevoConSuBoton()
{
    responder([this](QMessageBox *caja) {
        for (QAbstractButton *boton : caja->buttons()) {
            if (boton->text() == u"Empezar uno nuevo")
                return usuario->clic(boton);
        }
        return false;
    });
    QCOMPARE(memo(*ventana), QString());
    QCOMPARE(QDir(carpeta.path()).entryList({QStringLiteral("pedido-*.diario")}, QDir::Files), QStringList());
    QCOMPARE(QDir(carpeta.path()).entryList({QStringLiteral("apartado-*")}, QDir::Files).size(), 1);
}

// A restored line taken back with Ctrl+Z, then the program ended as by a
// crash: the next start offers the order without that line, once.
void TestDiarioEscritorio::restaurarTrasQuitar()
{
    responder([this](QMessageBox *) { return usuario->teclas(QStringLiteral("Return")); });
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+z")));
    const QString memoQuedado = memoDejado.section(u'\n', 0, 0);
    QCOMPARE(memo(*ventana), memoQuedado);
    QCOMPARE(total(*ventana),
             memoQuedado.section(QStringLiteral(" = "), -1));
    ventana.reset();

    responder([this](QMessageBox *) { return usuario->teclas(QStringLiteral("Return")); }, 1);
    QCOMPARE(memo(*ventana), memoQuedado);
    QCOMPARE(QDir(carpeta.path()).entryList({QStringLiteral("pedido-*.diario")}, QDir::Files).size(), 1);
}

VENTANA_TEST_MAIN(TestDiarioEscritorio)
#include "tst_diario_escritorio.moc"
