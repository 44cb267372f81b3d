#pragma once

#include "platform/DurableFolder.h"
#include "order/FormatoDiario.h"
#include "platform/LockedFile.h"
#include "order/ReservaCarpeta.h"
#include "order/RevisionPedidos.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The order's journal: every order line, written to the disk before the
// window shows it, so that an order outlives whatever ends the program
// (a crash, a kill, a power cut, the end of the session). Each running
// window has a file of its own in the journal folder, made at its first
// line and removed when its order ends normally; a file left behind is an
// order that can be restored at the next start.
//
// A journal belongs to a running window while its process holds the
// system's lock on the file (platform::LockedFile): the system drops the
// lock with the process, however it ends, so a file nobody holds is an
// order left behind. Leftovers are taken only under the folder's
// reservation (RevisionPedidos), which the journal that restores them takes
// over until every one it took is gone: two windows never offer the same order.
//
// The files' names and what they hold are FormatoDiario's.
//
// Taking lines over from other journals (restoring, setting several orders
// aside) writes the new journal whole and sends it to the disk before the
// old ones are removed; a start that finds an old one still there beside a
// journal that names it removes it, so no line is offered twice or lost,
// wherever the program stops.
class DiarioPedido
{
public:
    using Linea = FormatoDiario::Linea;

    using Retenido = RevisionPedidos::Retenido;
    using Pendiente = RevisionPedidos::Pendiente;
    using Danado = RevisionPedidos::Danado;
    using Revision = RevisionPedidos::Revision;

    // The steps that reach the disk, in the order a journal takes them.
    enum class Paso { Crear, Escribir, Sincronizar, Renombrar, SincronizarCarpeta, Borrar, CrearCarpeta };
    // Runs before each step; a system error code it gives makes the step
    // fail with that error. Tests stop the program there or fail the disk.
    using Gancho = std::function<int(Paso)>;
    // The local time that names new files; the system's clock by default.
    using Reloj = std::function<QDateTime()>;

    static constexpr int ApartadosGuardados = RevisionPedidos::ApartadosGuardados;

    explicit DiarioPedido(QString carpeta, Gancho gancho = {}, Reloj reloj = {});
    ~DiarioPedido();
    DiarioPedido(const DiarioPedido &) = delete;
    DiarioPedido &operator=(const DiarioPedido &) = delete;

    // Writes one line, with any the disk refused before, and waits for the
    // disk. False while the disk refuses them; error() tells why. Every
    // call tries again.
    [[nodiscard]] bool anotar(const Linea &linea);
    // Takes the order's line at that place back: a new journal without it
    // takes the place of this one, as when orders are taken over, so the
    // program stopped at any point leaves the order with the line or
    // without it, never twice; the last line taken back removes the journal.
    // False, with error(), as for anotar(); the next line tries again.
    [[nodiscard]] bool quitar(qsizetype indice);
    [[nodiscard]] const QString &error() const { return m_error; }
    // What the user should know of the last save although it worked (a
    // journal that cannot be removed, this window's journal gone from the
    // disk), told once; empty otherwise.
    [[nodiscard]] const QString &aviso() const { return m_aviso; }
    [[nodiscard]] const QString &carpeta() const { return m_carpeta; }
    // This window's file; empty until its first line.
    [[nodiscard]] QString archivo() const { return m_ruta; }

    // The order ended normally: its journal goes, and the journals it took
    // over. False, with error(), when one of them cannot be removed; the
    // order is then kept to be offered again.
    [[nodiscard]] bool borrarArchivos();

    // The orders left by windows no longer running, oldest first, as
    // RevisionPedidos finds them. The pending ones stay reserved to this
    // window until restored or set aside.
    [[nodiscard]] Revision revisar();
    // The pending orders' lines follow this window's lines, in the order
    // given, in one journal, which takes their reservation over until their
    // files are gone. False, with error(), when it cannot be written: then,
    // as for anotar(), the next line tries again, and the pending orders'
    // files stay reserved to this window until then.
    [[nodiscard]] bool restaurar(const QList<Pendiente> &pendientes);
    // Keeps the pending orders aside (RevisionPedidos::apartar). False, with
    // error(), when they could not be moved: they stay where they were, to
    // be offered again.
    [[nodiscard]] bool apartar(const QList<Pendiente> &pendientes);

private:
    // A journal whose lines this window's journal holds, still to be removed.
    struct Reemplazado
    {
        QString ruta;
        QByteArray id;
        // This window's own earlier journal, held until it is gone.
        platform::LockedFile propio;
        // The user was told it cannot be removed.
        bool avisado = false;
    };

    [[nodiscard]] static platform::DurableFolder::StepHook ganchoDe(Gancho gancho);
    bool fallar(const QString &motivo);
    bool fallarSistema(int codigo);
    [[nodiscard]] bool guardar();
    [[nodiscard]] bool reescribir();
    [[nodiscard]] bool escribirEntero(const QString &ruta, const QByteArray &datos, platform::LockedFile &salida);
    [[nodiscard]] bool borrarReemplazados();
    [[nodiscard]] QString marcaDeTiempo() const;
    [[nodiscard]] QString nombreNuevo(const QString &prefijo);
    void avisar(const QString &texto);

    QString m_carpeta;
    platform::DurableFolder m_disco;
    Reloj m_reloj;
    // Names this window's files: its start and its process.
    QString m_sello;
    // Every line of the window's order, as journal lines, in order.
    QByteArray m_lineas;
    platform::LockedFile m_archivo;
    QString m_ruta;
    QByteArray m_id;
    // How much of m_lineas the journal holds on the disk.
    qsizetype m_enArchivo = 0;
    // The file under the journal's name can be told from another: whether
    // it is still this window's journal is checked at every line.
    bool m_identidadFiable = false;
    // The journal's end is not known to be whole, or its first line must
    // name new journals: the next save writes a new journal.
    bool m_reescribir = false;
    std::vector<Reemplazado> m_reemplazados;
    RevisionPedidos m_revision;
    // The reservation of the orders this journal took over, until their
    // files are gone.
    ReservaCarpeta m_reserva;
    QString m_error;
    QString m_aviso;
    // Told with the next save that works.
    QString m_avisoPendiente;
};
