#include "window/PreguntasPedido.h"

#include "platform/widgets/MessageBoxes.h"
#include "order/Pedido.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#include <utility>

namespace {

// The window's title while lines are not on the disk: the design's controls
// stay as they are.
const QString SinGuardar = QStringLiteral(" (pedido sin guardar en disco)");

} // namespace

PreguntasPedido::PreguntasPedido(QWidget *ventana, Pedido *pedido, Ventana funciones)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_pedido(pedido)
    , m_funciones(std::move(funciones))
{
    connect(m_pedido, &Pedido::guardadoCambiado, this, &PreguntasPedido::avisarGuardado);
    // Saved, yet something the user should know: told once.
    connect(m_pedido, &Pedido::avisoDiario, this, &PreguntasPedido::mostrarLuego);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &PreguntasPedido::alTerminarSesion,
            Qt::DirectConnection);
}

QString PreguntasPedido::cuentaLineas(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(n);
}

void PreguntasPedido::mostrarLuego(const QString &texto)
{
    QMetaObject::invokeMethod(
        this, [this, texto] { platform::ShowMessage(texto, m_ventana); }, Qt::QueuedConnection);
}

// A folder that cannot be written is told when it starts to fail, and the
// title says so until it works again; every new line tries again, and the
// user is told when the whole order is on the disk once more.
void PreguntasPedido::avisarGuardado(bool guardado)
{
    const QString carpeta = QDir::toNativeSeparators(m_pedido->carpetaDiario());
    if (guardado) {
        if (m_ventana->windowTitle().endsWith(SinGuardar))
            m_ventana->setWindowTitle(m_ventana->windowTitle().chopped(SinGuardar.size()));
        mostrarLuego(
            QStringLiteral("El pedido vuelve a guardarse en la carpeta\n%1\ncon todas sus líneas.").arg(carpeta));
        return;
    }
    m_ventana->setWindowTitle(m_ventana->windowTitle() + SinGuardar);
    mostrarLuego(QStringLiteral("No se puede guardar el pedido en la carpeta\n%1\n(%2).\n"
                                "El pedido sigue en la ventana, pero si el programa termina "
                                "antes de copiarlo, se perderá.")
                     .arg(carpeta, m_pedido->errorDiario()));
}

// A journal that cannot be removed keeps the order to be offered again:
// better once more than lost.
void PreguntasPedido::terminarDiario()
{
    if (m_pedido->terminar())
        return;
    platform::ShowMessage(QStringLiteral("No se puede borrar el pedido guardado en la carpeta\n%1\n(%2).\n"
                                         "Se ofrecerá otra vez la próxima vez que se abra el programa.")
                              .arg(QDir::toNativeSeparators(m_pedido->carpetaDiario()), m_pedido->errorDiario()),
                          m_ventana);
}

// Orders that an earlier run left behind, ended by a crash, a kill, a power
// cut or the end of the session: one question for all of them.
void PreguntasPedido::ofrecerPedidos()
{
    const DiarioPedido::Revision revision = m_pedido->revisar();
    if (!revision.danados.isEmpty())
        platform::ShowMessage(textoDanados(revision.danados), m_ventana);
    const QList<DiarioPedido::Pendiente> &pendientes = revision.pendientes;
    if (!pendientes.isEmpty()) {
        const long double total = Pedido::totalDe(pendientes);
        qsizetype lineas = 0;
        for (const DiarioPedido::Pendiente &pendiente : pendientes)
            lineas += pendiente.lineas.size();
        const QString texto =
            pendientes.size() == 1
                ? QStringLiteral("Hay un pedido que no se terminó: %1, con un total de %2.\n"
                                 "Si empieza uno nuevo, ese pedido se guarda aparte.")
                      .arg(cuentaLineas(lineas), m_funciones.textoNumero(total))
                : QStringLiteral("Hay %1 pedidos sin terminar: %2 en total, con un total de %3.\n"
                                 "Si los recupera, vuelven juntos en un solo pedido, del más antiguo al más nuevo.\n"
                                 "Si empieza uno nuevo, esos pedidos se guardan aparte.")
                      .arg(pendientes.size())
                      .arg(cuentaLineas(lineas), m_funciones.textoNumero(total));
        // Restoring is the default and what Escape does: it loses nothing.
        if (platform::AskToProceed(texto, QStringLiteral("Empezar uno nuevo"), QStringLiteral("Recuperar el pedido"),
                                   m_ventana)) {
            if (!m_pedido->apartar(pendientes))
                platform::ShowMessage(QStringLiteral("No se puede guardar aparte el pedido sin terminar\n(%1).\n"
                                                     "Se ofrecerá otra vez la próxima vez que se abra el programa.")
                                          .arg(m_pedido->errorDiario()),
                                      m_ventana);
            else
                m_funciones.anunciar(pendientes.size() == 1
                                         ? QStringLiteral("Pedido nuevo; el anterior queda apartado")
                                         : QStringLiteral("Pedido nuevo; los anteriores quedan apartados"));
        } else {
            m_pedido->restaurar(pendientes);
            m_funciones.anunciar(
                QStringLiteral("Pedido recuperado: %1, total %2")
                    .arg(cuentaLineas(m_pedido->lineas().size()), m_funciones.textoNumero(m_pedido->total())));
        }
    }
    if (!revision.danados.isEmpty() || !pendientes.isEmpty())
        m_funciones.volver();
}

