#include "order/RevisionPedidos.h"

#include "platform/FileOperations.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Orders set aside are numbered, each one past the highest in the folder
// ("apartado-n000012-<date>-..."): the number, not the time in the name,
// tells which are the newest, whatever the clock did meanwhile. Names of the
// program's earlier versions carry none (0).
qint64 numeroApartado(QStringView nombre)
{
    const QStringView resto = nombre.sliced(FormatoDiario::PrefijoApartado.size());
    if (!resto.startsWith(u"-n"))
        return 0;
    const qsizetype fin = resto.indexOf(u'-', 2);
    bool numero = false;
    const qint64 n = fin < 0 ? 0 : resto.sliced(2, fin - 2).toLongLong(&numero);
    return numero && n > 0 ? n : 0;
}

// "su línea 2 está dañada", "sus líneas 2, 5 y 7 están dañadas".
QString lineasDanadas(const QList<int> &numeros)
{
    if (numeros.size() == 1)
        return QStringLiteral("su línea %1 está dañada").arg(numeros.front());
    constexpr qsizetype Nombradas = 10;
    QStringList lista;
    for (qsizetype i = 0; i < qMin(numeros.size(), Nombradas); ++i)
        lista << QString::number(numeros[i]);
    const QString ultima = numeros.size() > Nombradas ? QStringLiteral("otras %1").arg(numeros.size() - Nombradas)
                                                      : lista.takeLast();
    return QStringLiteral("sus líneas %1 y %2 están dañadas").arg(lista.join(QStringLiteral(", ")), ultima);
}

} // namespace

RevisionPedidos::RevisionPedidos(platform::DurableFolder disco, QString sello, Reloj reloj)
    : m_disco(std::move(disco))
    , m_sello(std::move(sello))
    , m_reloj(std::move(reloj))
{
}

bool RevisionPedidos::fallar(const QString &motivo)
{
    m_error = motivo;
    return false;
}

