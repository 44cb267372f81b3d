#include "DiarioPedido.h"

#include "DiskSync.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace {

const QByteArray Formato = QByteArrayLiteral("ConsultarBombasAgua diario de pedido ");
const QString Patron = QStringLiteral("pedido-*.diario");
const QString PrefijoApartado = QStringLiteral("apartado");
const QString PrefijoDanado = QStringLiteral("danado");
// Beside each journal: the mark that its window is running, and the first
// version of the file, written whole before it takes the journal's name.
const QString Bloqueo = QStringLiteral(".bloqueo");
const QString Nuevo = QStringLiteral(".nuevo");

QString marcaDeTiempo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

std::uint32_t crc32(const QByteArray &datos)
{
    static const std::array<std::uint32_t, 256> tabla = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : datos)
        c = tabla[(c ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray comprobacion(const QByteArray &datos)
{
    return QByteArray::number(crc32(datos), 16).rightJustified(8, '0');
}

// Fields are separated by tabs and records by line feeds: neither may occur
// inside a field.
QString escapar(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'\\': resultado += QStringLiteral("\\\\"); break;
        case u'\t': resultado += QStringLiteral("\\t"); break;
        case u'\n': resultado += QStringLiteral("\\n"); break;
        case u'\r': resultado += QStringLiteral("\\r"); break;
        default: resultado += c;
        }
    }
    return resultado;
}

std::optional<QString> desescapar(QStringView texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != u'\\') {
            resultado += texto[i];
            continue;
        }
        if (++i == texto.size())
            return std::nullopt;
        switch (texto[i].unicode()) {
        case u'\\': resultado += u'\\'; break;
        case u't': resultado += u'\t'; break;
        case u'n': resultado += u'\n'; break;
        case u'r': resultado += u'\r'; break;
        default: return std::nullopt;
        }
    }
    return resultado;
}

std::optional<DiarioPedido::Linea> leerRegistro(const QByteArray &registro)
{
    const qsizetype corte = registro.lastIndexOf('\t');
    if (corte < 0)
        return std::nullopt;
    const QByteArray datos = registro.left(corte);
    if (registro.mid(corte + 1) != comprobacion(datos))
        return std::nullopt;
    const QString texto = QString::fromUtf8(datos);
    const QList<QStringView> campos = QStringView(texto).split(u'\t');
    if (campos.size() != 3)
        return std::nullopt;
    const std::optional<QString> separador = desescapar(campos[0]);
    const std::optional<QString> importe = desescapar(campos[1]);
    const std::optional<QString> linea = desescapar(campos[2]);
    if (!separador || separador->size() != 1 || !importe || !linea)
        return std::nullopt;
    return DiarioPedido::Linea{*linea, *importe, separador->front()};
}

// The bytes up to the end of the last whole line.
qsizetype hastaUltimaLinea(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().lastIndexOf('\n') + 1;
}

std::unique_ptr<QLockFile> bloqueoDe(const QString &archivo)
{
    auto bloqueo = std::make_unique<QLockFile>(archivo + Bloqueo);
    // Held for as long as the window runs, however long: only a window that
    // is no longer running gives its journal up.
    bloqueo->setStaleLockTime(0);
    if (!bloqueo->tryLock(0))
        return nullptr;
    return bloqueo;
}

// Windows of one process started within the same millisecond still get
// journals of their own.
std::atomic_int creados = 0;

} // namespace

DiarioPedido::DiarioPedido(QString carpeta, std::function<void()> trasEscribir)
    : m_carpeta(std::move(carpeta))
    , m_trasEscribir(std::move(trasEscribir))
    , m_nombre(QStringLiteral("pedido-%1-%2-%3.diario")
                   .arg(marcaDeTiempo())
                   .arg(QCoreApplication::applicationPid())
                   .arg(++creados, 3, 10, QChar(u'0')))
{
}

DiarioPedido::~DiarioPedido() = default;

QString DiarioPedido::archivo() const
{
    return m_archivo.fileName();
}

