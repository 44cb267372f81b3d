#include "CapturaEstable.h"
#include "MedidaHija.h"
#include "MarcoX11.h"
#include "UsuarioX11.h"
#include "VentanaPrueba.h"

#include "window/EscalaVentana.h"

#include <QDir>
#include <QFocusFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

// The whole window on laptop screens at the scales their users set, through
// the toolkit's scale factor and through the desktop's font resolution, with
// a panel at the bottom of the screen: the window lies inside the work area,
// its far controls take real clicks, its boxes lie inside the work area too,
// and its picture is the design's, scaled, not cut. The toolkit reads the
// screen and the scale as it starts, so each case is a run of this test on
// a desktop of its own, which measures its window.

namespace {

QJsonArray json(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect rect(const QJsonValue &valor)
{
    const QJsonArray a = valor.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// The part of the screen that shows the design's controls, at the screen's own resolution.
QImage capturarControles(const TForm1 *form)
{
    QRect controles;
    for (const QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty())
            controles |= control->geometry();
    }
    const QPoint origen = form->mapToGlobal(controles.topLeft());
    return capturaEstable([&] {
        return form->screen()
            ->grabWindow(0, origen.x(), origen.y(), controles.width(), controles.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    });
}

// The outer rectangle of the next box, answered once the window manager has
// framed it.
QRect medirCaja(UsuarioX11 &usuario, const std::function<void()> &abrir, const QString &boton)
{
    QRect exterior;
    const auto medir = [&](QMessageBox *caja) {
        if (!QTest::qWaitFor([caja] { return !caja->windowHandle()->frameMargins().isNull(); }))
            return false;
        exterior = exteriorAsentadoX11(caja->winId());
        if (boton.isEmpty())
            return usuario.teclas(QStringLiteral("Return"));
        for (QAbstractButton *b : caja->buttons()) {
            if (b->text() == boton)
                return usuario.clic(b);
        }
        return false;
    };
    VigiaCajas vigia(VigiaCajas::Respuesta::dejar(), {VigiaCajas::Respuesta::hacer(medir)});
    abrir();
    if (!QTest::qWaitFor([&] { return !exterior.isNull() && QApplication::activeModalWidget() == nullptr; }))
        return {};
    return exterior;
}

// The labels whose text is cut or runs under another control: each label's
// text, as wide as its font draws it, lies inside the label, and the label
// covers no other control.
QJsonArray etiquetasTapadas(const TForm1 *form)
{
    QJsonArray tapadas;
    const QList<QWidget *> controles = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : controles) {
        const auto *etiqueta = qobject_cast<const QLabel *>(control);
        if (etiqueta == nullptr || etiqueta->objectName().isEmpty() || etiqueta->text().isEmpty())
            continue;
        const QRect dentro = etiqueta->contentsRect();
        const QRect texto = etiqueta->fontMetrics().boundingRect(
            dentro, int(etiqueta->alignment()) | (etiqueta->wordWrap() ? Qt::TextWordWrap : 0), etiqueta->text());
        if (texto.width() > dentro.width())
            tapadas.append(QStringLiteral("%1 cut: %2 px in %3").arg(etiqueta->objectName()).arg(texto.width())
                               .arg(dentro.width()));
        for (const QWidget *otro : controles) {
            if (otro != control && !otro->objectName().isEmpty() && otro->isVisible()
                && otro->geometry().intersects(etiqueta->geometry()))
                tapadas.append(QStringLiteral("%1 under %2").arg(etiqueta->objectName(), otro->objectName()));
        }
    }
    return tapadas;
}

// The run on one desktop: its window measured and used, written to standard output.
int medirVentana()
{
    VentanaPrueba ventana;
    UsuarioX11 usuario;
    TForm1 *form = ventana.form.get();
    const auto *escala = form->findChild<EscalaVentana *>();
    const QRect area = areaDeTrabajoX11();
    // Fitted once framed; measured once the window manager has it there,
    // or at the end of the wait, wherever it is.
    QRect exterior = exteriorAsentadoX11(form->winId(), [&area](const QRect &r) { return area.contains(r); });

    QJsonObject salida;
    salida[QStringLiteral("escalaSistema")] = form->devicePixelRatioF();
    salida[QStringLiteral("factor")] = escala != nullptr ? escala->factor() : 0.0;
    salida[QStringLiteral("exterior")] = json(exterior);
    salida[QStringLiteral("area")] = json(area);
    salida[QStringLiteral("etiquetasTapadas")] = etiquetasTapadas(form);
    if (const QByteArray archivo = qgetenv("ESCALA_CAPTURA"); !archivo.isEmpty())
        capturarControles(form).save(QString::fromLocal8Bit(archivo));

    // The far controls, seen and used: a search, a quantity typed, the line
    // added, the total clicked.
    const QRect pantalla = form->screen()->availableGeometry();
    const auto alAlcance = [&](const char *nombre) {
        const QWidget *control = ventana.control(nombre);
        return pantalla.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
    };
    salida[QStringLiteral("totalAlAlcance")] = alAlcance("ETotalPedido");
    salida[QStringLiteral("anadirAlAlcance")] = alAlcance("Button3");
    auto *cantidad = ventana.control<QLineEdit>("ECantidad");
    const bool buscado = usuario.clic(ventana.control("Button1"))
                         && QTest::qWaitFor([&] { return !ventana.texto("EKVR").isEmpty(); });
    const bool escrito = buscado && usuario.clic(cantidad) && usuario.escribir(QStringLiteral("2"))
                         && QTest::qWaitFor([&] { return cantidad->text() == u"2"; });
    const bool anadido = escrito && usuario.clic(ventana.control("Button3"))
                         && QTest::qWaitFor([&] { return !ventana.memo()->toPlainText().isEmpty(); });
    salida[QStringLiteral("anadido")] = anadido;
    salida[QStringLiteral("totalPulsado")] =
        usuario.clic(ventana.control("ETotalPedido"))
        && QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.control("ETotalPedido"); });

