// A supplier's catalogue file in the window: dropped on it, told by what it
// changes, loaded or not as the user answers, stored in the data folder and
// used from the next start, a damaged stored one set aside, and the way back
// to the built-in catalogue. The order keeps the lines it had.
#include "window/CargaCatalogo.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/SystemError.h"
#include "ArchivoInmutable.h"
#include "PreciosCatalogo.h"
#include "VentanaPrueba.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <QMimeData>

namespace {

// The build's own catalogue file, given from the suite's folder.
QByteArray archivoIncorporado()
{
    QFile archivo(desdeLaSuite(QStringLiteral(ARCHIVO_CATALOGO)));
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("no catalogue file %s", qPrintable(archivo.fileName()));
    return archivo.readAll();
}

// The built-in catalogue with its date and the first pump's cost changed, and
// its other prices with it; a cost that is no price is written alone.
QByteArray archivoNuevo(const QByteArray &coste = "99.50")
{
    QList<QByteArray> lineas = archivoIncorporado().split('\n');
    lineas[1] = "Fecha;2027-02-01";
    QList<QByteArray> celdas = lineas[4].split(';');
    bool numero = false;
    const double euros = coste.toDouble(&numero);
    const QList<QByteArray> precios = numero ? preciosDe(qRound64(euros * 100)) : QList<QByteArray>{coste};
    for (qsizetype i = 0; i < precios.size(); ++i)
        celdas[5 + i] = precios[i];
    lineas[4] = celdas.join(';');
    return lineas.join('\n');
}

QString escribir(const QTemporaryDir &carpeta, const QString &nombre, const QByteArray &bytes)
{
    const QString ruta = carpeta.filePath(nombre);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(ruta));
    return ruta;
}

QStringList guardados(const QString &carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral("catalogo-*")}, QDir::Files, QDir::Name);
}

// A file dragged from a file manager and dropped on a control, as Qt
// delivers it: the drag enters, then drops.
bool soltar(QWidget *control, const QString &ruta)
{
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(ruta)});
    datos.setText(ruta);
    const QPoint punto = control->rect().center();
    QDragEnterEvent entra(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &entra);
    if (!entra.isAccepted())
        return false;
    QDropEvent suelta(QPointF(punto), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &suelta);
    return suelta.isAccepted();
}

} // namespace

class TestCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void init() { ventana = std::make_unique<VentanaPrueba>(); }
    void cleanup()
    {
        cerrarVentana(ventana);
        CatalogoEnUso::UsarIncorporado();
    }
    void soltarYCargar_data();
    void soltarYCargar();
    void archivoMalo_data();
    void archivoMalo();
    void guardadoAlArrancar();
    void guardadoDanado_data();
    void guardadoDanado();
    void volverAlIncorporado();
    void volverSinPoderQuitar();
    void menuDeLaMarca();

private:
    // Searches a pump and adds it to the order with that quantity.
    void anadirLinea(const QString &codigo, const QString &cantidad)
    {
        VentanaPrueba::pegar(ventana->referencia(), codigo);
        ventana->pulsar("Button1");
        ventana->control<QLineEdit>("ECantidad")->setText(cantidad);
        ventana->pulsar("Button3");
    }

    QTemporaryDir m_archivos;
    std::unique_ptr<VentanaPrueba> ventana;
};

void TestCatalogo::soltarYCargar_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("Cargar, on the reference box") << "Cargar" << QByteArray("EReferencia");
    QTest::newRow("Cargar, on the pump list") << "Cargar" << QByteArray("ListBoxBombas");
    QTest::newRow("Cancelar") << "Cancelar" << QByteArray("EReferencia");
}