// Closing would lose lines not yet copied: the user is asked first, and
// going back is the default.
bool PreguntasPedido::confirmarCierre()
{
    return !m_pedido->sinCopiar()
           || platform::AskToProceed(QStringLiteral("El pedido tiene líneas que no se han copiado al portapapeles.\n"
                                                    "Si cierra ahora, se perderán."),
                                     QStringLiteral("Cerrar sin copiar"), QStringLiteral("Volver al pedido"), m_ventana);
}

// The session is ending (logout, shutdown). The journal holds every line
// already; where the session manager lets the program ask, the user may
// also go back to the order and copy it.
void PreguntasPedido::alTerminarSesion(QSessionManager &gestor)
{
    if (!m_pedido->sinCopiar() || !m_ventana->isVisible() || !gestor.allowsInteraction())
        return;
    const bool cerrar = confirmarCierre();
    gestor.release();
    if (!cerrar) {
        gestor.cancel();
        m_funciones.volver();
        return;
    }
    m_pedido->cerrarSinCopiar();
    m_ventana->close();
}

// One box for all the files that cannot be read at a start: one file is told
// in full, several one line each, under their folder.
QString PreguntasPedido::textoDanados(const QList<DiarioPedido::Danado> &danados)
{
    if (danados.size() == 1) {
        const DiarioPedido::Danado &danado = danados.front();
        QString texto = danado.enParte ? QStringLiteral("No se pueden recuperar todas las líneas del pedido guardado en\n%1\n"
                                                        "porque %2: se ofrecen las demás.")
                                       : QStringLiteral("No se puede recuperar el pedido guardado en\n%1\nporque %2.");
        texto = texto.arg(QDir::toNativeSeparators(danado.archivo), danado.motivo);
        if (!danado.apartadoEn.isEmpty())
            texto += (danado.enParte ? QStringLiteral("\nEl archivo, tal como estaba, se ha copiado aparte como\n%1")
                                     : QStringLiteral("\nSe ha dejado aparte como\n%1"))
                         .arg(QDir::toNativeSeparators(danado.apartadoEn));
        else if (!danado.sinApartar.isEmpty())
            texto += QStringLiteral("\nNo se puede dejar aparte (%1): sigue donde estaba.").arg(danado.sinApartar);
        else
            texto += QStringLiteral("\nSigue donde estaba.");
        return texto;
    }
    // A box fits on the screen: the rest are counted.
    constexpr qsizetype Nombrados = 12;
    const QString carpeta = QFileInfo(danados.front().archivo).path();
    QString texto = QStringLiteral("No se pueden recuperar %1 pedidos guardados en la carpeta\n%2")
                        .arg(danados.size())
                        .arg(QDir::toNativeSeparators(carpeta));
    for (qsizetype i = 0; i < qMin(danados.size(), Nombrados); ++i) {
        const DiarioPedido::Danado &danado = danados[i];
        QString linea = QStringLiteral("\n- %1: %2").arg(QFileInfo(danado.archivo).fileName(), danado.motivo);
        if (danado.enParte)
            linea += QStringLiteral(" (se ofrecen las demás líneas)");
        if (!danado.apartadoEn.isEmpty())
            linea += (danado.enParte ? QStringLiteral("; copiado aparte como %1") : QStringLiteral("; dejado aparte como %1"))
                         .arg(QFileInfo(danado.apartadoEn).fileName());
        else if (!danado.sinApartar.isEmpty())
            linea += QStringLiteral("; no se puede dejar aparte (%1): sigue donde estaba").arg(danado.sinApartar);
        else
            linea += QStringLiteral("; sigue donde estaba");
        texto += linea;
    }
    if (danados.size() > Nombrados)
        texto += QStringLiteral("\ny %1 más.").arg(danados.size() - Nombrados);
    return texto;
}
