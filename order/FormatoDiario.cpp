/*
 * Writes an order's journal lines and reads them back, the two halves mirroring each other.
 * Writing goes through cabecera and registro, which escape or join the fields with tabs and end
 * the line with comprobacion of what precedes it. Both leerAbierto and leerBytes feed a Lector,
 * which cuts the bytes at line feeds, judges the first line as the header and passes later ones to
 * leerRegistro, where the check is verified before the fields are split and unescaped. Trouble
 * comes back inside Lectura: a reason in motivo when the whole journal is refused, a number in
 * danadas for a single line.
 */
#include "order/FormatoDiario.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace {

// The closing space belongs to the mark: the version number follows it directly, so slicing off
// this length leaves "2" and a tab.
const QByteArray Formato = QByteArrayLiteral("ConsultarBombasAgua diario de pedido ");
// Files are read in pieces of this size: a journal is never read whole.
constexpr qsizetype Trozo = 64 * 1024;

std::uint32_t crc32(QByteArrayView datos)
{
    // Built on the first call and shared afterwards; initialization of a local static is
    // thread-safe. This is the common reflected CRC-32: "123456789" gives cbf43926, and empty data
    // gives 0.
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

// The data of a line and its check after its last tab: the data, when the
// check is right.
std::optional<QByteArrayView> comprobada(QByteArrayView linea)
{
    // The last tab, because the data has tabs of its own: a record holds two between its fields
    // and a third before the check.
    const qsizetype corte = linea.lastIndexOf('\t');
    if (corte < 0)
        return std::nullopt;
    const QByteArrayView datos = linea.first(corte);
    // Compared as text, so a check in capitals or without its leading zeros is refused.
    if (linea.sliced(corte + 1) != FormatoDiario::comprobacion(datos))
        return std::nullopt;
    return datos;
}

// The header separates its fields by tabs and its list of identifiers by spaces, so an identifier
// holding either could not be read back.
bool esId(QByteArrayView id)
{
    return !id.isEmpty() && !id.contains(' ') && !id.contains('\t') && !id.contains('\n') && !id.contains('\r');
}

// Fields are separated by tabs and records by line feeds: neither may occur
// inside a field. A UTF-16 code unit that is half of no character (a lone
// surrogate, which UTF-8 cannot hold) is written by its number.
QString escapar(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A proper pair is copied whole, moving i past its second half; otherwise that half would
        // be taken for a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            resultado += c;
            resultado += texto[++i];
            continue;
        }
        if (c.isSurrogate()) {
            resultado += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            continue;
        }
        switch (c.unicode()) {
        // Doubled so that a backslash typed before an n does not come back as a line feed.
        case u'\\': resultado += QStringLiteral("\\\\"); break;
        case u'\t': resultado += QStringLiteral("\\t"); break;
        case u'\n': resultado += QStringLiteral("\\n"); break;
        case u'\r': resultado += QStringLiteral("\\r"); break;
        default: resultado += c;
        }
    }
    return resultado;
}

// The inverse of escapar. An escape that escapar does not write makes the whole field unreadable
// rather than being kept as text.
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
        case u'u': {
            bool numero = false;
            const QStringView cifras = texto.sliced(i + 1).first(qMin<qsizetype>(4, texto.size() - i - 1));
            const uint codigo = cifras.size() == 4 ? cifras.toUInt(&numero, 16) : 0;
            if (!numero || !QChar::isSurrogate(codigo) || cifras.startsWith(u'+') || cifras.startsWith(u'-'))
                return std::nullopt;
            resultado += QChar(char16_t(codigo));
            // Stops on the last digit; the loop's own increment steps past it.
            i += 4;
            break;
        }
        default: return std::nullopt;
        }
    }
    return resultado;
}

std::optional<FormatoDiario::Linea> leerRegistro(QByteArrayView registro)
{
    const std::optional<QByteArrayView> datos = comprobada(registro);
    if (!datos)
        return std::nullopt;
    // A record may begin with U+FEFF (a separator or text as typed):
    // QString::fromUtf8 would take it for a byte order mark and drop it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString texto = utf8(*datos);
    // Split before unescaping, while a tab inside a field is still a backslash and a t. The fields
    // are views into texto, which must outlive them.
    const QList<QStringView> campos = QStringView(texto).split(u'\t');
    if (campos.size() != 3)
        return std::nullopt;
    const std::optional<QString> separador = desescapar(campos[0]);
    const std::optional<QString> importe = desescapar(campos[1]);
    const std::optional<QString> linea = desescapar(campos[2]);
    if (!separador || separador->size() != 1 || !importe || !linea)
        return std::nullopt;
    // The file's order is separator, amount, text; the structure's is the reverse.
    return FormatoDiario::Linea{*linea, *importe, separador->front()};
}