void TestCatalogo::soltarYCargar()
{
    QFETCH(QString, boton);
    QFETCH(QByteArray, control);
    const QString codigo = QString::fromUtf8(BombasIncorporadas[0].codigo);
    anadirLinea(codigo, QStringLiteral("2"));
    const QString lineaAntes = ventana->memo()->toPlainText();
    QVERIFY(!lineaAntes.isEmpty());

    const QByteArray bytes = archivoNuevo();
    const QString ruta = escribir(m_archivos, QStringLiteral("nuevo.catbombas"), bytes);
    VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(boton));
    QWidget *destino = ventana->form->findChild<QWidget *>(QString::fromLatin1(control));
    if (auto *caja = qobject_cast<QComboBox *>(destino))
        destino = caja->lineEdit();
    QVERIFY(soltar(destino, ruta));
    QTRY_COMPARE(cajas.cajas().size(), 1);
    const VigiaCajas::Caja &pregunta = cajas.cajas().front();
    QVERIFY2(pregunta.texto.startsWith(QStringLiteral(
                 "Catálogo de 01/02/2027: 29 bombas, 997 referencias (antes: 14/12/2026). Cambian 4 precios, "
                 "0 referencias nuevas, 0 quitadas.")),
             qPrintable(pregunta.texto));
    QCOMPARE(pregunta.botones, (QStringList{QStringLiteral("Cargar"), QStringLiteral("Cancelar")}));
    QCOMPARE(pregunta.porDefecto, QStringLiteral("Cancelar"));

    const bool cargado = boton == u"Cargar";
    QCOMPARE(CatalogoEnUso::EsIncorporado(), !cargado);
    const QStringList enCarpeta = guardados(ventana->carpetaDiario.path());
    QCOMPARE(enCarpeta.size(), cargado ? 1 : 0);
    if (cargado) {
        QFile guardado(QDir(ventana->carpetaDiario.path()).filePath(enCarpeta.front()));
        QVERIFY(guardado.open(QIODevice::ReadOnly));
        QCOMPARE(guardado.readAll(), bytes);
    }
    // The pump is looked up again at the price in use; the order's line stays.
    VentanaPrueba::pegar(ventana->referencia(), codigo);
    ventana->pulsar("Button1");
    QCOMPARE(ventana->texto("ECoste"), cargado ? QStringLiteral("99,5") : QStringLiteral("12,28"));
    QCOMPARE(ventana->memo()->toPlainText(), lineaAntes);
    QCOMPARE(ventana->lista()->toolTip(),
             cargado ? QStringLiteral("Catálogo de 01/02/2027 (KVR)") : QString());
    QCOMPARE(ventana->control("WebBrowser1")->toolTip(), ventana->lista()->toolTip());
    QCOMPARE(ventana->control("Label24")->accessibleDescription(), ventana->lista()->toolTip());
}

void TestCatalogo::archivoMalo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("price with a comma") << archivoNuevo("12,40")
                                        << "No se carga el catálogo malo.catbombas: tiene 1 error.\n\n"
                                           "Línea 5, columna Coste: precio «12,40» no válido: cifras, un punto y dos "
                                           "decimales, como 12.40\n\nSigue en uso el catálogo de 14/12/2026.";
    QTest::newRow("50 MB, refused unread") << QByteArray(50 * 1024 * 1024, 'x')
                                          << "No se puede leer el catálogo malo.catbombas: el archivo ocupa más de "
                                             "4 MB.\nSigue en uso el catálogo de 14/12/2026.";
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "No se carga el catálogo malo.catbombas: tiene 1 error.\n\nLínea 1: no es un "
                                  "catálogo de bombas: la primera línea debe ser «CatalogoBombasAgua;1»\n\n"
                                  "Sigue en uso el catálogo de 14/12/2026.";
}

// A bad file is told by its faults and changes nothing: no question, no
// stored file, the built-in prices.
void TestCatalogo::archivoMalo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    const QString ruta = escribir(m_archivos, QStringLiteral("malo.catbombas"), bytes);
    VigiaCajas cajas;
    QVERIFY(!ventana->form->cargaCatalogo()->ofrecer(ruta));
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, texto);
    QVERIFY(CatalogoEnUso::EsIncorporado());
    QVERIFY(guardados(ventana->carpetaDiario.path()).isEmpty());
}

