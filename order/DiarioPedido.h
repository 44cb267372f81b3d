#pragma once

#include "DurableFolder.h"
#include "FormatoDiario.h"
#include "LockedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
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
// order left behind. Leftovers are taken only under the lock of the whole
// folder, which a window keeps from reviewing them until every one it took
// is gone: two windows never offer the same order.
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
    using Lectura = FormatoDiario::Lectura;

    // A journal whose lines an order left behind holds, which could not be
    // removed: it goes with the order, to be removed once the order is taken.
    struct Retenido
    {
        QString archivo;
        QByteArray id;
    };

    // An order that a window no longer running left behind.
    struct Pendiente
    {
        QString archivo;
        QByteArray id;
        QList<Linea> lineas;
        QList<Retenido> retenidos;
    };

    // A file that could not be read, and where it was moved; when it could
    // not be moved, why. When only some of its lines are damaged, the others
    // are offered (enParte) once a copy of the file as it was is kept aside.
    struct Danado
    {
        QString archivo;
        QString motivo;
        QString apartadoEn;
        QString sinApartar;
        bool enParte = false;
    };

    struct Revision
    {
        QList<Pendiente> pendientes;
        QList<Danado> danados;
    };

    // The steps that reach the disk, in the order a journal takes them.
    enum class Paso { Crear, Escribir, Sincronizar, Renombrar, SincronizarCarpeta, Borrar, CrearCarpeta };
    // Runs before each step; a system error code it gives makes the step
    // fail with that error. Tests stop the program there or fail the disk.
    using Gancho = std::function<int(Paso)>;
    // The local time that names new files; the system's clock by default.
    using Reloj = std::function<QDateTime()>;

    // Orders the user chose not to restore: the newest ones are kept.
    static constexpr int ApartadosGuardados = 5;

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
    [[nodiscard]] bool terminar();

    // The orders left by windows no longer running, oldest first. Files that
    // cannot be read are moved aside. The pending ones stay reserved to this
    // window until restored or set aside. Nothing when another window is
    // reviewing or restoring them.
    [[nodiscard]] Revision revisar();
    // The pending orders' lines follow this window's lines, in the order
    // given, in one journal. False, with error(), when it cannot be written:
    // then, as for anotar(), the next line tries again, and the pending
    // orders' files stay reserved to this window until then.
    [[nodiscard]] bool adoptar(const QList<Pendiente> &pendientes);
    // Keeps the pending orders beside the others under a dated name, in one
    // file when there are several. False, with error(), when they could not
    // be moved: they stay where they were, to be offered again.
    [[nodiscard]] bool apartar(const QList<Pendiente> &pendientes);

private:
    // A journal whose lines this window's journal holds, still to be removed.
    struct Absorbido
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
    [[nodiscard]] bool retirar();
    [[nodiscard]] int borrar(const QString &ruta);
    [[nodiscard]] QString marcaDeTiempo() const;
    // Keeps the newest orders set aside, never the one just set aside.
    void podarApartados(const QString &nuevo);
    [[nodiscard]] QString nombreApartado() const;
    [[nodiscard]] QString nombreNuevo(const QString &prefijo);
    [[nodiscard]] Danado apartarDanado(const QString &ruta, const QString &motivo);
    [[nodiscard]] Danado copiarDanado(const QString &ruta, const QString &motivo);
    void avisar(const QString &texto);
    void soltarCarpeta();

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
    std::vector<Absorbido> m_absorbidos;
    platform::LockedFile m_carpetaReservada;
    QString m_error;
    QString m_aviso;
    // Told with the next save that works.
    QString m_avisoPendiente;
};