// Reads a journal as it comes, a piece at a time, line by line.
class Lector
{
public:
    explicit Lector(bool soloCabecera = false)
        : m_soloCabecera(soloCabecera)
    {
    }

    // False once nothing more needs reading.
    bool dar(QByteArrayView trozo)
    {
        while (!trozo.isEmpty() && !listo()) {
            const qsizetype fin = trozo.indexOf('\n');
            if (fin < 0) {
                // A line may span several pieces: "ab" and then "c\nd" give the line "abc" and
                // leave "d" waiting here.
                m_resto += trozo;
                return true;
            }
            if (m_resto.isEmpty()) {
                linea(trozo.first(fin));
            } else {
                m_resto += trozo.first(fin);
                linea(m_resto);
                // Cleared only after linea() returns, because it works on a view of these bytes.
                m_resto.clear();
            }
            trozo = trozo.sliced(fin + 1);
        }
        return !listo();
    }

    // Call it once, at the end: it moves the reading out. A reason passed in overrides what was
    // read; without one, an empty file or a first line lacking its line feed counts as cut short.
    FormatoDiario::Lectura resultado(const QString &motivo = {})
    {
        if (!motivo.isEmpty())
            fallar(motivo);
        else if (!m_cabecera && m_lectura.motivo.isEmpty())
            fallar(QStringLiteral("está cortado"));
        m_lectura.ultimaRota = m_lectura.motivo.isEmpty() && !m_resto.isEmpty() && !m_soloCabecera;
        return std::move(m_lectura);
    }

private:
    bool listo() const { return !m_lectura.motivo.isEmpty() || (m_soloCabecera && m_cabecera); }

    // Drops what was gathered, so a read error after a thousand good lines returns none of them.
    void fallar(const QString &motivo)
    {
        m_lectura.lineas.clear();
        m_lectura.danadas.clear();
        m_lectura.reemplazados.clear();
        m_lectura.motivo = motivo;
    }

    void linea(QByteArrayView linea)
    {
        ++m_numero;
        // A Windows editor's line end: a carriage return is never part of a
        // line, which writes its own escaped.
        if (linea.endsWith('\r'))
            linea.chop(1);
        // An empty line has no tab and therefore no check, so it is counted as damaged.
        if (m_cabecera) {
            // A damaged line is named; the lines around it are read as usual.
            if (const std::optional<FormatoDiario::Linea> leida = leerRegistro(linea))
                m_lectura.lineas << *leida;
            else
                m_lectura.danadas << m_numero;
            return;
        }
        m_cabecera = true;
        if (!linea.startsWith(Formato)) {
            fallar(QStringLiteral("no es un pedido guardado por este programa"));
            return;
        }
        const QByteArrayView resto = linea.sliced(Formato.size());
        const qsizetype tab = resto.indexOf('\t');
        bool esNumero = false;
        // The version is judged before the check, so a newer header is recognised even if its
        // fields are laid out differently.
        const int version = (tab < 0 ? resto : resto.first(tab)).toInt(&esNumero);
        if (!esNumero || version < 1) {
            fallar(QStringLiteral("no es un pedido guardado por este programa"));
        } else if (version > FormatoDiario::Version) {
            fallar(QStringLiteral("lo guardó una versión más nueva del programa"));
        } else if (version == 1) {
            if (tab >= 0)
                fallar(QStringLiteral("su línea 1 está dañada"));
        } else if (!cabeceraActual(linea)) {
            fallar(QStringLiteral("su línea 1 está dañada"));
        }
    }

    bool cabeceraActual(QByteArrayView linea)
    {
        const std::optional<QByteArrayView> datos = comprobada(linea);
        if (!datos)
            return false;
        const QList<QByteArray> campos = datos->toByteArray().split('\t');
        if (campos.size() != 3 || !esId(campos[1]))
            return false;
        m_lectura.id = campos[1];
        for (const QByteArray &id : campos[2].split(' ')) {
            // A journal that took over no other has an empty last field, which split gives as one
            // empty entry.
            if (!id.isEmpty())
                m_lectura.reemplazados << id;
        }
        return true;
    }

    bool m_soloCabecera;
    bool m_cabecera = false;
    int m_numero = 0;
    QByteArray m_resto;
    FormatoDiario::Lectura m_lectura;
};

QString demasiadoGrande(qint64 tamano)
{
    // Whole megabytes, rounded down.
    return QStringLiteral("es demasiado grande para ser un pedido (%1 MB)").arg(tamano / (1024 * 1024));
}

