#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// The catalogue file: a supplier's price and reference list, as a
// spreadsheet saves it (UTF-8, semicolons, a point for the decimals). A
// short header, then the pump table and the cross-reference table, each
// under its own column names:
//
//   CatalogoBombasAgua;1
//   Fecha;2026-12-14
//   Proveedor;KVR
//   Codigo;RefDolz;RefAirtex;RefKVR;Aplicaciones;Coste;PVPDolz;PrecioIntercambio;PrecioInternet
//   E131;A446;6379;E131;Seat, Skoda, VW;15.31;102.83;42.87;64.30
//   EqMarca;EqReferencia;EqCodigo
//   KVR;E131;E131
//   ...
//
// A UTF-8 byte order mark and CR LF line ends are read as a spreadsheet
// writes them. The build makes the program's own catalogue in this format
// from catalogue/*.csv and checks it with this same reader.
namespace ArchivoCatalogo {

// Larger files are refused unread: the shipped catalogue takes 30 kB.
inline constexpr qint64 TamanoMaximo = 4 * 1024 * 1024;
// A refused file is told by its first faults, no more.
inline constexpr int FallosMostrados = 10;

struct Bomba
{
    QString codigo;
    QString refDolz;
    QString refAirtex;
    QString refKVR;
    QString aplicaciones;
    std::array<long double, 4> precios; // Coste, PVPDolz, PrecioIntercambio, PrecioInternet
};

struct Equivalencia
{
    QString marca;
    QString referencia;
    QString codigo;
};

struct Catalogo
{
    QString fecha; // yyyy-MM-dd
    QString proveedor;
    QList<Bomba> bombas;
    QList<Equivalencia> equivalencias;
};

// One fault: its line (from 1; 0 for the whole file), the column's name
// (empty for the whole line) and why.
struct Fallo
{
    int linea = 0;
    QString columna;
    QString motivo;
};

struct Lectura
{
    Catalogo catalogo;   // complete only when there is no fault
    QList<Fallo> fallos; // in the order of the file
};

// Reads and checks every line of a file's bytes. Any fault refuses the file
// whole; the faults are all listed.
[[nodiscard]] Lectura Leer(const QByteArray &bytes);

// "Línea 5, columna Coste: ..." (or "Línea 5: ...", or the reason alone).
[[nodiscard]] QString Texto(const Fallo &fallo);

// The file's bytes for a catalogue, as Leer reads them back.
[[nodiscard]] QByteArray Escribir(const Catalogo &catalogo);

// What a catalogue changes of another: the prices of the pumps both have
// that differ (each of the four counts), and the cross-reference rows
// (brand, reference, code) that only the new one has, or only the old one.
struct Cambios
{
    int precios = 0;
    int nuevas = 0;
    int quitadas = 0;
};
[[nodiscard]] Cambios Comparar(const Catalogo &antes, const Catalogo &nuevo);

// "14/12/2026" for 2026-12-14.
[[nodiscard]] QString FechaLegible(const QString &fecha);

// "Catálogo de <fecha>: 29 bombas, 997 referencias (antes: <fecha>).
// Cambian N precios, M referencias nuevas, K quitadas."
[[nodiscard]] QString Resumen(const Catalogo &antes, const Catalogo &nuevo);

// A price as the file writes it, 12.40, from cents: the long double nearest
// to the written value, as the compiler makes of the literal 12.40L.
[[nodiscard]] long double Precio(qint64 centimos);

} // namespace ArchivoCatalogo
