#include "DiarioPedido.h"

#include "FormatoDiario.h"

#include "FileOperations.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString nativa(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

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

DiarioPedido::DiarioPedido(QString carpeta, Gancho gancho, Reloj reloj)
    : m_carpeta(std::move(carpeta))
    , m_disco(m_carpeta, FormatoDiario::Nuevo, ganchoDe(std::move(gancho)))
    , m_reloj(std::move(reloj))
    , m_sello(QStringLiteral("%1-%2").arg(marcaDeTiempo()).arg(QCoreApplication::applicationPid()))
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
        return terminar();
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
    (void)retirar();
    return true;
}

// A new journal with every line of the order, which takes the place of this
// window's journal so far and of the journals it took over.
bool DiarioPedido::reescribir()
{
    if (const int carpeta = m_disco.make(); carpeta != 0)
        return fallar(QStringLiteral("no se puede crear la carpeta: %1").arg(platform::SystemErrorText(carpeta)));
    QList<QByteArray> absorbidos;
    for (const Absorbido &absorbido : m_absorbidos)
        absorbidos << absorbido.id;
    // This window's journal so far, or the one that went from the disk: if it
    // is only under another name, it is not offered again beside this one.
    if (!m_id.isEmpty())
        absorbidos << m_id;
    const QString ruta = nombreNuevo(FormatoDiario::PrefijoPedido);
    const QByteArray id = FormatoDiario::idNuevo();
    platform::LockedFile nuevo;
    if (!escribirEntero(ruta, FormatoDiario::cabecera(id, absorbidos) + m_lineas, nuevo))
        return false;
    if (m_archivo.isOpen())
        m_absorbidos.push_back({m_ruta, m_id, std::move(m_archivo)});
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
    (void)retirar();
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

int DiarioPedido::borrar(const QString &ruta)
{
    const int codigo = m_disco.remove(ruta);
    if (codigo == 0)
        (void)platform::RemoveFile(ruta + FormatoDiario::BloqueoAntiguo);
    return codigo;
}

// Removes the journals whose lines this window's journal holds. One that
// cannot be removed stays reserved, and is tried again at the next save.
bool DiarioPedido::retirar()
{
    bool todos = true;
    bool alguno = false;
    for (auto it = m_absorbidos.begin(); it != m_absorbidos.end();) {
        if (const int codigo = borrar(it->ruta); codigo != 0) {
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
        it = m_absorbidos.erase(it);
    }
    // Removed but not yet on the disk, a journal would come back beside the
    // one that names it: the next start removes it again.
    if (alguno)
        (void)m_disco.sync();
    if (m_absorbidos.empty())
        soltarCarpeta();
    return todos;
}

void DiarioPedido::soltarCarpeta()
{
    for (const Absorbido &absorbido : m_absorbidos) {
        if (!absorbido.propio.isOpen())
            return;
    }
    m_carpetaReservada.close();
}

bool DiarioPedido::terminar()
{
    // The journals it took over go first: while one of them is there, the
    // journal that holds their lines must stay, or they would be offered again.
    if (!retirar()) {
        m_archivo.close();
        return false;
    }
    bool borrado = true;
    if (m_archivo.isOpen()) {
        // Removed while still held: no other window can take it meanwhile.
        if (const int codigo = borrar(m_ruta); codigo != 0)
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
    m_carpetaReservada.close();
    return borrado;
}

// The file as it was, copied aside: its lines that cannot be read are not
// lost to whoever can mend them by hand.
DiarioPedido::Danado DiarioPedido::copiarDanado(const QString &ruta, const QString &motivo)
{
    const QFileInfo info(ruta);
    const QString destino = info.dir().filePath(FormatoDiario::PrefijoDanado + u'-' + marcaDeTiempo() + u'-' + info.fileName());
    QFile copia(ruta);
    if (copia.copy(destino))
        return Danado{ruta, motivo, destino, QString(), true};
    return Danado{ruta, motivo, QString(), copia.errorString(), false};
}

DiarioPedido::Danado DiarioPedido::apartarDanado(const QString &ruta, const QString &motivo)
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

DiarioPedido::Revision DiarioPedido::revisar()
{
    Revision revision;
    const QDir carpeta(m_carpeta);
    if (!carpeta.exists())
        return revision;
    // Another window is offering or restoring the orders left behind. Where
    // the folder cannot be locked at all, they are offered all the same.
    if (!m_carpetaReservada.isOpen() && m_carpetaReservada.lockFolder(m_carpeta) == platform::LockedFile::Opened::HeldElsewhere)
        return revision;

    // Every entry, whatever it is: a link, a FIFO or a folder under a
    // journal's name is told, never skipped.
    const QStringList nombres = carpeta.entryList({FormatoDiario::PrefijoPedido + u'*', FormatoDiario::PrefijoApartado + u'*'},
                                                  QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    QSet<QByteArray> absorbidos;
    const auto tomarCabecera = [&absorbidos](const QString &ruta) {
        platform::LockedFile archivo;
        if (archivo.openExisting(ruta, FormatoDiario::TamanoMaximo, platform::LockedFile::Locking::None) != platform::LockedFile::Opened::Yes)
            return;
        const Lectura lectura = FormatoDiario::leerAbierto(archivo, true);
        if (lectura.motivo.isEmpty())
            absorbidos.unite(QSet<QByteArray>(lectura.absorbidos.begin(), lectura.absorbidos.end()));
    };
    struct Candidato
    {
        Pendiente pendiente;
        QList<QByteArray> absorbidos;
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
        if ((!esNuevo && !nombre.endsWith(FormatoDiario::Extension)) || ruta == m_ruta)
            continue;
        if (std::any_of(m_absorbidos.begin(), m_absorbidos.end(), [&ruta](const Absorbido &a) { return a.ruta == ruta; }))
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
        Lectura lectura = FormatoDiario::leerAbierto(archivo);
        archivo.close();
        if (lectura.motivo.isEmpty() && lectura.lineas.isEmpty() && !lectura.danadas.isEmpty())
            lectura.motivo = lineasDanadas(lectura.danadas);
        if (!lectura.motivo.isEmpty()) {
            revision.danados << apartarDanado(ruta, lectura.motivo);
        } else if (lectura.lineas.isEmpty()) {
            (void)borrar(ruta);
        } else {
            if (!lectura.danadas.isEmpty()) {
                // Its damaged lines would go with the file once its order is
                // taken: without a copy of it aside, it stays where it is.
                const Danado danado = copiarDanado(ruta, lineasDanadas(lectura.danadas));
                revision.danados << danado;
                if (!danado.enParte)
                    continue;
            }
            absorbidos.unite(QSet<QByteArray>(lectura.absorbidos.begin(), lectura.absorbidos.end()));
            const QByteArray id = lectura.id.isEmpty() ? nombre.toUtf8() : lectura.id;
            candidatos << Candidato{Pendiente{ruta, id, std::move(lectura.lineas), {}}, std::move(lectura.absorbidos)};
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
        for (const QByteArray &id : std::as_const(candidatos[i].absorbidos))
            titular.insert(id, i);
    }
    for (qsizetype i = 0; i < candidatos.size(); ++i) {
        const Pendiente &absorbido = candidatos[i].pendiente;
        if (!absorbidos.contains(absorbido.id))
            continue;
        const int codigo = borrar(absorbido.archivo);
        if (codigo == 0)
            continue;
        qsizetype quien = titular.value(absorbido.id, -1);
        for (qsizetype pasos = 0; quien >= 0 && absorbidos.contains(candidatos[quien].pendiente.id); ++pasos)
            quien = pasos < candidatos.size() ? titular.value(candidatos[quien].pendiente.id, -1) : -1;
        if (quien >= 0) {
            candidatos[quien].pendiente.retenidos << Retenido{absorbido.archivo, absorbido.id};
            continue;
        }
        revision.danados << Danado{absorbido.archivo,
                                   QStringLiteral("sus líneas ya están en otro pedido guardado y no se puede borrar (%1)")
                                       .arg(platform::SystemErrorText(codigo)),
                                   QString(), QString()};
    }
    for (Candidato &candidato : candidatos) {
        if (!absorbidos.contains(candidato.pendiente.id))
            revision.pendientes << std::move(candidato.pendiente);
    }
    if (revision.pendientes.isEmpty())
        soltarCarpeta();
    return revision;
}

bool DiarioPedido::adoptar(const QList<Pendiente> &pendientes)
{
    if (pendientes.isEmpty())
        return true;
    for (const Pendiente &pendiente : pendientes) {
        for (const Linea &linea : pendiente.lineas)
            m_lineas += FormatoDiario::registro(linea);
        m_absorbidos.push_back({pendiente.archivo, pendiente.id, {}});
        for (const Retenido &retenido : pendiente.retenidos)
            m_absorbidos.push_back({retenido.archivo, retenido.id, {}});
    }
    m_reescribir = true;
    return guardar();
}

QString DiarioPedido::nombreApartado() const
{
    qint64 ultimo = 0;
    for (const QString &nombre :
         QDir(m_carpeta).entryList({FormatoDiario::PrefijoApartado + u'*'}, QDir::AllEntries | QDir::System | QDir::Hidden))
        ultimo = qMax(ultimo, numeroApartado(nombre));
    return QStringLiteral("%1-n%2-%3").arg(FormatoDiario::PrefijoApartado).arg(ultimo + 1, 6, 10, QChar(u'0')).arg(marcaDeTiempo());
}

bool DiarioPedido::apartar(const QList<Pendiente> &pendientes)
{
    bool apartados = true;
    QString nuevo;
    if (pendientes.size() == 1 && pendientes.front().retenidos.isEmpty()) {
        const QFileInfo info(pendientes.front().archivo);
        const QString destino = QDir(m_carpeta).filePath(nombreApartado() + u'-' + info.fileName());
        if (const int codigo = m_disco.rename(info.filePath(), destino); codigo == 0) {
            nuevo = destino;
            (void)platform::RemoveFile(info.filePath() + FormatoDiario::BloqueoAntiguo);
            (void)m_disco.sync();
        } else {
            apartados = fallarSistema(codigo);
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
        nuevo = nombreNuevo(nombreApartado());
        apartados = escribirEntero(nuevo, FormatoDiario::cabecera(FormatoDiario::idNuevo(), ids) + lineas, apartado);
        apartado.close();
        for (const Pendiente &pendiente : pendientes) {
            if (!apartados)
                break;
            if (const int codigo = borrar(pendiente.archivo); codigo != 0)
                apartados = fallar(QStringLiteral("no se puede borrar %1 (%2)")
                                       .arg(QDir::toNativeSeparators(pendiente.archivo), platform::SystemErrorText(codigo)));
            for (const Retenido &retenido : pendiente.retenidos)
                (void)borrar(retenido.archivo);
        }
        if (apartados)
            (void)m_disco.sync();
    }
    soltarCarpeta();
    podarApartados(apartados ? nuevo : QString());
    return apartados;
}

// One that cannot be removed is tried again the next time.
void DiarioPedido::podarApartados(const QString &nuevo)
{
    const QDir carpeta(m_carpeta);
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