    // The message box and the closing question.
    salida[QStringLiteral("mensaje")] = json(medirCaja(
        usuario,
        [&] {
            VentanaPrueba::pegar(ventana.referencia(), QStringLiteral("XYZ"));
            ventana.pulsar("Button1");
        },
        QString()));
    salida[QStringLiteral("pregunta")] =
        json(medirCaja(usuario, [&] { form->close(); }, QStringLiteral("Volver al pedido")));

    // A taller panel shrinks the work area while the window is open: the
    // window is fitted again, inside the new one.
    QProcess panel;
    const QString programaPanel = qEnvironmentVariable("ESCRITORIO_PANEL").section(u' ', 0, 0);
    if (!programaPanel.isEmpty()) {
        panel.start(programaPanel, {QStringLiteral("90")});
        QRect nueva;
        salida[QStringLiteral("areaMenor")] = QTest::qWaitFor(
            [&] {
                nueva = areaDeTrabajoX11();
                exterior = exteriorSegunX11(form->winId());
                return nueva.height() < area.height() && nueva.contains(exterior);
            },
            20000);
        if (!salida[QStringLiteral("areaMenor")].toBool())
            qWarning("The taller panel's work area, with the window inside it, was not seen in 20 s");
        salida[QStringLiteral("exteriorAreaMenor")] = json(exterior);
        // The focus frame follows the control it is on as the control is
        // scaled. The closing question has just given the focus back, which
        // the window manager may still be handing over.
        salida[QStringLiteral("marcoFocoAjustado")] = QTest::qWaitFor([&] {
            const QWidget *foco = QApplication::focusWidget();
            while (foco != nullptr && foco->parentWidget() != form)
                foco = foco->parentWidget();
            const auto *marcoFoco = foco != nullptr ? foco->findChild<QFocusFrame *>() : nullptr;
            return marcoFoco != nullptr && marcoFoco->isVisible() && marcoFoco->geometry() == foco->rect();
        });
        panel.kill();
        panel.waitForFinished();
    }