QByteArray DiarioPedido::cabecera(int version)
{
    return Formato + QByteArray::number(version) + '\n';
}

QByteArray DiarioPedido::registro(const Linea &linea)
{
    const QByteArray datos = (escapar(QString(linea.separador)) + u'\t' + escapar(linea.importe) + u'\t'
                              + escapar(linea.texto))
                                 .toUtf8();
    return datos + '\t' + comprobacion(datos) + '\n';
}

bool DiarioPedido::anotar(const Linea &linea)
{
    if (!m_error.isEmpty())
        return false;
    return m_archivo.isOpen() ? escribir(registro(linea)) : crear(registro(linea));
}

bool DiarioPedido::fallar(const QString &motivo)
{
    m_error = motivo;
    m_archivo.close();
    return false;
}

// The journal appears whole, with its first line, or not at all.
bool DiarioPedido::crear(const QByteArray &lineas)
{
    if (!QDir().mkpath(m_carpeta))
        return fallar(QStringLiteral("no se puede crear la carpeta"));
    const QString ruta = QDir(m_carpeta).filePath(m_nombre);
    std::unique_ptr<QLockFile> bloqueo = bloqueoDe(ruta);
    if (!bloqueo)
        return fallar(QStringLiteral("no se puede escribir en la carpeta"));
    QFile nuevo(ruta + Nuevo);
    if (!nuevo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fallar(nuevo.errorString());
    const QByteArray datos = cabecera() + lineas;
    if (nuevo.write(datos) != datos.size())
        return fallar(nuevo.errorString());
    if (m_trasEscribir)
        m_trasEscribir();
    if (!platform::SyncFile(nuevo))
        return fallar(nuevo.errorString());
    nuevo.close();
    if (!QFile::rename(ruta + Nuevo, ruta) || !platform::SyncFolder(m_carpeta))
        return fallar(QStringLiteral("no se puede escribir en la carpeta"));
    m_archivo.setFileName(ruta);
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fallar(m_archivo.errorString());
    m_bloqueo = std::move(bloqueo);
    return true;
}

// The file is unbuffered: a line goes to the system in one write, and the
// sync then waits for the disk.
bool DiarioPedido::escribir(const QByteArray &lineas)
{
    if (m_archivo.write(lineas) != lineas.size())
        return fallar(m_archivo.errorString());
    if (m_trasEscribir)
        m_trasEscribir();
    if (!platform::SyncFile(m_archivo))
        return fallar(m_archivo.errorString());
    return true;
}

void DiarioPedido::terminar()
{
    if (m_archivo.fileName().isEmpty())
        return;
    m_archivo.close();
    QFile::remove(m_archivo.fileName());
    (void)platform::SyncFolder(m_carpeta);
    m_archivo.setFileName(QString());
    m_bloqueo.reset();
}

DiarioPedido::Revision DiarioPedido::revisar()
{
    Revision revision;
    const QDir carpeta(m_carpeta);
    // A window stopped while writing its first line left only the first
    // version of its journal: that line was never shown.
    for (const QString &nombre : carpeta.entryList({Patron + Nuevo}, QDir::Files)) {
        const QString ruta = carpeta.filePath(nombre.chopped(Nuevo.size()));
        if (ruta != archivo() && bloqueoDe(ruta))
            QFile::remove(carpeta.filePath(nombre));
    }
    for (const QString &nombre : carpeta.entryList({Patron}, QDir::Files, QDir::Name)) {
        const QString ruta = carpeta.filePath(nombre);
        if (nombre == m_nombre || m_reservados.contains(ruta))
            continue;
        std::shared_ptr<QLockFile> bloqueo = bloqueoDe(ruta);
        if (!bloqueo)
            continue;
        Lectura lectura = leer(ruta);
        if (!lectura.motivo.isEmpty()) {
            revision.danados << Danado{ruta, lectura.motivo, moverAparte(ruta, PrefijoDanado)};
        } else if (lectura.lineas.isEmpty()) {
            QFile::remove(ruta);
        } else {
            m_reservados.insert(ruta, bloqueo);
            revision.pendientes << Pendiente{ruta, std::move(lectura.lineas)};
        }
    }
    return revision;
}

void DiarioPedido::adoptar(const Pendiente &pendiente)
{
    if (!m_error.isEmpty())
        return;
    if (!m_archivo.isOpen()) {
        // The first order restored keeps its file, under this window's name;
        // a line cut short at its end goes before the next is added.
        const QString ruta = QDir(m_carpeta).filePath(m_nombre);
        std::unique_ptr<QLockFile> bloqueo = bloqueoDe(ruta);
        const qsizetype entero = hastaUltimaLinea(pendiente.archivo);
        if (!bloqueo || entero <= 0 || !QFile::rename(pendiente.archivo, ruta) || !platform::SyncFolder(m_carpeta)) {
            fallar(QStringLiteral("no se puede escribir en la carpeta"));
            return;
        }
        m_archivo.setFileName(ruta);
        if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || !m_archivo.resize(entero)
            || !platform::SyncFile(m_archivo)) {
            fallar(m_archivo.errorString());
            return;
        }
        m_bloqueo = std::move(bloqueo);
    } else {
        QByteArray lineas;
        for (const Linea &linea : pendiente.lineas)
            lineas += registro(linea);
        if (!escribir(lineas))
            return;
        QFile::remove(pendiente.archivo);
        (void)platform::SyncFolder(m_carpeta);
    }
    soltar(pendiente.archivo);
}