const QString NoEsArchivo = QStringLiteral("no es un archivo normal");

// Windows of one process started within the same millisecond still get
// journals of their own, and each new journal of a window a name of its own.
std::atomic_int creados = 0;

} // namespace

QString FormatoDiario::nombreNuevo(const QString &carpeta, const QString &prefijo, const QString &sello)
{
    // The number is padded to three digits but not limited to them: 7 gives "007", 1000 stays
    // "1000". The atomic increment gives concurrent callers different numbers.
    return QDir(carpeta).filePath(
        QStringLiteral("%1-%2-%3%4").arg(prefijo, sello).arg(++creados, 3, 10, QChar(u'0')).arg(Extension));
}

QByteArray FormatoDiario::idNuevo()
{
    std::array<quint32, 4> azar{};
    // 128 bits from the system's generator, written as 32 hexadecimal digits, which esId accepts.
    QRandomGenerator::system()->fillRange(azar.data(), azar.size());
    return QByteArray(reinterpret_cast<const char *>(azar.data()), sizeof(azar)).toHex();
}

QByteArray FormatoDiario::cabecera(int version)
{
    if (version == 1)
        return Formato + '1' + '\n';
    // The tab after the identifier leaves the third field empty but present; cabeceraActual
    // requires all three.
    const QByteArray datos = Formato + QByteArray::number(version) + '\t' + idNuevo() + '\t';
    return datos + '\t' + comprobacion(datos) + '\n';
}

QByteArray FormatoDiario::cabecera(const QByteArray &id, const QList<QByteArray> &reemplazados)
{
    // The identifier must satisfy esId, or the journal will be refused as damaged when read.
    const QByteArray datos = Formato + QByteArray::number(Version) + '\t' + id + '\t' + reemplazados.join(' ');
    return datos + '\t' + comprobacion(datos) + '\n';
}

QByteArray FormatoDiario::comprobacion(QByteArrayView datos)
{
    // Padded to a fixed eight digits: 0x1a2b is written 00001a2b.
    return QByteArray::number(crc32(datos), 16).rightJustified(8, '0');
}

QByteArray FormatoDiario::registro(const Linea &linea)
{
    // Each field is escaped before the tabs are added, so those tabs stay the only real ones in
    // the data.
    const QByteArray datos = (escapar(QString(linea.separador)) + u'\t' + escapar(linea.importe) + u'\t'
                              + escapar(linea.texto))
                                 .toUtf8();
    return datos + '\t' + comprobacion(datos) + '\n';
}

FormatoDiario::Lectura FormatoDiario::leerAbierto(platform::LockedFile &archivo, bool soloCabecera)
{
    Lector lector(soloCabecera);
    QByteArray trozo(Trozo, Qt::Uninitialized);
    for (;;) {
        // The buffer is reused for each piece; Lector copies what it must keep.
        const qint64 leidos = archivo.read(trozo.data(), trozo.size());
        if (leidos < 0)
            return lector.resultado(QStringLiteral("no se puede leer (%1)").arg(platform::SystemErrorText(archivo.error())));
        if (leidos == 0 || !lector.dar(QByteArrayView(trozo).first(leidos)))
            return lector.resultado();
    }
}

QString FormatoDiario::motivoSinAbrir(platform::LockedFile::Opened abierto, const platform::LockedFile &archivo)
{
    // The file must be the one whose opening failed, since its size or error completes the
    // message.
    switch (abierto) {
    case platform::LockedFile::Opened::NotRegular:
        return NoEsArchivo;
    case platform::LockedFile::Opened::TooLarge:
        return demasiadoGrande(archivo.size());
    case platform::LockedFile::Opened::Yes:
    case platform::LockedFile::Opened::HeldElsewhere:
    case platform::LockedFile::Opened::NotOwned:
    case platform::LockedFile::Opened::Failed:
        break;
    }
    return QStringLiteral("no se puede abrir (%1)").arg(platform::SystemErrorText(archivo.error()));
}

FormatoDiario::Lectura FormatoDiario::leer(const QString &archivo)
{
    platform::LockedFile abierto;
    const platform::LockedFile::Opened como = abierto.openExisting(archivo, TamanoMaximo, platform::LockedFile::Locking::None);
    if (como == platform::LockedFile::Opened::Yes)
        return leerAbierto(abierto);
    // A Lector that was fed nothing gives an empty reading carrying just the reason.
    return Lector().resultado(motivoSinAbrir(como, abierto));
}

FormatoDiario::Lectura FormatoDiario::leerBytes(QByteArrayView datos)
{
    Lector lector;
    // The result can be ignored: there is no further piece to hold back.
    lector.dar(datos);
    return lector.resultado();
}