QString RevisionPedidos::marcaDeTiempo() const
{
    return (m_reloj ? m_reloj() : QDateTime::currentDateTime()).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

int RevisionPedidos::borrar(const platform::DurableFolder &disco, const QString &ruta)
{
    const int codigo = disco.remove(ruta);
    if (codigo == 0)
        (void)platform::RemoveFile(ruta + FormatoDiario::BloqueoAntiguo);
    return codigo;
}

// The file as it was, copied aside: its lines that cannot be read are not
// lost to whoever can mend them by hand.
RevisionPedidos::Danado RevisionPedidos::copiarDanado(const QString &ruta, const QString &motivo)
{
    const QFileInfo info(ruta);
    const QString destino = info.dir().filePath(FormatoDiario::PrefijoDanado + u'-' + marcaDeTiempo() + u'-' + info.fileName());
    QFile copia(ruta);
    if (copia.copy(destino))
        return Danado{ruta, motivo, destino, QString(), true};
    return Danado{ruta, motivo, QString(), copia.errorString(), false};
}

RevisionPedidos::Danado RevisionPedidos::apartarDanado(const QString &ruta, const QString &motivo)
{
    const QFileInfo info(ruta);
    const QString destino = info.dir().filePath(FormatoDiario::PrefijoDanado + u'-' + marcaDeTiempo() + u'-' + info.fileName());
    int codigo = platform::RenameFile(ruta, destino);
    if (codigo == 0) {
        (void)platform::RemoveFile(ruta + FormatoDiario::BloqueoAntiguo);
        codigo = m_disco.sync();
    }
    if (codigo != 0)
        return Danado{ruta, motivo, QString(), platform::SystemErrorText(codigo)};
    return Danado{ruta, motivo, destino, QString()};
}

RevisionPedidos::Revision RevisionPedidos::revisar(const QStringList &propios, bool reservada)
{
    Revision revision;
    const QDir carpeta(m_disco.folder());
    if (!carpeta.exists())
        return revision;
    // Another window is offering or restoring the orders left behind. Where
    // the folder cannot be locked at all, they are offered all the same.
    if (!reservada && !m_reserva.tomada() && !m_reserva.tomar(m_disco.folder()))
        return revision;

    // Every entry, whatever it is: a link, a FIFO or a folder under a
    // journal's name is told, never skipped.
    const QStringList nombres = carpeta.entryList({FormatoDiario::PrefijoPedido + u'*', FormatoDiario::PrefijoApartado + u'*'},
                                                  QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    QSet<QByteArray> reemplazados;
    const auto tomarCabecera = [&reemplazados](const QString &ruta) {
        platform::LockedFile archivo;
        if (archivo.openExisting(ruta, FormatoDiario::TamanoMaximo, platform::LockedFile::Locking::None) != platform::LockedFile::Opened::Yes)
            return;
        const FormatoDiario::Lectura lectura = FormatoDiario::leerAbierto(archivo, true);
        if (lectura.motivo.isEmpty())
            reemplazados.unite(QSet<QByteArray>(lectura.reemplazados.begin(), lectura.reemplazados.end()));
    };
    struct Candidato
    {
        Pendiente pendiente;
        QList<QByteArray> reemplazados;
    };
    QList<Candidato> candidatos;
    for (const QString &nombre : nombres) {
        const QString ruta = carpeta.filePath(nombre);
        const bool esNuevo = nombre.endsWith(FormatoDiario::Extension + FormatoDiario::Nuevo);
        if (nombre.startsWith(FormatoDiario::PrefijoApartado) && !esNuevo) {
            if (nombre.endsWith(FormatoDiario::Extension))
                tomarCabecera(ruta);
            continue;
        }
        if ((!esNuevo && !nombre.endsWith(FormatoDiario::Extension)) || propios.contains(ruta))
            continue;
        platform::LockedFile archivo;
        const platform::LockedFile::Opened abierto = archivo.openExisting(ruta, FormatoDiario::TamanoMaximo);
        if (esNuevo) {
            // A window stopped while writing a journal (or a file of orders
            // set aside) left only its first version: the files it was to
            // take the place of are still there.
            if (abierto == platform::LockedFile::Opened::Yes)
                (void)platform::RemoveFile(ruta);
            continue;
        }
        switch (abierto) {
        case platform::LockedFile::Opened::NotOwned:
            // Another user's, in a folder they share: neither offered nor told.
            continue;
        case platform::LockedFile::Opened::HeldElsewhere:
            // A running window's journal: the journals it names stay its own.
            tomarCabecera(ruta);
            continue;
        case platform::LockedFile::Opened::NotRegular:
            revision.danados << apartarDanado(ruta, FormatoDiario::motivoSinAbrir(abierto, archivo));
            continue;
        case platform::LockedFile::Opened::TooLarge:
            revision.danados << apartarDanado(ruta, FormatoDiario::motivoSinAbrir(abierto, archivo));
            continue;
        case platform::LockedFile::Opened::Failed:
            revision.danados << Danado{ruta, FormatoDiario::motivoSinAbrir(abierto, archivo), QString(), QString()};
            continue;
        case platform::LockedFile::Opened::Yes:
            break;
        }
        FormatoDiario::Lectura lectura = FormatoDiario::leerAbierto(archivo);
        archivo.close();
        if (lectura.motivo.isEmpty() && lectura.lineas.isEmpty() && !lectura.danadas.isEmpty())
            lectura.motivo = lineasDanadas(lectura.danadas);
        if (!lectura.motivo.isEmpty()) {
            revision.danados << apartarDanado(ruta, lectura.motivo);
        } else if (lectura.lineas.isEmpty()) {
            (void)borrar(m_disco, ruta);
        } else {
            if (!lectura.danadas.isEmpty()) {
                // Its damaged lines would go with the file once its order is
                // taken: without a copy of it aside, it stays where it is.
                const Danado danado = copiarDanado(ruta, lineasDanadas(lectura.danadas));
                revision.danados << danado;
                if (!danado.enParte)
                    continue;
            }
            reemplazados.unite(QSet<QByteArray>(lectura.reemplazados.begin(), lectura.reemplazados.end()));
            const QByteArray id = lectura.id.isEmpty() ? nombre.toUtf8() : lectura.id;
            candidatos << Candidato{Pendiente{ruta, id, std::move(lectura.lineas), {}}, std::move(lectura.reemplazados)};
        }
    }

    // A journal whose lines another one took over: the program stopped
    // before it was removed. Its lines are offered in the other one only.
    // One that cannot be removed goes with the order left behind that holds
    // its lines (through the journals between), to be removed once that
    // order is taken; held by none (a running window's order, or one set
    // aside, holds them), it is told.
    QHash<QByteArray, qsizetype> titular;
    for (qsizetype i = 0; i < candidatos.size(); ++i) {
        for (const QByteArray &id : std::as_const(candidatos[i].reemplazados))
            titular.insert(id, i);
    }
    for (qsizetype i = 0; i < candidatos.size(); ++i) {
        const Pendiente &reemplazado = candidatos[i].pendiente;
        if (!reemplazados.contains(reemplazado.id))
            continue;
        const int codigo = borrar(m_disco, reemplazado.archivo);
        if (codigo == 0)
            continue;
        qsizetype quien = titular.value(reemplazado.id, -1);
        for (qsizetype pasos = 0; quien >= 0 && reemplazados.contains(candidatos[quien].pendiente.id); ++pasos)
            quien = pasos < candidatos.size() ? titular.value(candidatos[quien].pendiente.id, -1) : -1;
        if (quien >= 0) {
            candidatos[quien].pendiente.retenidos << Retenido{reemplazado.archivo, reemplazado.id};
            continue;
        }
        revision.danados << Danado{reemplazado.archivo,
                                   QStringLiteral("sus líneas ya están en otro pedido guardado y no se puede borrar (%1)")
                                       .arg(platform::SystemErrorText(codigo)),
                                   QString(), QString()};
    }
    for (Candidato &candidato : candidatos) {
        if (!reemplazados.contains(candidato.pendiente.id))
            revision.pendientes << std::move(candidato.pendiente);
    }
    if (revision.pendientes.isEmpty())
        m_reserva.soltar();
    return revision;
}

QString RevisionPedidos::nombreApartado() const
{
    qint64 ultimo = 0;
    for (const QString &nombre :
         QDir(m_disco.folder()).entryList({FormatoDiario::PrefijoApartado + u'*'}, QDir::AllEntries | QDir::System | QDir::Hidden))
        ultimo = qMax(ultimo, numeroApartado(nombre));
    return QStringLiteral("%1-n%2-%3").arg(FormatoDiario::PrefijoApartado).arg(ultimo + 1, 6, 10, QChar(u'0')).arg(marcaDeTiempo());
}

bool RevisionPedidos::apartar(const QList<Pendiente> &pendientes)
{
    bool apartados = true;
    QString nuevo;
    if (pendientes.size() == 1 && pendientes.front().retenidos.isEmpty()) {
        const QFileInfo info(pendientes.front().archivo);
        const QString destino = QDir(m_disco.folder()).filePath(nombreApartado() + u'-' + info.fileName());
        if (const int codigo = m_disco.rename(info.filePath(), destino); codigo == 0) {
            nuevo = destino;
            (void)platform::RemoveFile(info.filePath() + FormatoDiario::BloqueoAntiguo);
            (void)m_disco.sync();
        } else {
            apartados = fallar(platform::SystemErrorText(codigo));
        }
    } else if (!pendientes.isEmpty()) {
        // Several orders set aside at once are kept in one file, oldest
        // first, so that the newest orders set aside keep them all. It names
        // every journal whose lines it holds, those that could not be removed
        // before too: none of them is offered again.
        QList<QByteArray> ids;
        QByteArray lineas;
        for (const Pendiente &pendiente : pendientes) {
            ids << pendiente.id;
            for (const Retenido &retenido : pendiente.retenidos)
                ids << retenido.id;
            for (const Linea &linea : pendiente.lineas)
                lineas += FormatoDiario::registro(linea);
        }
        platform::LockedFile apartado;
        nuevo = FormatoDiario::nombreNuevo(m_disco.folder(), nombreApartado(), m_sello);
        const int codigo = m_disco.writeWhole(nuevo, FormatoDiario::cabecera(FormatoDiario::idNuevo(), ids) + lineas, apartado);
        apartados = codigo == 0 || fallar(platform::SystemErrorText(codigo));
        apartado.close();
        for (const Pendiente &pendiente : pendientes) {
            if (!apartados)
                break;
            if (const int codigo = borrar(m_disco, pendiente.archivo); codigo != 0)
                apartados = fallar(QStringLiteral("no se puede borrar %1 (%2)")
                                       .arg(QDir::toNativeSeparators(pendiente.archivo), platform::SystemErrorText(codigo)));
            for (const Retenido &retenido : pendiente.retenidos)
                (void)borrar(m_disco, retenido.archivo);
        }
        if (apartados)
            (void)m_disco.sync();
    }
    m_reserva.soltar();
    podarApartados(apartados ? nuevo : QString());
    return apartados;
}

// One that cannot be removed is tried again the next time.
void RevisionPedidos::podarApartados(const QString &nuevo)
{
    const QDir carpeta(m_disco.folder());
    QStringList guardados = carpeta.entryList({FormatoDiario::PrefijoApartado + u'*' + FormatoDiario::Extension}, QDir::Files);
    // The order just set aside is kept whatever its number.
    guardados.removeOne(QFileInfo(nuevo).fileName());
    std::sort(guardados.begin(), guardados.end(), [](const QString &a, const QString &b) {
        const qint64 na = numeroApartado(a);
        const qint64 nb = numeroApartado(b);
        return na != nb ? na < nb : a < b;
    });
    const qsizetype guardar = ApartadosGuardados - (nuevo.isEmpty() ? 0 : 1);
    while (guardados.size() > guardar)
        (void)platform::RemoveFile(carpeta.filePath(guardados.takeFirst()));
}
