#include "UsuarioX11.h"
#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "platform/FloatText.h"

#include <QClipboard>
#include <QLabel>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <random>

// A long random user on a real desktop: keys (non-ASCII and control keys
// too), pastes, Tab, clicks on every control (right clicks and presses
// released elsewhere as well), the wheel, the make filter, quantities,
// orders and copies. After every step the order and the display must still
// agree. Each run takes a fresh seed and prints it; a failure names the seed
// and the step. SEMILLA=<n> replays a run, PASOS=<n> changes its length
// (2,000 steps unless told).
class TestUsuarioAleatorio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void usuarioAleatorio();

private:
    using Accion = void (TestUsuarioAleatorio::*)();

    void teclear();
    void teclaDeControl();
    void pegar();
    void tabulador();
    void pulsarControl();
    void pulsarConDerecho();
    void soltarEnOtroSitio();
    void rueda();
    void filtrarMarca();
    void ponerCantidad();
    void anadirAlPedido();
    void copiarPedido();
    void pulsarEntrada();

    // Empty when the window is sound; otherwise what is wrong.
    [[nodiscard]] QString comprobar() const;
    [[nodiscard]] bool contestar(QMessageBox *caja);
    void esperar() const;

    [[nodiscard]] int azar(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_azar); }
    [[nodiscard]] QWidget *controlAlAzar();
    [[nodiscard]] QPoint puntoEn(const QWidget *w);
    [[nodiscard]] QWidget *destinoTeclas() const;

    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<QSignalSpy> anadidas;
    std::unique_ptr<UsuarioX11> usuario;
    // Newer than the window's own, so it answers every box.
    std::unique_ptr<VigiaCajas> cajas;
    std::mt19937 m_azar;
    int m_cajasContestadas = 0;
    QString m_fallo;
};

void TestUsuarioAleatorio::initTestCase()
{
    ventana = std::make_unique<VentanaPrueba>();
    anadidas = std::make_unique<QSignalSpy>(ventana->control<QPushButton>("Button3"), &QPushButton::clicked);
    usuario = std::make_unique<UsuarioX11>();
    cajas = std::make_unique<VigiaCajas>(
        VigiaCajas::Respuesta::hacer([this](QMessageBox *caja) { return contestar(caja); }));
}

void TestUsuarioAleatorio::cleanupTestCase()
{
    cajas.reset();
    usuario.reset();
    anadidas.reset();
    ventana.reset(); // the boxes of a random user are expected: none is an unexpected one
}

// Answers every box as a user would, and notes any moment with two open:
// the box being answered and another one behind it.
bool TestUsuarioAleatorio::contestar(QMessageBox *caja)
{
    QStringList abiertas;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *abierta = qobject_cast<QMessageBox *>(w); abierta != nullptr && abierta->isVisible())
            abiertas << abierta->text();
    }
    if (abiertas.size() > 1 && m_fallo.isEmpty())
        m_fallo = QStringLiteral("boxes open at once: ") + abiertas.join(QStringLiteral(" | "));
    ++m_cajasContestadas;
    caja->buttons().front()->click();
    return true;
}

void TestUsuarioAleatorio::esperar() const
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QWidget *TestUsuarioAleatorio::controlAlAzar()
{
    const QList<QWidget *> controles = ventana->form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return controles.at(azar(int(controles.size())));
}

QPoint TestUsuarioAleatorio::puntoEn(const QWidget *w)
{
    return {azar(qMax(1, w->width())), azar(qMax(1, w->height()))};
}

// Keys go where the focus is, as on a desktop.
QWidget *TestUsuarioAleatorio::destinoTeclas() const
{
    QWidget *foco = QApplication::focusWidget();
    return foco != nullptr ? foco : ventana->form.get();
}

