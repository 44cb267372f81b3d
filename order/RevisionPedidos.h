#pragma once

#include "platform/DurableFolder.h"
#include "order/FormatoDiario.h"
#include "order/ReservaCarpeta.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The orders that windows no longer running left in a journal folder: found,
// told, and set aside when the user does not restore them. Files that
// cannot be read are moved aside, never deleted. Only one window at a time
// reviews them, under the folder's reservation, which it keeps until the
// orders found are restored (the journal that takes them over takes the
// reservation with them) or set aside: no order is offered by two windows.
class RevisionPedidos
{
public:
    using Linea = FormatoDiario::Linea;
    // The local time that names new files; the system's clock by default.
    using Reloj = std::function<QDateTime()>;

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

    // Orders the user chose not to restore: the newest ones are kept.
    static constexpr int ApartadosGuardados = 5;

    // The folder is the disk's; sello names the files it writes (the
    // window's start and its process).
    RevisionPedidos(platform::DurableFolder disco, QString sello, Reloj reloj = {});

    // The orders left behind, oldest first, but for this window's own
    // journals (propios). The pending ones stay reserved to this window
    // until restored or set aside. Nothing when another window holds the
    // reservation; reservada, this window holds it already.
    [[nodiscard]] Revision revisar(const QStringList &propios, bool reservada);
    // The reservation of the pending orders, for the journal that restores them.
    [[nodiscard]] ReservaCarpeta ceder() { return std::move(m_reserva); }
    // Keeps the pending orders beside the others under a numbered name, in
    // one file when there are several, and the newest five such files.
    // False, with error(), when they could not be moved: they stay where
    // they were, to be offered again. The reservation goes either way.
    [[nodiscard]] bool apartar(const QList<Pendiente> &pendientes);
    [[nodiscard]] const QString &error() const { return m_error; }

    // Removes a journal (and the mark of a first version's window beside it);
    // one already gone counts as removed.
    [[nodiscard]] static int borrar(const platform::DurableFolder &disco, const QString &ruta);

private:
    bool fallar(const QString &motivo);
    [[nodiscard]] QString marcaDeTiempo() const;
    // Keeps the newest orders set aside, never the one just set aside.
    void podarApartados(const QString &nuevo);
    [[nodiscard]] QString nombreApartado() const;
    [[nodiscard]] Danado apartarDanado(const QString &ruta, const QString &motivo);
    [[nodiscard]] Danado copiarDanado(const QString &ruta, const QString &motivo);

    platform::DurableFolder m_disco;
    QString m_sello;
    Reloj m_reloj;
    ReservaCarpeta m_reserva;
    QString m_error;
};
