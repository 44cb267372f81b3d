// Restoring a large order left behind, on a real display: a journal just
// of 275,000 lines, just under the journal's size limit, restored through the
// start's question, against a plain QPlainTextEdit given the same lines in
// one step. For each: the time from the answer to the lines and the total
// shown, the longest the event loop went without running (what a user sees
// as a frozen window), and the process's peak memory.
//   bench_restaurar_grande [lines]
// Without a display it runs itself on a private X server with a window manager.
#include "order/DiarioPedido.h"
#include "Escritorio.h"
#include "window/UConsultarBombasAgua.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The peak of the process's resident memory so far, in MB.
double picoMegas()
{
    std::ifstream estado("/proc/self/status");
    for (std::string linea; std::getline(estado, linea);) {
        if (linea.rfind("VmHWM:", 0) == 0)
            return std::atof(linea.c_str() + 6) / 1024.0;
    }
    return 0;
}

// The longest gap between two runs of the event loop while it is watched.
class Vigia
{
public:
    Vigia()
    {
        m_temporizador.setInterval(5);
        QObject::connect(&m_temporizador, &QTimer::timeout, [this] { marcar(); });
        m_temporizador.start();
    }
    void empezar()
    {
        m_ultimo = ahoraNs();
        m_maximo = 0;
    }
    void marcar()
    {
        const long long ahora = ahoraNs();
        m_maximo = qMax(m_maximo, ahora - m_ultimo);
        m_ultimo = ahora;
    }
    [[nodiscard]] double maximoMs() const { return double(m_maximo) / 1e6; }

private:
    QTimer m_temporizador;
    long long m_ultimo = 0;
    long long m_maximo = 0;
};

DiarioPedido::Linea linea(int n)
{
    return {QStringLiteral("R%1=K1= 1 = 1,5").arg(n), QStringLiteral("1,5"), u','};
}

void informar(const char *que, int lineas, double ms, double parada, double pico)
{
    std::printf("%-34s %7d lines %8.0f ms to shown %8.0f ms longest stall %7.0f MB peak\n", que, lineas, ms, parada,
                pico);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    ejecutarEnEscritorio(argc, argv);
    int programa = 1;
    QApplication app(programa, argv);

    // As many lines as keep the journal under its size limit.
    const int pedidas = argc > 1 ? std::atoi(argv[1]) : 275000;
    QByteArray datos = FormatoDiario::cabecera();
    QStringList textos;
    for (int n = 1; pedidas > 0 ? n <= pedidas : true; ++n) {
        const QByteArray registro = FormatoDiario::registro(linea(n));
        if (datos.size() + registro.size() > FormatoDiario::TamanoMaximo)
            break;
        datos += registro;
        textos << linea(n).texto;
    }
    const int lineas = int(textos.size());
    Vigia vigia;

    {
        // The reference: a plain editor given the same lines in one step.
        QPlainTextEdit plano;
        plano.resize(400, 300);
        plano.show();
        if (!QTest::qWaitForWindowExposed(&plano))
            qFatal("the plain editor was not shown");
        vigia.empezar();
        const long long inicio = ahoraNs();
        plano.setPlainText(textos.join(u'\n'));
        QCoreApplication::processEvents();
        vigia.marcar();
        informar("plain QPlainTextEdit, one step", lineas, double(ahoraNs() - inicio) / 1e6, vigia.maximoMs(),
                 picoMegas());
    }

    QTemporaryDir carpeta;
    QFile archivo(QDir(carpeta.path()).filePath(QStringLiteral("pedido-20260101-000000-000-1-001.diario")));
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size())
        qFatal("the journal could not be written");
    archivo.close();

    OpcionesVentana opciones;
    opciones.carpetaDiario = carpeta.path();
    opciones.calentarMotor = false;
    TForm1 ventana(nullptr, opciones);
    auto *memo = ventana.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    long long respondida = 0;
    // The start's question answered the moment it is shown.
    QTimer respuesta;
    respuesta.setInterval(1);
    QObject::connect(&respuesta, &QTimer::timeout, [&] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (caja == nullptr)
            return;
        for (QAbstractButton *boton : caja->buttons()) {
            if (boton->text().remove(u'&') == u"Recuperar el pedido") {
                respuesta.stop();
                vigia.empezar();
                respondida = ahoraNs();
                boton->click();
                return;
            }
        }
    });
    respuesta.start();
    ventana.show();
    if (!QTest::qWaitFor([&] { return respondida != 0 && memo->document()->blockCount() >= lineas; }, 600000))
        qFatal("the order was not restored in ten minutes");
    QCoreApplication::processEvents();
    vigia.marcar();
    const double ms = double(ahoraNs() - respondida) / 1e6;
    if (memo->document()->blockCount() != lineas
        || ventana.findChild<QLineEdit *>(QStringLiteral("ETotalPedido"))->text().isEmpty())
        qFatal("the order was not restored whole");
    informar("the window, restoring the order", lineas, ms, vigia.maximoMs(), picoMegas());
    ventana.hide();
    return 0;
}
