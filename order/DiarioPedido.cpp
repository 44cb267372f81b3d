#include "order/DiarioPedido.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace {

QString nativa(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

} // namespace

DiarioPedido::DiarioPedido(QString carpeta, Gancho gancho, Reloj reloj)
    : m_carpeta(std::move(carpeta))
    , m_disco(m_carpeta, FormatoDiario::Nuevo, ganchoDe(std::move(gancho)))
    , m_reloj(std::move(reloj))
    , m_sello(QStringLiteral("%1-%2").arg(marcaDeTiempo()).arg(QCoreApplication::applicationPid()))
    , m_revision(m_disco, m_sello, m_reloj)
{
}

DiarioPedido::~DiarioPedido() = default;

QString DiarioPedido::marcaDeTiempo() const
{
    return (m_reloj ? m_reloj() : QDateTime::currentDateTime()).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// The journal's steps, as the tests name them, for the folder's own.
platform::DurableFolder::StepHook DiarioPedido::ganchoDe(Gancho gancho)
{
    if (!gancho)
        return {};
    return [gancho = std::move(gancho)](platform::DurableFolder::Step paso) {
        switch (paso) {
        case platform::DurableFolder::Step::Create: return gancho(Paso::Crear);
        case platform::DurableFolder::Step::Write: return gancho(Paso::Escribir);
        case platform::DurableFolder::Step::Sync: return gancho(Paso::Sincronizar);
        case platform::DurableFolder::Step::Rename: return gancho(Paso::Renombrar);
        case platform::DurableFolder::Step::SyncFolder: return gancho(Paso::SincronizarCarpeta);
        case platform::DurableFolder::Step::Remove: return gancho(Paso::Borrar);
        case platform::DurableFolder::Step::MakeFolder: return gancho(Paso::CrearCarpeta);
        }
        return 0;
    };
}

bool DiarioPedido::fallar(const QString &motivo)
{
    m_error = motivo;
    return false;
}

bool DiarioPedido::fallarSistema(int codigo)
{
    return fallar(platform::SystemErrorText(codigo));
}

QString DiarioPedido::nombreNuevo(const QString &prefijo)
{
    return FormatoDiario::nombreNuevo(m_carpeta, prefijo, m_sello);
}

bool DiarioPedido::anotar(const Linea &linea)
{
    m_lineas += FormatoDiario::registro(linea);
    return guardar();
}

bool DiarioPedido::quitar(qsizetype indice)
{
    // Every record ends in a line feed, which no field holds.
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < indice && inicio >= 0; ++i) {
        inicio = m_lineas.indexOf('\n', inicio);
        if (inicio >= 0)
            ++inicio;
    }
    const qsizetype fin = indice < 0 || inicio < 0 ? -1 : m_lineas.indexOf('\n', inicio);
    if (fin < 0)
        return fallar(QStringLiteral("el pedido no tiene la línea %1").arg(indice + 1));
    m_lineas.remove(inicio, fin + 1 - inicio);
    if (m_lineas.isEmpty())
        return borrarArchivos();
    // Appending cannot take a line out: the whole order is written anew.
    m_reescribir = true;
    return guardar();
}

bool DiarioPedido::guardar()
{
    m_aviso.clear();
    if (m_archivo.isOpen() && m_identidadFiable && !m_archivo.isAt(m_ruta)) {
        // Removed, or another file put in its place, from outside the
        // program: the lines written to it now would be in no file. A new
        // journal holds them all; the one in its place, if any, is left be.
        m_archivo.close();
        m_reescribir = true;
        m_avisoPendiente = QStringLiteral("El archivo del pedido\n%1\nya no estaba en el disco (se ha borrado o cambiado "
                                          "desde fuera del programa): se ha guardado otra vez con todas sus líneas.")
                               .arg(nativa(m_ruta));
    }
    if (!m_archivo.isOpen() || m_reescribir)
        return reescribir();
    if (const int codigo = m_disco.append(m_archivo, QByteArrayView(m_lineas).sliced(m_enArchivo)); codigo != 0) {
        // Part of it may have reached the file: a new journal holds it all.
        m_reescribir = true;
        return fallarSistema(codigo);
    }
    m_enArchivo = m_lineas.size();
    m_error.clear();
    (void)borrarReemplazados();
    return true;
}

