#include "UsuarioX11.h"
#include "VentanaPrueba.h"

#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollBar>

// Where the keyboard is, as the user sees it: Tab goes through every control
// in the designed order, and the control that has the focus, and only that
// one, shows a frame around it on the screen.
class TestFoco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { cerrarVentana(ventana); }

    void marcoAlTabular_data();
    void marcoAlTabular();

private:
    // Whether the control's outer two lines of pixels, as far as they show on
    // the screen, are the frame's black.
    [[nodiscard]] bool enmarcado(const QWidget *control) const;

    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<UsuarioX11> usuario;
};

void TestFoco::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    usuario = std::make_unique<UsuarioX11>();
    ventana = std::make_unique<VentanaPrueba>();
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
}

bool TestFoco::enmarcado(const QWidget *control) const
{
    TForm1 *form = ventana->form.get();
    const QImage pantalla = form->screen()->grabWindow(form->winId()).toImage();
    const QRect r(control->mapTo(form, QPoint(0, 0)), control->size());
    // Controls made later lie above this one where they overlap, as designed
    // (the price fields); the memo's scroll bars cover the frame's inner line.
    QRegion tapado;
    const QObjectList hermanos = form->children();
    for (qsizetype i = hermanos.indexOf(control) + 1; i < hermanos.size(); ++i) {
        if (auto *encima = qobject_cast<QWidget *>(hermanos[i]); encima != nullptr && encima->isVisible())
            tapado += encima->geometry();
    }
    QRegion barras;
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(control)) {
        for (const QScrollBar *barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
            barras += QRect(barra->mapTo(form, QPoint(0, 0)), barra->size());
    }
    for (int grueso = 0; grueso < 2; ++grueso) {
        const QRect dentro = r.adjusted(grueso, grueso, -grueso, -grueso);
        const QRegion anillo = QRegion(dentro) - QRegion(dentro.adjusted(1, 1, -1, -1)) - tapado
                - (grueso == 1 ? barras : QRegion());
        for (const QRect &trozo : anillo) {
            for (int y = trozo.top(); y <= trozo.bottom(); ++y) {
                for (int x = trozo.left(); x <= trozo.right(); ++x) {
                    if (pantalla.pixel(x, y) != qRgb(0, 0, 0))
                        return false;
                }
            }
        }
    }
    return true;
}

void TestFoco::marcoAlTabular_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("origen");
    // From the reference box, where the window starts, round the whole order.
    const QStringList orden = {"EReferencia", "EDolz", "EAirtex", "EMarca", "Button2", "Button1",
                               "ListBoxBombas", "WebBrowser1", "EKVR", "EPVPDolz", "ECoste", "ECantidad",
                               "EImporte", "Button3", "Memo1", "ETotalPedido", "EPrecioIntercambio",
                               "EPrecioInternet", "EReferencia"};
    for (qsizetype i = 1; i < orden.size(); ++i)
        QTest::addRow("%s", qPrintable(orden[i])) << orden[i] << orden[i - 1];
}

void TestFoco::marcoAlTabular()
{
    QFETCH(QString, destino);
    QFETCH(QString, origen);
    QWidget *control = ventana->control(destino.toLatin1());
    QWidget *anterior = ventana->control(origen.toLatin1());
    QTRY_COMPARE(QApplication::focusWidget(), anterior);

    QVERIFY(usuario->teclas(QStringLiteral("Tab")));
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QTRY_VERIFY2(enmarcado(control), qPrintable(destino + QStringLiteral(" shows no frame")));
    QVERIFY2(!enmarcado(anterior), qPrintable(origen + QStringLiteral(" still shows the frame")));
}

VENTANA_TEST_MAIN(TestFoco)
#include "tst_foco.moc"