    std::fputs(QJsonDocument(salida).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

// How far two pictures of the window differ, both reduced to one size: the
// mean difference of their pixels, from 0 (the same) to 1.
double diferencia(const QImage &una, const QImage &otra)
{
    const QSize tamano(256, qMax(1, 256 * una.height() / qMax(1, una.width())));
    const QImage a = una.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = otra.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double suma = 0;
    for (int y = 0; y < tamano.height(); ++y)
        for (int x = 0; x < tamano.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            suma += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return suma / (3.0 * 255 * tamano.width() * tamano.height());
}

} // namespace

class TestEscala : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ventanaEntera_data();
    void ventanaEntera();

private:
    // The measures of a run on a desktop with the given settings.
    [[nodiscard]] QJsonObject medirEn(const QStringList &entorno, const QString &captura);

    QTemporaryDir m_carpeta;
    QImage m_disenio; // the design's controls at 100 %
};

QJsonObject TestEscala::medirEn(const QStringList &entorno, const QString &captura)
{
    // In the sanitizer build, a child that ends right after its last box
    // was once reported a block allocated inside QtCore, whose stack
    // LeakSanitizer cannot follow past Qt (built without frame pointers), so
    // no suppression can name its owner. The children measure geometry; the
    // same window's leaks are checked by the suites that run it in-process.
    // Later options win over the sanitizer build's own.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0");
    const QJsonObject medidas = medirEnHijo(
        QStringLiteral("bash"), {desdeLaSuite(QStringLiteral(ESCRITORIO_SH)), QCoreApplication::applicationFilePath()},
        {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("QT_QPA_PLATFORM")},
        entorno + QStringList{QStringLiteral("ESCALA_MEDIR=1"), QStringLiteral("ASAN_OPTIONS=") + asan,
                              QStringLiteral("ESCALA_CAPTURA=") + captura},
        180000);
    qInfo("%s: outer %d×%d at %d,%d in the work area %d×%d, system scale %.2f, factor %.3f",
          qPrintable(entorno.join(u' ')), rect(medidas[u"exterior"]).width(), rect(medidas[u"exterior"]).height(),
          rect(medidas[u"exterior"]).x(), rect(medidas[u"exterior"]).y(), rect(medidas[u"area"]).width(),
          rect(medidas[u"area"]).height(), medidas[u"escalaSistema"].toDouble(), medidas[u"factor"].toDouble());
    return medidas;
}

// At 100 % on a screen where it fits, without a panel, the window is the
// design, where the design puts it.
void TestEscala::initTestCase()
{
    QVERIFY(m_carpeta.isValid());
    const QString captura = m_carpeta.filePath(QStringLiteral("disenio.png"));
    const QJsonObject medidas = medirEn({QStringLiteral("ESCRITORIO_PANTALLA=1280x800")}, captura);
    QVERIFY(!medidas.isEmpty());
    QCOMPARE(rect(medidas[u"exterior"]), QRect(0, 0, 1024, 739));
    QCOMPARE(medidas[u"factor"].toDouble(), 1.0);
    QCOMPARE(medidas[u"etiquetasTapadas"].toArray(), QJsonArray());
    QVERIFY(m_disenio.load(captura));
}

void TestEscala::ventanaEntera_data()
{
    QTest::addColumn<QStringList>("entorno");

    const QString panel = QStringLiteral("ESCRITORIO_PANEL=") + desdeLaSuite(QStringLiteral(PANEL_X11)) + QStringLiteral(" 30");
    // At 100 %, screens on which the design misses the work area by a few
    // pixels, or not at all but for the panel.
    for (const char *pantalla : {"1366x768", "1024x768", "1280x720"})
        QTest::addRow("%s, 100 %%", pantalla)
            << QStringList{QStringLiteral("ESCRITORIO_PANTALLA=") + QLatin1String(pantalla), panel};
    for (const char *pantalla : {"1366x768", "1920x1080"}) {
        for (const auto &[escala, dpi] : {std::pair{"1.25", "120"}, std::pair{"1.5", "144"}, std::pair{"2", "192"}}) {
            const QString enPantalla = QStringLiteral("ESCRITORIO_PANTALLA=") + QLatin1String(pantalla);
            QTest::addRow("%s, QT_SCALE_FACTOR=%s", pantalla, escala)
                << QStringList{enPantalla, panel, QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(escala)};
            QTest::addRow("%s, Xft.dpi %s", pantalla, dpi)
                << QStringList{enPantalla, panel, QStringLiteral("ESCRITORIO_DPI=") + QLatin1String(dpi)};
        }
    }
}

void TestEscala::ventanaEntera()
{
    QFETCH(QStringList, entorno);

    const QString captura = m_carpeta.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
    const QJsonObject medidas = medirEn(entorno, captura);
    QVERIFY(!medidas.isEmpty());
    const QRect exterior = rect(medidas[u"exterior"]), area = rect(medidas[u"area"]);
    const double escala = medidas[u"escalaSistema"].toDouble() * medidas[u"factor"].toDouble();

    // Inside the work area, and no smaller than it needs: at the system's
    // scale, or within a few logical pixels of the work area's edge.
    QVERIFY2(area.contains(exterior), qPrintable(QStringLiteral("outer %1×%2 at %3,%4")
                                                     .arg(exterior.width()).arg(exterior.height())
                                                     .arg(exterior.x()).arg(exterior.y())));
    const double holgura = 3 * medidas[u"escalaSistema"].toDouble();
    QVERIFY(medidas[u"factor"].toDouble() == 1.0 || exterior.height() >= area.height() - holgura
            || exterior.width() >= area.width() - holgura);
    QVERIFY(escala >= EscalaVentana::EscalaMinima);

    QCOMPARE(medidas[u"etiquetasTapadas"].toArray(), QJsonArray());
    QVERIFY(medidas[u"totalAlAlcance"].toBool());
    QVERIFY(medidas[u"anadirAlAlcance"].toBool());
    QVERIFY(medidas[u"anadido"].toBool());
    QVERIFY(medidas[u"totalPulsado"].toBool());
    for (const char16_t *caja : {u"mensaje", u"pregunta"}) {
        const QRect marco = rect(medidas[caja]);
        QVERIFY2(!marco.isNull() && area.contains(marco), qPrintable(QString::fromUtf16(caja)));
    }

    QVERIFY2(medidas[u"areaMenor"].toBool(), qPrintable(QStringLiteral("outer %1×%2 with a 90-pixel panel")
                                                          .arg(rect(medidas[u"exteriorAreaMenor"]).width())
                                                          .arg(rect(medidas[u"exteriorAreaMenor"]).height())));

    QVERIFY(medidas[u"marcoFocoAjustado"].toBool());

    // The design scaled as a whole, its proportions kept, nothing cut.
    const QImage imagen(captura);
    QVERIFY(!imagen.isNull());
    const double proporcion = double(imagen.width()) / imagen.height();
    QVERIFY2(qAbs(proporcion - double(m_disenio.width()) / m_disenio.height()) < 0.02,
             qPrintable(QStringLiteral("%1×%2").arg(imagen.width()).arg(imagen.height())));
    QVERIFY2(qAbs(imagen.width() - m_disenio.width() * escala) <= 4 * escala,
             qPrintable(QStringLiteral("%1 px wide at %2").arg(imagen.width()).arg(escala)));
    const double distinta = diferencia(imagen, m_disenio);
    QVERIFY2(distinta < 0.03, qPrintable(QString::number(distinta)));
}

int main(int argc, char *argv[])
{
    sinSandboxComoRoot();
    QApplication app(argc, argv);
    prepararEstiloYTextos();
    if (qEnvironmentVariableIsSet("ESCALA_MEDIR"))
        return medirVentana();
    TestEscala test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_escala.moc"
