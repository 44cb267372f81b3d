// The program's own window, started as the program starts it
// (ejecutarPrograma), with its product pages asked of the driver's local
// server, and used as a clerk does: left alone for 5 s, then a reference
// typed at a clerk's pace and Enter, which shows its pump's page; then more
// pumps of the list clicked, a page each. The input goes through the X
// server. The engine module comes from the build tree. --datos: the data
// folder, where a stored catalogue is read at start, instead of the user's.
//   bench_ventana_programa <base address> <pages> <ms between keys> [ms after the first key] [--datos <folder>]
#include "MostrarYMedir.h"
#include "window/browser/NavegadorWeb.h"
#include "window/Programa.h"
#include "window/UConsultarBombasAgua.h"
#include "UsuarioX11.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The engine's page object, which says whether it is loading.
QObject *paginaWeb(const NavegadorWeb *pane)
{
    if (pane->vista() == nullptr)
        return nullptr;
    for (QObject *hijo : pane->vista()->findChildren<QObject *>()) {
        if (hijo->inherits("QWebEnginePage"))
            return hijo;
    }
    return nullptr;
}

// Runs the event loop until the pane's page has loaded, title included; the
// time it did, or -1.
long long esperarPagina(const NavegadorWeb *pane, long long *titulo = nullptr)
{
    const QUrl direccion = pane->direccion();
    const QString esperado = QStringLiteral("Bomba ") + direccion.fileName().chopped(5);
    bool conTitulo = false;
    const bool cargada = medir::esperarHasta([&] {
        QObject *pagina = paginaWeb(pane);
        if (pagina == nullptr || pagina->property("title").toString() != esperado)
            return false;
        if (!conTitulo && titulo != nullptr)
            *titulo = medir::ahoraNs();
        conTitulo = true;
        return pagina->property("url").toUrl() == direccion && !pagina->property("loading").toBool();
    });
    return cargada ? medir::ahoraNs() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    OpcionesVentana opciones;
    opciones.urlBaseBombas = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_OBRA);
    std::vector<const char *> posicion;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--datos") == 0 && i + 1 < argc)
            opciones.carpetaDiario = QString::fromLocal8Bit(argv[++i]);
        else
            posicion.push_back(argv[i]);
    }
    const auto numero = [&posicion](size_t n, int otro) { return n < posicion.size() ? std::atoi(posicion[n]) : otro; };
    const int paginas = std::max(2, numero(0, 50));
    const int pausa = std::max(0, numero(1, 150));
    const int pausaPrimera = std::max(0, numero(2, pausa));
    return ejecutarPrograma(argc, argv, std::move(opciones), [paginas, pausa, pausaPrimera](TForm1 &ventana) {
        auto *pane = ventana.findChild<NavegadorWeb *>(QStringLiteral("WebBrowser1"));
        auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
        auto *marca = ventana.findChild<QComboBox *>(QStringLiteral("EMarca"));
        auto *lista = ventana.findChild<QListWidget *>(QStringLiteral("ListBoxBombas"));
        auto *verPiezas = ventana.findChild<QPushButton *>(QStringLiteral("Button2"));
        medir::mostrar(ventana);
        medir::reposar();

        // The reference box has the focus as the window opens.
        UsuarioX11 usuario;
        if (!medir::esperarHasta([&] { return referencia->isAncestorOf(QApplication::focusWidget())
                                              || QApplication::focusWidget() == referencia; }))
            qFatal("the reference box has no focus");
        medir::Vigia vigia;
        bool primera = true;
        for (const QChar caracter : QStringLiteral("PA92538")) {
            if (!usuario.escribir(caracter))
                qFatal("the reference could not be typed");
            medir::esperar(primera ? pausaPrimera : pausa);
            primera = false;
        }
        const long long peorTecleo = vigia.peor();
        vigia.reiniciar();
        const long long intro = medir::ahoraNs();
        if (!usuario.teclas(QStringLiteral("Return")))
            qFatal("Enter did not arrive");
        long long titulo = -1;
        const long long cargada = esperarPagina(pane, &titulo);
        medir::informar("pagina", {intro, titulo, cargada, peorTecleo, vigia.peor()});

        // Every pump listed; each click shows one more page. The focus is in
        // the list first: leaving the reference box would search it again.
        lista->setFocus(Qt::MouseFocusReason);
        medir::esperarHasta([lista] { return QApplication::focusWidget() == lista; });
        marca->setEditText(QStringLiteral("Todas"));
        std::vector<double> tiempos;
        vigia.reiniciar();
        for (int i = 1; i < paginas; ++i) {
            const long long antes = medir::ahoraNs();
            if (i == 1) {
                verPiezas->click();
            } else {
                QListWidgetItem *entrada = lista->item((i - 1) % lista->count());
                lista->scrollToItem(entrada);
                const QRect zona = lista->visualItemRect(entrada);
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, zona.center());
            }
            const long long despues = esperarPagina(pane);
            if (despues < 0)
                qFatal("a page did not load");
            tiempos.push_back(double(despues - antes) / 1e6);
        }
        std::sort(tiempos.begin(), tiempos.end());
        medir::informar("paginas", {paginas, (long long)(tiempos[tiempos.size() / 2]), vigia.peor()});
    });
}