// A new journal with every line of the order, which takes the place of this
// window's journal so far and of the journals it took over.
bool DiarioPedido::reescribir()
{
    if (const int carpeta = m_disco.make(); carpeta != 0)
        return fallar(QStringLiteral("no se puede crear la carpeta: %1").arg(platform::SystemErrorText(carpeta)));
    QList<QByteArray> reemplazados;
    for (const Reemplazado &reemplazado : m_reemplazados)
        reemplazados << reemplazado.id;
    // This window's journal so far, or the one that went from the disk: if it
    // is only under another name, it is not offered again beside this one.
    if (!m_id.isEmpty())
        reemplazados << m_id;
    const QString ruta = nombreNuevo(FormatoDiario::PrefijoPedido);
    const QByteArray id = FormatoDiario::idNuevo();
    platform::LockedFile nuevo;
    if (!escribirEntero(ruta, FormatoDiario::cabecera(id, reemplazados) + m_lineas, nuevo))
        return false;
    if (m_archivo.isOpen())
        m_reemplazados.push_back({m_ruta, m_id, std::move(m_archivo)});
    m_archivo = std::move(nuevo);
    m_ruta = ruta;
    m_id = id;
    // A file system that gives no file the same identity twice (some FUSE
    // ones) would have every line write the order again.
    m_identidadFiable = m_archivo.isAt(m_ruta);
    m_enArchivo = m_lineas.size();
    m_reescribir = false;
    m_error.clear();
    if (!m_avisoPendiente.isEmpty())
        avisar(std::exchange(m_avisoPendiente, QString()));
    (void)borrarReemplazados();
    return true;
}

void DiarioPedido::avisar(const QString &texto)
{
    m_aviso += (m_aviso.isEmpty() ? QString() : QStringLiteral("\n\n")) + texto;
}

// The file appears whole under its name, on the disk, or not at all; a
// first version left by a stop on the way is removed by the next start.
bool DiarioPedido::escribirEntero(const QString &ruta, const QByteArray &datos, platform::LockedFile &salida)
{
    if (const int codigo = m_disco.writeWhole(ruta, datos, salida); codigo != 0)
        return fallarSistema(codigo);
    return true;
}

// Removes the journals whose lines this window's journal holds. One that
// cannot be removed stays reserved, and is tried again at the next save.
bool DiarioPedido::borrarReemplazados()
{
    bool todos = true;
    bool alguno = false;
    for (auto it = m_reemplazados.begin(); it != m_reemplazados.end();) {
        if (const int codigo = RevisionPedidos::borrar(m_disco, it->ruta); codigo != 0) {
            const QString razon = platform::SystemErrorText(codigo);
            fallar(QStringLiteral("no se puede borrar %1 (%2)").arg(nativa(it->ruta), razon));
            if (!it->avisado) {
                it->avisado = true;
                avisar(QStringLiteral("No se puede borrar el pedido anterior\n%1\n(%2), cuyas líneas ya están en el "
                                      "pedido de esta ventana: se intentará otra vez con cada línea nueva.")
                           .arg(nativa(it->ruta), razon));
            }
            todos = false;
            ++it;
            continue;
        }
        alguno = true;
        it = m_reemplazados.erase(it);
    }
    // Removed but not yet on the disk, a journal would come back beside the
    // one that names it: the next start removes it again.
    if (alguno)
        (void)m_disco.sync();
    if (m_reemplazados.empty())
        m_reserva.soltar();
    return todos;
}

bool DiarioPedido::borrarArchivos()
{
    // The journals it took over go first: while one of them is there, the
    // journal that holds their lines must stay, or they would be offered again.
    if (!borrarReemplazados()) {
        m_archivo.close();
        return false;
    }
    bool borrado = true;
    if (m_archivo.isOpen()) {
        // Removed while still held: no other window can take it meanwhile.
        if (const int codigo = RevisionPedidos::borrar(m_disco, m_ruta); codigo != 0)
            borrado = fallar(QStringLiteral("no se puede borrar %1 (%2)")
                                 .arg(QDir::toNativeSeparators(m_ruta), platform::SystemErrorText(codigo)));
        else
            (void)m_disco.sync();
        m_archivo.close();
    }
    m_id.clear();
    m_lineas.clear();
    m_enArchivo = 0;
    m_reescribir = false;
    m_ruta.clear();
    // The order is over: orders left behind that it neither restored nor set
    // aside are free for the next window.
    m_reserva.soltar();
    m_revision.ceder().soltar();
    return borrado;
}

bool DiarioPedido::restaurar(const QList<Pendiente> &pendientes)
{
    if (pendientes.isEmpty())
        return true;
    for (const Pendiente &pendiente : pendientes) {
        for (const Linea &linea : pendiente.lineas)
            m_lineas += FormatoDiario::registro(linea);
        m_reemplazados.push_back({pendiente.archivo, pendiente.id, {}});
        for (const Retenido &retenido : pendiente.retenidos)
            m_reemplazados.push_back({retenido.archivo, retenido.id, {}});
    }
    // Held by the review until now, unless this journal holds it already.
    if (ReservaCarpeta reserva = m_revision.ceder(); reserva.tomada())
        m_reserva = std::move(reserva);
    m_reescribir = true;
    return guardar();
}

DiarioPedido::Revision DiarioPedido::revisar()
{
    QStringList propios;
    if (!m_ruta.isEmpty())
        propios << m_ruta;
    for (const Reemplazado &reemplazado : m_reemplazados)
        propios << reemplazado.ruta;
    return m_revision.revisar(propios, m_reserva.tomada());
}

bool DiarioPedido::apartar(const QList<Pendiente> &pendientes)
{
    if (!m_revision.apartar(pendientes))
        return fallar(m_revision.error());
    return true;
}