void DiarioPedido::apartar(const Pendiente &pendiente)
{
    if (moverAparte(pendiente.archivo, PrefijoApartado).isEmpty())
        return;
    soltar(pendiente.archivo);
    const QDir carpeta(m_carpeta);
    QStringList apartados = carpeta.entryList({PrefijoApartado + QStringLiteral("-*.diario")}, QDir::Files, QDir::Name);
    while (apartados.size() > ApartadosGuardados)
        QFile::remove(carpeta.filePath(apartados.takeFirst()));
}

// The dated name puts the files set aside in the order they were set aside.
QString DiarioPedido::moverAparte(const QString &archivo, const QString &prefijo)
{
    const QFileInfo info(archivo);
    const QString destino = info.dir().filePath(prefijo + u'-' + marcaDeTiempo() + u'-' + info.fileName());
    if (!QFile::rename(archivo, destino))
        return QString();
    (void)platform::SyncFolder(info.absolutePath());
    return destino;
}

void DiarioPedido::soltar(const QString &archivo)
{
    m_reservados.remove(archivo);
}

DiarioPedido::Lectura DiarioPedido::leer(const QString &archivo)
{
    Lectura lectura;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        lectura.motivo = f.errorString();
        return lectura;
    }
    const QByteArray datos = f.readAll();
    const qsizetype finCabecera = datos.indexOf('\n');
    if (finCabecera < 0) {
        lectura.motivo = QStringLiteral("está cortado");
        return lectura;
    }
    const QByteArray primera = datos.left(finCabecera);
    bool esNumero = false;
    const int version = primera.mid(Formato.size()).toInt(&esNumero);
    if (!primera.startsWith(Formato) || !esNumero || version < 1) {
        lectura.motivo = QStringLiteral("no es un pedido guardado por este programa");
        return lectura;
    }
    if (version > Version) {
        lectura.motivo = QStringLiteral("lo guardó una versión más nueva del programa");
        return lectura;
    }
    qsizetype inicio = finCabecera + 1;
    for (int numero = 2;; ++numero) {
        const qsizetype fin = datos.indexOf('\n', inicio);
        if (fin < 0)
            break;
        const std::optional<Linea> linea = leerRegistro(datos.mid(inicio, fin - inicio));
        if (!linea) {
            lectura.lineas.clear();
            lectura.motivo = QStringLiteral("su línea %1 está dañada").arg(numero);
            return lectura;
        }
        lectura.lineas << *linea;
        inicio = fin + 1;
    }
    lectura.ultimaRota = inicio < datos.size();
    return lectura;
}
