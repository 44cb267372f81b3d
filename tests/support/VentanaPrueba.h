#pragma once

#include "window/EstiloYTextos.h"
#include "SeparadorPrueba.h"
#include "SinSandbox.h"
#include "window/UConsultarBombasAgua.h"
#include "VigiaCajas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Entry point of the window tests, set up as the program's, with its style,
// colours and language: the web engine refuses to run as root with its sandbox.
#define VENTANA_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        sinSandboxComoRoot();                                                                      \
        QApplication app(argc, argv);                                                              \
        prepararEstiloYTextos();                                                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The built-in catalogue's record for a code.
inline const BombaConst &bombaIncorporada(const QString &codigo)
{
    for (const BombaConst &bomba : BombasIncorporadas) {
        if (codigo == QString::fromUtf8(bomba.codigo))
            return bomba;
    }
    qFatal("no pump %s in the catalogue", qPrintable(codigo));
}

// A file of the build or source tree, given by the build from the suite's own
// folder: no path of the clone is compiled into a suite, so ccache serves its
// objects to any clone.
inline QString desdeLaSuite(const QString &ruta)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(ruta));
}

// Product pages are asked of a closed local port, so no test leaves the machine.
inline const QString UrlPruebas = QStringLiteral("http://127.0.0.1:9/images/bombasagua/");

// The options of a test window: the pages of UrlPruebas, the test
// separator, the build tree's engine module not warmed up, and the order
// journaled in the given folder, never in the user's.
inline OpcionesVentana opcionesPrueba(const QString &carpetaDiario)
{
    OpcionesVentana opciones;
    opciones.urlBaseBombas = UrlPruebas;
    opciones.calentarMotor = false;
    opciones.separadorDecimal = [] { return separadorPruebas(); };
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_PRUEBAS);
    opciones.carpetaDiario = carpetaDiario;
    return opciones;
}

// A shown, active window, with its controls at hand by name. It warms no web
// engine up unless asked: only the engine's own tests start it.
class VentanaPrueba
{
public:
    explicit VentanaPrueba(const ContenidoBombas *contenido = &BombasIncorporadas,
                           const QString &urlBase = UrlPruebas, bool calentarMotor = false)
    {
        // Each window journals its order in a folder of its own.
        OpcionesVentana opciones = opcionesPrueba(carpetaDiario.path());
        opciones.urlBaseBombas = urlBase;
        opciones.contenido = contenido;
        opciones.calentarMotor = calentarMotor;
        form = std::make_unique<TForm1>(nullptr, std::move(opciones));
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window did not become active");
    }

    template<typename T = QWidget>
    [[nodiscard]] T *control(const char *nombre) const
    {
        T *encontrado = form->findChild<T *>(QString::fromLatin1(nombre));
        if (encontrado == nullptr)
            qFatal("no control %s", nombre);
        return encontrado;
    }

    [[nodiscard]] QString texto(const char *campo) const { return control<QLineEdit>(campo)->text(); }
    [[nodiscard]] QComboBox *referencia() const { return control<QComboBox>("EReferencia"); }
    [[nodiscard]] QComboBox *marca() const { return control<QComboBox>("EMarca"); }
    [[nodiscard]] QListWidget *lista() const { return control<QListWidget>("ListBoxBombas"); }
    [[nodiscard]] QPlainTextEdit *memo() const { return control<QPlainTextEdit>("Memo1"); }

    [[nodiscard]] QStringList entradas() const
    {
        QStringList textos;
        for (int i = 0; i < lista()->count(); ++i)
            textos << lista()->item(i)->text();
        return textos;
    }

    [[nodiscard]] QString seleccionada() const
    {
        const auto items = lista()->selectedItems();
        return items.isEmpty() ? QString() : items.front()->text();
    }

    void pulsar(const char *boton) const { QTest::mouseClick(control<QPushButton>(boton), Qt::LeftButton); }

    // Clicks an entry of the pump list as the user would.
    void pulsarEntrada(int fila) const
    {
        QListWidget *l = lista();
        const QRect zona = l->visualItemRect(l->item(fila));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, zona.center());
    }

    // The fields as a lookup that found no pump leaves them: references and
    // quantity empty, prices and amount "0".
    void verificarSinBomba() const
    {
        for (const char *campo : {"EKVR", "EDolz", "EAirtex", "ECantidad"})
            QVERIFY2(texto(campo).isEmpty(), campo);
        for (const char *campo : {"ECoste", "EPrecioIntercambio", "EPVPDolz", "EPrecioInternet", "EImporte"})
            QCOMPARE(texto(campo), QStringLiteral("0"));
    }

    // Replaces a box's text as if pasted: no key goes through the box.
    static void pegar(QComboBox *caja, const QString &texto) { caja->setEditText(texto); }

    // Boxes that no test expected: closed at once, so a test fails instead
    // of waiting for a person. A test's own watcher, made later, takes the
    // boxes it expects before this one.
    [[nodiscard]] const QStringList &cajasInesperadas() const { return m_vigia.inesperadas(); }

    QTemporaryDir carpetaDiario;
    std::unique_ptr<TForm1> form;

private:
    VigiaCajas m_vigia{VigiaCajas::Respuesta::inesperada()};
};

// Ends a test's window; the test fails if a box that no test expected was shown.
inline void cerrarVentana(std::unique_ptr<VentanaPrueba> &ventana)
{
    const QStringList inesperadas = ventana ? ventana->cajasInesperadas() : QStringList();
    ventana.reset();
    QVERIFY2(inesperadas.isEmpty(), qPrintable(inesperadas.join(u'|')));
}