// A stored catalogue is the one in use at the next start, in a window built
// after it, as the program does.
void TestCatalogo::guardadoAlArrancar()
{
    {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")));
        QVERIFY(ventana->form->cargaCatalogo()->ofrecer(
            escribir(m_archivos, QStringLiteral("nuevo.catbombas"), archivoNuevo())));
    }
    const QString carpeta = ventana->carpetaDiario.path();
    CatalogoEnUso::UsarIncorporado();
    QVERIFY(CargaCatalogo::usarGuardado(carpeta).isEmpty());
    QCOMPARE(CatalogoEnUso::Fecha(), QStringLiteral("2027-02-01"));
    QCOMPARE(CatalogoEnUso::Bombas()[0].coste, 99.5L);

    // A second load replaces the first in the folder.
    {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")));
        QVERIFY(ventana->form->cargaCatalogo()->ofrecer(
            escribir(m_archivos, QStringLiteral("otro.catbombas"), archivoNuevo("20.00"))));
        QVERIFY2(cajas.cajas().value(0).texto.contains(u"(antes: 01/02/2027). Cambian 4 precios"),
                 qPrintable(cajas.cajas().value(0).texto));
    }
    QCOMPARE(guardados(carpeta), QStringList{QStringLiteral("catalogo-000002.catbombas")});
    CatalogoEnUso::UsarIncorporado();
    QVERIFY(CargaCatalogo::usarGuardado(carpeta).isEmpty());
    QCOMPARE(CatalogoEnUso::Bombas()[0].coste, 20.0L);
}

void TestCatalogo::guardadoDanado_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("cut short") << archivoNuevo().left(20000) << "Línea ";
    QTest::newRow("empty") << QByteArray() << "Línea 1: no es un catálogo";
    QTest::newRow("a price spoilt") << archivoNuevo("x") << "Línea 5, columna Coste";
}

// A stored catalogue that does not read is set aside, never deleted, and told;
// the built-in one is used.
void TestCatalogo::guardadoDanado()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, motivo);
    QTemporaryDir carpeta;
    const QString ruta = escribir(carpeta, QStringLiteral("catalogo-000007.catbombas"), bytes);
    const QString aviso = CargaCatalogo::usarGuardado(carpeta.path());
    QVERIFY2(aviso.startsWith(QStringLiteral("El catálogo guardado %1 está dañado (%2")
                                  .arg(QDir::toNativeSeparators(ruta), motivo)),
             qPrintable(aviso));
    QVERIFY(aviso.contains(u"se usa el catálogo incorporado, de 14/12/2026"));
    QVERIFY(CatalogoEnUso::EsIncorporado());
    QVERIFY(!QFile::exists(ruta));
    QFile apartado(ruta + QStringLiteral(".danado"));
    QVERIFY(apartado.open(QIODevice::ReadOnly));
    QCOMPARE(apartado.readAll(), bytes);
    QVERIFY(CargaCatalogo::usarGuardado(carpeta.path()).isEmpty());
}

// Ctrl+Shift+I asks, then removes the stored catalogue and uses the built-in one.
void TestCatalogo::volverAlIncorporado()
{
    {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")));
        QVERIFY(ventana->form->cargaCatalogo()->ofrecer(
            escribir(m_archivos, QStringLiteral("nuevo.catbombas"), archivoNuevo())));
    }
    for (const QString &respuesta : {QStringLiteral("Cancelar"), QStringLiteral("Volver")}) {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(respuesta));
        // The window's key (a headless window takes no shortcut from QTest's keys).
        const QList<QAction *> acciones = ventana->form->actions();
        const auto accion = std::find_if(acciones.cbegin(), acciones.cend(), [](QAction *a) {
            return a->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
        });
        QVERIFY(accion != acciones.cend());
        (*accion)->trigger();
        QTRY_COMPARE(cajas.cajas().size(), 1);
        QVERIFY2(cajas.cajas().front().texto.startsWith(
                     QStringLiteral("¿Volver al catálogo incorporado en el programa, de 14/12/2026?")),
                 qPrintable(cajas.cajas().front().texto));
        const bool vuelto = respuesta == u"Volver";
        QCOMPARE(CatalogoEnUso::EsIncorporado(), vuelto);
        QCOMPARE(guardados(ventana->carpetaDiario.path()).size(), vuelto ? 0 : 1);
        QCOMPARE(ventana->lista()->toolTip().isEmpty(), vuelto);
    }
    VentanaPrueba::pegar(ventana->referencia(), QString::fromUtf8(BombasIncorporadas[0].codigo));
    ventana->pulsar("Button1");
    QCOMPARE(ventana->texto("ECoste"), QStringLiteral("12,28"));
}

