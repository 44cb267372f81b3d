#pragma once

#include "platform/LockedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>

// The order journal's files: their names, what they hold and how they are
// read, and nothing of when they are written or removed.
//
// A journal is UTF-8 text: a first line naming the format and its version,
// the journal's own identifier and the identifiers of the journals whose
// lines it took over, then one line per order line. Every line is ended by
// a line feed (the end mark) and carries its own CRC-32 (the check). A last
// line without its end mark was being written when the program stopped: it
// is dropped, never read. A line whose check is wrong is named and left out,
// the lines around it read as usual; a carriage return before a line feed
// (a Windows editor's line end) is read as part of the end mark. Journals of
// the first version have a first line without identifiers; their file name
// stands for their identifier.
class FormatoDiario
{
public:
    // One order line as it was added: the memo's line, the amount text read
    // into the total, and the decimal separator it was read with.
    struct Linea
    {
        QString texto;
        QString importe;
        QChar separador;
        friend bool operator==(const Linea &, const Linea &) = default;
    };

    // What a journal file holds. A reason is given when it cannot be read.
    struct Lectura
    {
        QList<Linea> lineas;
        // A last line cut short while it was being written.
        bool ultimaRota = false;
        QString motivo;
        // The numbers of the lines (the first line is 1) that cannot be read.
        QList<int> danadas;
        // Empty in the first version's journals.
        QByteArray id;
        QList<QByteArray> reemplazados;
    };

    static constexpr int Version = 2;
    // Far above any real order (a line takes about a hundred bytes): a
    // larger file is not an order, and is not read.
    static constexpr qint64 TamanoMaximo = 10 * 1024 * 1024;

    // The files' names: "pedido-..." a window's journal, "apartado-..."
    // orders set aside, "danado-..." files that could not be read, kept aside.
    static inline const QString PrefijoPedido = QStringLiteral("pedido");
    static inline const QString PrefijoApartado = QStringLiteral("apartado");
    static inline const QString PrefijoDanado = QStringLiteral("danado");
    static inline const QString Extension = QStringLiteral(".diario");
    // A journal's first version, written whole before it takes the journal's name.
    static inline const QString Nuevo = QStringLiteral(".nuevo");
    // Beside each journal of the program's first versions: the mark that its
    // window was running.
    static inline const QString BloqueoAntiguo = QStringLiteral(".bloqueo");

    FormatoDiario() = delete;

    // A name no file of the folder has had: the prefix, the sello that tells
    // the window (its start and its process), and a number of this process.
    [[nodiscard]] static QString nombreNuevo(const QString &carpeta, const QString &prefijo, const QString &sello);
    // A journal's identifier, never given twice.
    [[nodiscard]] static QByteArray idNuevo();

    // The first line of a journal of that version, with a new identifier.
    [[nodiscard]] static QByteArray cabecera(int version = Version);
    // The first line of a journal with that identifier, which took over the
    // lines of the journals named.
    [[nodiscard]] static QByteArray cabecera(const QByteArray &id, const QList<QByteArray> &reemplazados);
    [[nodiscard]] static QByteArray registro(const Linea &linea);
    // The check that ends a line, after its last tab: of the data before it.
    [[nodiscard]] static QByteArray comprobacion(QByteArrayView datos);

    [[nodiscard]] static Lectura leer(const QString &archivo);
    [[nodiscard]] static Lectura leerBytes(QByteArrayView datos);
    // A file opened for reading, read a piece at a time from where it
    // stands: never read whole. Only its first line when soloCabecera.
    [[nodiscard]] static Lectura leerAbierto(platform::LockedFile &archivo, bool soloCabecera = false);
    // Why a file that could not be opened as a journal cannot be read.
    [[nodiscard]] static QString motivoSinAbrir(platform::LockedFile::Opened abierto,
                                                const platform::LockedFile &archivo);
};
