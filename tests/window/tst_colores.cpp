#include "CapturaEstable.h"
#include "MedidaHija.h"
#include "platform/FloatText.h"
#include "VentanaPrueba.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

// The window's look under the styles, colour schemes and platform themes
// that users run, read from the pixels of the X server's screen: every
// figure the program writes shows its first character, and every text is at
// least as readable as in the design's light look. Each look needs its own
// process, since the toolkit reads the desktop's settings as it starts: the
// test runs itself once per look, and that run measures its window.

namespace {

// WCAG relative luminance and contrast ratio of two colours.
double luminancia(QRgb c)
{
    const auto canal = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

double contraste(QRgb a, QRgb b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The most frequent colour of an area, its background.
QRgb fondo(const QImage &imagen, const QRect &zona)
{
    QHash<QRgb, int> cuenta;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            ++cuenta[imagen.pixel(x, y) & 0xFFFFFF];
    QRgb mas = 0;
    int veces = -1;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it) {
        if (it.value() > veces) {
            veces = it.value();
            mas = it.key();
        }
    }
    return mas;
}

// The contrast of a text with its background: that of the pixel of the area
// that stands out most, a pixel inside a stroke of the text.
double contrasteTexto(const QImage &imagen, const QRect &zona)
{
    const QRect dentro = zona.intersected(imagen.rect());
    const QRgb base = fondo(imagen, dentro);
    double mejor = 1;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            mejor = qMax(mejor, contraste(base, imagen.pixel(x, y)));
    return mejor;
}

// The band across the middle of a field where its text lies, clear of its frame.
QRect bandaTexto(const QWidget *campo, const QWidget *ventana)
{
    const QRect r(campo->mapTo(ventana, QPoint(0, 0)), campo->size());
    const int alto = campo->fontMetrics().ascent() / 2 + 1;
    return QRect(r.left() + 3, r.center().y() - alto, r.width() - 6, 2 * alto);
}

QImage capturar(const QWidget *ventana)
{
    return capturaEstable([ventana] {
        return ventana->screen()->grabWindow(ventana->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    });
}

// Columns of the first character as a field alone with it shows it: the
// same columns of the field with its whole text must show the same pixels.
bool muestraPrimerCaracter(QLineEdit *campo, const QWidget *ventana, const QImage &completo)
{
    const QString texto = campo->text();
    {
        const QSignalBlocker sinAvisos(campo);
        campo->setText(texto.left(1));
    }
    const QImage solo = capturar(ventana);
    const QRect banda = bandaTexto(campo, ventana);
    const QRgb base = fondo(solo, banda);
    int primera = -1, ultima = -1;
    for (int x = banda.left(); x <= banda.right(); ++x) {
        for (int y = banda.top(); y <= banda.bottom(); ++y) {
            if ((solo.pixel(x, y) & 0xFFFFFF) != base) {
                if (primera < 0)
                    primera = x;
                ultima = x;
                break;
            }
        }
    }
    if (primera < 0)
        return false;
    int distintos = 0;
    for (int x = primera; x < ultima; ++x) {
        for (int y = banda.top(); y <= banda.bottom(); ++y) {
            const QRgb a = solo.pixel(x, y), b = completo.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 60)
                ++distintos;
        }
    }
    return distintos <= 1;
}

// The run inside one look: the widest figures of the catalogue, an amount and
// a total wider than their fields, and the measures of the window's pixels,
// written to standard output.
int medirVentana()
{
    // The pump whose prices are written widest.
    QString codigo;
    qsizetype ancho = -1;
    for (const BombaConst &bomba : BombasIncorporadas) {
        qsizetype n = 0;
        for (const long double precio : {bomba.coste, bomba.pvpDolz, bomba.precioIntercambio, bomba.precioInternet})
            n += platform::FloatToStr(precio, u',').size();
        if (n > ancho) {
            ancho = n;
            codigo = QString::fromUtf8(bomba.codigo);
        }
    }

    VentanaPrueba ventana;
    TForm1 *form = ventana.form.get();
    VentanaPrueba::pegar(ventana.referencia(), codigo);
    // Leaving the box searches; the memo, read-only, shows no caret. Then
    // every pump in the list, the one searched still shown and selected.
    ventana.memo()->setFocus(Qt::OtherFocusReason);
    ventana.pulsar("Button2");
    ventana.control<QLineEdit>("ECantidad")->setText(QStringLiteral("12345"));
    ventana.pulsar("Button3");
    if (!QTest::qWaitForWindowExposed(form))
        return 1;
    const QImage imagen = capturar(form);
    if (const QByteArray archivo = qgetenv("ASPECTO_CAPTURA"); !archivo.isEmpty())
        imagen.save(QString::fromLocal8Bit(archivo));

    QJsonObject contrastes;
    const auto medir = [&](const QString &nombre, const QRect &zona) {
        contrastes[nombre] = contrasteTexto(imagen, zona);
    };
    for (QLabel *etiqueta : form->findChildren<QLabel *>()) {
        if (!etiqueta->text().isEmpty() && etiqueta->isVisible())
            medir(etiqueta->objectName(), QRect(etiqueta->mapTo(form, QPoint(0, 0)), etiqueta->size()));
    }
    for (QLineEdit *campo : form->findChildren<QLineEdit *>()) {
        if (campo->text().isEmpty())
            continue;
        const QWidget *control = qobject_cast<QComboBox *>(campo->parentWidget()) ? campo->parentWidget() : campo;
        medir(control->objectName(), bandaTexto(campo, form));
    }
    for (QPushButton *boton : form->findChildren<QPushButton *>()) {
        QRect texto = boton->fontMetrics().boundingRect(boton->text());
        texto.moveCenter(boton->rect().center());
        medir(boton->objectName(),
              QRect(boton->mapTo(form, texto.topLeft()), texto.size()).intersected(
                  QRect(boton->mapTo(form, QPoint(4, 4)), boton->size() - QSize(8, 8))));
    }
    QListWidget *lista = ventana.lista();
    for (int i = 0; i < lista->count(); ++i) {
        const QRect r = lista->visualItemRect(lista->item(i));
        if (!lista->viewport()->rect().contains(r))
            continue;
        medir(QStringLiteral("ListBoxBombas %1").arg(lista->item(i)->text()),
              QRect(lista->viewport()->mapTo(form, r.topLeft()), r.size()));
    }
    const QWidget *hoja = ventana.memo()->viewport();
    medir(QStringLiteral("Memo1"),
          QRect(hoja->mapTo(form, QPoint(2, 2)), QSize(hoja->width() - 4, hoja->fontMetrics().height())));

    QJsonObject campos;
    for (const char *nombre : {"EKVR", "EDolz", "EAirtex", "ECoste", "EPrecioIntercambio", "EPrecioInternet",
                               "EPVPDolz", "EImporte", "ETotalPedido"}) {
        auto *campo = ventana.control<QLineEdit>(nombre);
        QJsonObject medida;
        medida[QStringLiteral("texto")] = campo->text();
        medida[QStringLiteral("desborda")] =
            campo->fontMetrics().horizontalAdvance(campo->text()) > campo->width() - 8;
        campos[QString::fromLatin1(nombre)] = medida;
    }
    // Last: each check leaves its field with one character.
    for (auto it = campos.begin(); it != campos.end(); ++it) {
        QJsonObject medida = it.value().toObject();
        medida[QStringLiteral("primero")] =
            muestraPrimerCaracter(ventana.control<QLineEdit>(qPrintable(it.key())), form, imagen);
        it.value() = medida;
    }

    QJsonObject salida;
    salida[QStringLiteral("estilo")] = QApplication::style()->name();
    salida[QStringLiteral("contrastes")] = contrastes;
    salida[QStringLiteral("campos")] = campos;
    std::fputs(QJsonDocument(salida).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

class TestColores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void estilosYColores_data();
    void estilosYColores();
    void menuDeCajaEnEspanol();

private:
    // The measures of the window in a run of this test with the given settings.
    [[nodiscard]] QJsonObject medirCon(const QStringList &entorno, const QString &captura);

    QTemporaryDir m_carpeta;
    QJsonObject m_claro; // the design's light look: no style or theme asked for
};

QJsonObject TestColores::medirCon(const QStringList &entorno, const QString &captura)
{
    return medirEnHijo(QCoreApplication::applicationFilePath(), {},
                       {QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("QT_QPA_PLATFORMTHEME"),
                        QStringLiteral("XDG_CURRENT_DESKTOP")},
                       entorno + QStringList{QStringLiteral("ASPECTO_MEDIR=1"), QStringLiteral("ASPECTO_CAPTURA=") + captura},
                       120000);
}

void TestColores::initTestCase()
{
    QVERIFY(m_carpeta.isValid());
    for (const char *estilo : {"Adwaita", "Adwaita-Dark"})
        QVERIFY2(QStyleFactory::keys().contains(QString::fromLatin1(estilo)), estilo);
    m_claro = medirCon({}, m_carpeta.filePath(QStringLiteral("claro.png")));
    QVERIFY(!m_claro.isEmpty());
    QVERIFY(m_claro[QStringLiteral("contrastes")].toObject().size() > 30);

    // qt6ct with one of its dark colour schemes.
    QDir(m_carpeta.path()).mkpath(QStringLiteral("config/qt6ct"));
    QFile conf(m_carpeta.filePath(QStringLiteral("config/qt6ct/qt6ct.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n"
               "style=Fusion\n");
}

void TestColores::estilosYColores_data()
{
    QTest::addColumn<QStringList>("entorno");

    QTest::newRow("default") << QStringList();
    QTest::newRow("Fusion") << QStringList{"QT_STYLE_OVERRIDE=Fusion"};
    QTest::newRow("Adwaita") << QStringList{"QT_STYLE_OVERRIDE=Adwaita"};
    QTest::newRow("Adwaita-Dark") << QStringList{"QT_STYLE_OVERRIDE=Adwaita-Dark"};
    QTest::newRow("qt6ct, darker scheme")
        << QStringList{"QT_QPA_PLATFORMTHEME=qt6ct", "XDG_CONFIG_HOME=" + m_carpeta.filePath("config")};
}

void TestColores::estilosYColores()
{
    QFETCH(QStringList, entorno);

    const QString captura = m_carpeta.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
    const QJsonObject medidas = medirCon(entorno, captura);
    QVERIFY(!medidas.isEmpty());

    const QJsonObject campos = medidas[QStringLiteral("campos")].toObject();
    bool algunoDesborda = false;
    for (auto it = campos.begin(); it != campos.end(); ++it) {
        const QJsonObject campo = it.value().toObject();
        algunoDesborda = algunoDesborda || campo[QStringLiteral("desborda")].toBool();
        QVERIFY2(campo[QStringLiteral("primero")].toBool(),
                 qPrintable(it.key() + ": " + campo[QStringLiteral("texto")].toString()));
    }
    QVERIFY2(algunoDesborda, "no figure is wider than its field");

    const QJsonObject claros = m_claro[QStringLiteral("contrastes")].toObject();
    const QJsonObject contrastes = medidas[QStringLiteral("contrastes")].toObject();
    QCOMPARE(contrastes.keys(), claros.keys());
    for (auto it = claros.begin(); it != claros.end(); ++it) {
        const double medido = contrastes[it.key()].toDouble(), claro = it.value().toDouble();
        QVERIFY2(medido >= claro * 0.95,
                 qPrintable(QStringLiteral("%1: %2:1, light look %3:1").arg(it.key()).arg(medido).arg(claro)));
    }

    // The same window, pixel for pixel, as in the light look.
    const QImage esta(captura), clara(m_carpeta.filePath(QStringLiteral("claro.png")));
    QCOMPARE(esta.size(), clara.size());
    int distintos = 0;
    for (int y = 0; y < esta.height(); ++y)
        for (int x = 0; x < esta.width(); ++x)
            distintos += esta.pixel(x, y) != clara.pixel(x, y);
    QCOMPARE(distintos, 0);
}

// The toolkit's own texts are Spanish, like the window's.
void TestColores::menuDeCajaEnEspanol()
{
    QLineEdit caja;
    caja.setText(QStringLiteral("E104"));
    caja.selectAll();
    std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QStringList textos;
    for (const QAction *accion : menu->actions()) {
        if (!accion->isSeparator())
            textos << accion->text().section(u'\t', 0, 0).remove(u'&');
    }
    QCOMPARE(textos, (QStringList{"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar",
                                  "Seleccionar todo"}));
}

int main(int argc, char *argv[])
{
    sinSandboxComoRoot();
    QApplication app(argc, argv);
    prepararEstiloYTextos();
    if (qEnvironmentVariableIsSet("ASPECTO_MEDIR"))
        return medirVentana();
    TestColores test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_colores.moc"