// A stored catalogue the system refuses to remove: the built-in one is used,
// and the clerk is told, with the system's reason, that the stored one comes
// back at the next start.
void TestCatalogo::volverSinPoderQuitar()
{
    {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")));
        QVERIFY(ventana->form->cargaCatalogo()->ofrecer(
            escribir(m_archivos, QStringLiteral("nuevo.catbombas"), archivoNuevo())));
    }
    const QStringList enCarpeta = guardados(ventana->carpetaDiario.path());
    QCOMPARE(enCarpeta.size(), 1);
    const QString guardado = QDir(ventana->carpetaDiario.path()).filePath(enCarpeta.front());
    if (!inmutable(guardado, true))
        QSKIP("no immutable files on this system");
    const auto devolver = qScopeGuard([&guardado] { inmutable(guardado, false); });

    VigiaCajas cajas(VigiaCajas::Respuesta::aceptar(), {VigiaCajas::Respuesta::pulsar(QStringLiteral("Volver"))});
    QVERIFY(ventana->form->cargaCatalogo()->volverAlIncorporado());
    QTRY_COMPARE(cajas.cajas().size(), 2);
    QCOMPARE(cajas.cajas().back().texto,
             QStringLiteral("No se puede quitar el catálogo guardado %1 (%2): al abrir el programa de nuevo se "
                            "usará otra vez.")
                 .arg(QDir::toNativeSeparators(guardado), platform::SystemErrorText(EPERM)));
    QVERIFY(CatalogoEnUso::EsIncorporado());
    QVERIFY(QFile::exists(guardado));
}

// The make box's context menu: its edit field's own actions, and the way back
// to the built-in catalogue.
void TestCatalogo::menuDeLaMarca()
{
    {
        VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Cargar")));
        QVERIFY(ventana->form->cargaCatalogo()->ofrecer(
            escribir(m_archivos, QStringLiteral("nuevo.catbombas"), archivoNuevo())));
    }
    QStringList textos;
    QTimer elegir;
    connect(&elegir, &QTimer::timeout, this, [&textos] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction *accion : menu->actions())
            if (!accion->isSeparator())
                textos << accion->text().section(u'\t', 0, 0);
        const QList<QAction *> acciones = menu->actions();
        const auto volver = std::find_if(acciones.cbegin(), acciones.cend(), [](QAction *a) {
            return a->text() == u"Volver al catálogo incorporado";
        });
        if (volver != acciones.cend())
            (*volver)->trigger();
        menu->close();
    });
    elegir.start(10);
    VigiaCajas cajas(VigiaCajas::Respuesta::pulsar(QStringLiteral("Volver")));
    QLineEdit *edicion = ventana->marca()->lineEdit();
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, edicion->rect().center(), edicion->mapToGlobal(edicion->rect().center()));
    QCoreApplication::sendEvent(edicion, &pedido);
    QTRY_VERIFY(CatalogoEnUso::EsIncorporado());
    QCOMPARE(cajas.cajas().size(), 1);
    QVERIFY(textos.contains(QStringLiteral("Volver al catálogo incorporado")));
    // The edit field's own actions are still there, in Spanish.
    QVERIFY2(textos.size() > 5 && textos.contains(QStringLiteral("&Pegar")), qPrintable(textos.join(u'|')));
    QVERIFY(guardados(ventana->carpetaDiario.path()).isEmpty());
}

VENTANA_TEST_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
