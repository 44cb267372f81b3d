// The catalogue file's reader on any bytes, and on a valid catalogue with one
// cell replaced by any bytes: a file is either refused with faults in line
// order and nothing of it given, or read whole, and then it meets the rules
// and writes back to the same catalogue. An unchanged cell leaves the file good.

#include "Comprobar.h"

#include "catalogue/ArchivoCatalogo.h"
#include "catalogue/CatalogoEnUso.h"

#include <QSet>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The first three pumps of the built-in catalogue and their rows: small, so
// each run reads a whole valid file quickly.
const QList<QByteArray> &lineasBase()
{
    static const QList<QByteArray> lineas = [] {
        ArchivoCatalogo::Catalogo c = CatalogoEnUso::Incorporado();
        c.bombas = c.bombas.mid(0, 3);
        QSet<QString> codigos;
        for (const ArchivoCatalogo::Bomba &b : c.bombas)
            codigos.insert(b.codigo);
        c.equivalencias.removeIf([&codigos](const ArchivoCatalogo::Equivalencia &e) { return !codigos.contains(e.codigo); });
        QList<QByteArray> l = ArchivoCatalogo::Escribir(c).split('\n');
        l.removeLast();
        return l;
    }();
    return lineas;
}

bool iguales(const ArchivoCatalogo::Catalogo &a, const ArchivoCatalogo::Catalogo &b)
{
    return ArchivoCatalogo::Escribir(a) == ArchivoCatalogo::Escribir(b) && a.bombas.size() == b.bombas.size()
           && a.equivalencias.size() == b.equivalencias.size();
}

void comprobarLectura(const QByteArray &bytes)
{
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(bytes);
    const ArchivoCatalogo::Catalogo &c = lectura.catalogo;
    const QString entrada = QString::fromLatin1(bytes.left(200));
    if (!lectura.fallos.isEmpty()) {
        comprobar(c.bombas.isEmpty() && c.equivalencias.isEmpty(), "a refused file gives nothing", entrada);
        const qsizetype lineas = bytes.count('\n') + 1;
        int anterior = 0;
        for (const ArchivoCatalogo::Fallo &f : lectura.fallos) {
            comprobar(f.linea >= anterior && f.linea <= lineas + 1, "faults in line order, inside the file", entrada,
                      ArchivoCatalogo::Texto(f));
            comprobar(!f.motivo.isEmpty(), "every fault has a reason", entrada);
            anterior = f.linea;
        }
        return;
    }
    comprobar(!c.bombas.isEmpty() && !c.equivalencias.isEmpty(), "a good file has pumps and rows", entrada);
    QSet<QString> codigos;
    for (const ArchivoCatalogo::Bomba &b : c.bombas) {
        comprobar(!codigos.contains(b.codigo), "pump codes are unique", entrada, b.codigo);
        codigos.insert(b.codigo);
        for (long double p : b.precios)
            comprobar(p > 0 && p < 1e6L, "prices are positive, under a million", entrada, b.codigo);
    }
    for (const ArchivoCatalogo::Equivalencia &e : c.equivalencias)
        comprobar(codigos.contains(e.codigo), "every row stands for a pump", entrada, e.codigo);
    const ArchivoCatalogo::Lectura otra = ArchivoCatalogo::Leer(ArchivoCatalogo::Escribir(c));
    comprobar(otra.fallos.isEmpty() && iguales(otra.catalogo, c), "a good file writes back to itself", entrada,
              otra.fallos.isEmpty() ? QString() : ArchivoCatalogo::Texto(otra.fallos.front()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider datos(data, size);
    if (!datos.ConsumeBool()) {
        const std::string resto = datos.ConsumeRemainingBytesAsString();
        comprobarLectura(QByteArray(resto.data(), qsizetype(resto.size())));
        return 0;
    }
    QList<QByteArray> lineas = lineasBase();
    const auto n = datos.ConsumeIntegralInRange<qsizetype>(0, lineas.size() - 1);
    QList<QByteArray> celdas = lineas[n].split(';');
    const auto columna = datos.ConsumeIntegralInRange<qsizetype>(0, celdas.size() - 1);
    const std::string texto = datos.ConsumeRemainingBytesAsString();
    const QByteArray nueva(texto.data(), qsizetype(texto.size()));
    const bool igual = celdas[columna] == nueva;
    celdas[columna] = nueva;
    lineas[n] = celdas.join(';');
    const QByteArray bytes = lineas.join('\n') + '\n';
    if (igual)
        comprobar(ArchivoCatalogo::Leer(bytes).fallos.isEmpty(), "an unchanged cell leaves the file good",
                  QString::fromLatin1(nueva));
    comprobarLectura(bytes);
    return 0;
}