void TestUsuarioAleatorio::teclear()
{
    static const QString letras = QStringLiteral("abcxyzEKPA0123456789-/ ,.eñÑçé€=\t");
    const int n = 1 + azar(8);
    for (int i = 0; i < n; ++i) {
        const QChar c = letras.at(azar(int(letras.size())));
        QTest::sendKeyEvent(QTest::Click, destinoTeclas(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TestUsuarioAleatorio::teclaDeControl()
{
    static const Qt::Key teclas[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,
                                     Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,
                                     Qt::Key_Return,    Qt::Key_Enter,  Qt::Key_Space, Qt::Key_Escape,
                                     Qt::Key_PageDown,  Qt::Key_F4};
    static const Qt::KeyboardModifiers modificadores[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                          Qt::ControlModifier, Qt::AltModifier};
    QTest::keyClick(destinoTeclas(), teclas[azar(std::size(teclas))], modificadores[azar(std::size(modificadores))]);
}

void TestUsuarioAleatorio::pegar()
{
    static const QString raros[] = {
        QStringLiteral("pa92538"),
        QStringLiteral("  E104\t"),
        QStringLiteral("línea uno\nlínea dos\r\n"),
        QString(QChar(0)) + QStringLiteral("X"),
        QStringLiteral("1e4932"),
        QStringLiteral("😀🚗"),
        QStringLiteral("<b>E131</b>"),
        QStringLiteral("inf"),
        QStringLiteral("nan"),
    };
    QString texto = raros[azar(std::size(raros))];
    if (azar(4) == 0)
        texto = texto.repeated(1 + azar(2000));
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(destinoTeclas(), Qt::Key_V, Qt::ControlModifier);
}

void TestUsuarioAleatorio::tabulador()
{
    QTest::keyClick(destinoTeclas(), Qt::Key_Tab, azar(2) == 0 ? Qt::NoModifier : Qt::ShiftModifier);
}

void TestUsuarioAleatorio::pulsarControl()
{
    QWidget *w = controlAlAzar();
    QTest::mouseClick(w, Qt::LeftButton, {}, puntoEn(w));
}

void TestUsuarioAleatorio::pulsarConDerecho()
{
    QWidget *w = controlAlAzar();
    QTest::mouseClick(w, Qt::RightButton, {}, puntoEn(w));
    // A context menu, if one opened, is closed as a user would.
    if (QWidget *menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
}

void TestUsuarioAleatorio::soltarEnOtroSitio()
{
    QWidget *w = controlAlAzar();
    const QPoint desde = puntoEn(w);
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    esperar();
    QWidget *otro = controlAlAzar();
    const QPoint hasta = ventana->form->mapFromGlobal(otro->mapToGlobal(puntoEn(otro)));
    QTest::mouseMove(ventana->form.get(), hasta);
    QTest::mouseRelease(ventana->form.get(), Qt::LeftButton, {}, hasta);
    if (QWidget *menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
}

// The real wheel, through the X server.
void TestUsuarioAleatorio::rueda()
{
    QWidget *w = azar(2) == 0 ? static_cast<QWidget *>(ventana->referencia()) : ventana->marca();
    if (azar(3) == 0)
        w = controlAlAzar();
    const QPoint p = puntoEn(w);
    if (!usuario->mover(w, p) || !usuario->rueda(azar(2) == 0))
        m_fallo = QStringLiteral("the wheel did not reach the window");
    if (QWidget *menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
}

void TestUsuarioAleatorio::filtrarMarca()
{
    static const QString marcas[] = {QStringLiteral("Todas"), QStringLiteral("Audi"), QStringLiteral("seat"),
                                     QStringLiteral("Ford"),  QStringLiteral("Tata"), QStringLiteral("xx")};
    QComboBox *marca = ventana->marca();
    QTest::mouseClick(marca->lineEdit(), Qt::LeftButton);
    esperar();
    if (QApplication::focusWidget() == marca) {
        marca->lineEdit()->selectAll();
        QTest::keyClicks(marca, marcas[azar(std::size(marcas))]);
    }
    ventana->pulsar("Button2");
}

void TestUsuarioAleatorio::ponerCantidad()
{
    static const QString cantidades[] = {QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("10"),
                                         QStringLiteral("1,5"), QStringLiteral(",5"),  QStringLiteral("1e3"),
                                         QStringLiteral("-1"),  QStringLiteral("abc"), QStringLiteral("1e99999"),
                                         QStringLiteral(""),    QStringLiteral("3 ")};
    auto *cantidad = ventana->control<QLineEdit>("ECantidad");
    QTest::mouseClick(cantidad, Qt::LeftButton);
    esperar();
    if (QApplication::focusWidget() == cantidad) {
        cantidad->selectAll();
        QTest::keyClick(cantidad, Qt::Key_Backspace);
        QTest::keyClicks(cantidad, cantidades[azar(std::size(cantidades))]);
    }
}

void TestUsuarioAleatorio::anadirAlPedido()
{
    ventana->pulsar("Button3");
}

void TestUsuarioAleatorio::copiarPedido()
{
    QTest::mouseDClick(ventana->memo()->viewport(), Qt::LeftButton, {}, puntoEn(ventana->memo()->viewport()));
}

void TestUsuarioAleatorio::pulsarEntrada()
{
    QListWidget *lista = ventana->lista();
    if (lista->count() == 0 || azar(5) == 0) {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, puntoEn(lista->viewport()));
        return;
    }
    const QRect zona = lista->visualItemRect(lista->item(azar(lista->count())));
    if (lista->viewport()->rect().contains(zona.center()))
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, zona.center());
    else
        QTest::keyClick(lista, azar(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
}

QString TestUsuarioAleatorio::comprobar() const
{
    if (!m_fallo.isEmpty())
        return m_fallo;
    if (!cajas->fallos().isEmpty())
        return cajas->fallos().join(u'|');
    if (QApplication::activeModalWidget() != nullptr)
        return QStringLiteral("a box is still open");

    // One line per press of "Añadir al Pedido", and the total is the sum of
    // their amounts as shown.
    const QString memo = ventana->memo()->toPlainText();
    const QStringList lineas = memo.isEmpty() ? QStringList() : memo.split(u'\n');
    if (lineas.size() != anadidas->size())
        return QStringLiteral("%1 lines for %2 presses: %3").arg(lineas.size()).arg(anadidas->size()).arg(lineas.join(u'|'));
    long double suma = 0;
    for (const QString &linea : lineas)
        suma = platform::ReadNumber(linea.mid(linea.lastIndexOf(QStringLiteral(" = ")) + 3), u',') + suma;
    const QString total = ventana->texto("ETotalPedido");
    const QString esperado = lineas.isEmpty() ? QString() : platform::FloatToStr(suma, u',');
    if (total != esperado)
        return QStringLiteral("total %1, lines add up to %2").arg(total, esperado);

    // The highlighted entry is the pump shown (a search that found nothing
    // empties the fields and leaves the list as it was).
    const QString kvr = ventana->texto("EKVR");
    const QString seleccionada = ventana->seleccionada();
    if (!kvr.isEmpty() && !seleccionada.isEmpty() && seleccionada != kvr)
        return QStringLiteral("entry %1 highlighted, pump %2 shown").arg(seleccionada, kvr);

    for (const char *campo : {"ECoste", "EPVPDolz", "EPrecioIntercambio", "EPrecioInternet", "EImporte", "ETotalPedido"}) {
        const QString texto = ventana->texto(campo).toLower();
        if (texto.contains(QStringLiteral("inf")) || texto.contains(QStringLiteral("nan")))
            return QStringLiteral("%1 shows %2").arg(QString::fromLatin1(campo), texto);
    }
    return {};
}

void TestUsuarioAleatorio::usuarioAleatorio()
{
    // A new seed every run, so runs add up to more paths than one long run.
    const unsigned semilla = qEnvironmentVariableIsSet("SEMILLA") ? qEnvironmentVariable("SEMILLA").toUInt()
                                                                  : QRandomGenerator::system()->generate();
    const int pasos = qEnvironmentVariableIsSet("PASOS") ? qEnvironmentVariableIntValue("PASOS") : 2000;
    qInfo("seed %u, %d steps (SEMILLA=%u replays this run)", semilla, pasos, semilla);
    m_azar.seed(semilla);

    struct Peso
    {
        Accion accion;
        int peso;
        const char *nombre;
    };
    const Peso acciones[] = {
        {&TestUsuarioAleatorio::teclear, 22, "type"},
        {&TestUsuarioAleatorio::teclaDeControl, 8, "control key"},
        {&TestUsuarioAleatorio::pegar, 5, "paste"},
        {&TestUsuarioAleatorio::tabulador, 8, "tab"},
        {&TestUsuarioAleatorio::pulsarControl, 18, "click"},
        {&TestUsuarioAleatorio::pulsarConDerecho, 5, "right click"},
        {&TestUsuarioAleatorio::soltarEnOtroSitio, 5, "press and release elsewhere"},
        {&TestUsuarioAleatorio::rueda, 3, "wheel"},
        {&TestUsuarioAleatorio::filtrarMarca, 5, "make filter"},
        {&TestUsuarioAleatorio::ponerCantidad, 7, "quantity"},
        {&TestUsuarioAleatorio::anadirAlPedido, 7, "add to order"},
        {&TestUsuarioAleatorio::copiarPedido, 2, "copy order"},
        {&TestUsuarioAleatorio::pulsarEntrada, 5, "list entry"},
    };
    int pesoTotal = 0;
    for (const Peso &p : acciones)
        pesoTotal += p.peso;

    for (int paso = 1; paso <= pasos; ++paso) {
        int tirada = azar(pesoTotal);
        const Peso *elegida = &acciones[0];
        for (const Peso &p : acciones) {
            if (tirada < p.peso) {
                elegida = &p;
                break;
            }
            tirada -= p.peso;
        }
        (this->*elegida->accion)();
        esperar();
        const QString fallo = comprobar();
        if (!fallo.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                 .arg(semilla)
                                 .arg(paso)
                                 .arg(QString::fromLatin1(elegida->nombre), fallo)));
        }
    }
    qInfo("%d steps from seed %u, %d boxes answered, %lld lines ordered", pasos, semilla, m_cajasContestadas,
          qlonglong(anadidas->size()));
}

VENTANA_TEST_MAIN(TestUsuarioAleatorio)
#include "tst_usuario_aleatorio.moc"
