// BuscarCodigo on any text, and on texts made from the table's own rows with
// blanks around them and small changes: the result is that of a plain scan
// of the built-in rows (trimmed texts compared, the last matching row
// deciding), and every lookup leaves the table filled with the built-in rows.
// Then the search by key that follows a miss, and the references offered
// when that misses too: what they give is a row of the table with the text's
// key, or references of the table; and the text as pasted from elsewhere
// (a maker's name before it, several references in it).

#include "Comprobar.h"

#include "catalogue/BombaConst.h"
#include "catalogue/BusquedaPorClave.h"
#include "catalogue/ReferenciaPegada.h"
#include "catalogue/UBuscarBomba.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

SIN_COBERTURA QStringView recortar(QStringView texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlanco(texto[inicio]))
        ++inicio;
    while (fin > inicio && esBlanco(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// The built-in rows as texts, converted and trimmed once: the content is
// fixed, only the input changes from run to run.
struct Fila
{
    QString marca;
    QString referencia;
    QString codigo;
    QStringView referenciaRecortada;
    QStringView codigoRecortado;
};

const std::vector<Fila> &filas()
{
    static const std::vector<Fila> todas = [] {
        std::vector<Fila> f;
        f.reserve(EquivalenciasIncorporadas.size());
        for (const EquivalenciaConst &e : EquivalenciasIncorporadas) {
            f.push_back({QString::fromUtf8(e.marca), QString::fromUtf8(e.referencia), QString::fromUtf8(e.codigo), {}, {}});
            f.back().referenciaRecortada = recortar(f.back().referencia);
            f.back().codigoRecortado = recortar(f.back().codigo);
        }
        return f;
    }();
    return todas;
}

SIN_COBERTURA QString codigoEsperado(const QString &texto)
{
    const QStringView buscado = recortar(texto);
    const Fila *ultima = nullptr;
    for (const Fila &fila : filas()) {
        if (buscado == fila.referenciaRecortada || buscado == fila.codigoRecortado)
            ultima = &fila;
    }
    return ultima != nullptr ? ultima->codigo : QString();
}

// Blanks, control characters and their neighbours that are no blanks.
constexpr char16_t Bordes[] = {u' ', u'\t', u'\r', u'\n', u'\0', 0x1f, 0x7f, 0xa0, 0x3000, u'!'};

QString borde(FuzzedDataProvider &datos)
{
    QString texto;
    const int cuantos = datos.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < cuantos; ++i)
        texto += QChar(datos.PickValueInArray(Bordes));
    return texto;
}

// A row's reference or code, maybe changed a little, with blanks around it.
QString textoDeUnaFila(FuzzedDataProvider &datos)
{
    const auto &fila = EquivalenciasIncorporadas[datos.ConsumeIntegralInRange<std::size_t>(0, EquivalenciasIncorporadas.size() - 1)];
    QString texto = QString::fromUtf8(datos.ConsumeBool() ? fila.referencia : fila.codigo);
    switch (datos.ConsumeIntegralInRange(0, 5)) {
    case 0: // as written
        break;
    case 1: { // one character changed, lower-cased or a blank put inside
        const qsizetype i = datos.ConsumeIntegralInRange<qsizetype>(0, texto.size() - 1);
        texto[i] = datos.ConsumeBool() ? texto[i].toLower() : QChar(datos.PickValueInArray(Bordes));
        break;
    }
    case 2: // one character left out
        texto.remove(datos.ConsumeIntegralInRange<qsizetype>(0, texto.size() - 1), 1);
        break;
    case 3: // what comes before a slash or a hyphen
        texto = texto.section(datos.ConsumeBool() ? u'/' : u'-', 0, 0);
        break;
    case 4: // one character added
        texto.insert(datos.ConsumeIntegralInRange<qsizetype>(0, texto.size()),
                     QChar(datos.ConsumeIntegral<char16_t>()));
        break;
    case 5: // two rows run together
        texto += QString::fromUtf8(EquivalenciasIncorporadas[datos.ConsumeIntegralInRange<std::size_t>(0, 996)].referencia);
        break;
    }
    return borde(datos) + texto + borde(datos);
}

SIN_COBERTURA void comprobarTabla(const QString &entrada)
{
    for (std::size_t i = 0; i < filas().size(); ++i) {
        const Fila &fila = filas()[i];
        comprobar(UBuscarBomba::EqMarca[i] == fila.marca && UBuscarBomba::EqReferencia[i] == fila.referencia
                      && UBuscarBomba::EqCodigo[i] == fila.codigo,
                  "la búsqueda deja la tabla llena con las filas incorporadas", entrada,
                  UBuscarBomba::EqReferencia[i], fila.referencia);
    }
}

SIN_COBERTURA bool esReferenciaDeLaTabla(const QString &texto)
{
    for (const Fila &fila : filas()) {
        if (texto == fila.referencia)
            return true;
    }
    return false;
}

SIN_COBERTURA void comprobarPorClave(const QString &texto, const QString &exacto)
{
    const UBuscarBomba::Hallazgo hallazgo = UBuscarBomba::BuscarReferencia(texto);
    if (!exacto.isEmpty()) {
        comprobar(hallazgo.codigo == exacto && hallazgo.referencia.isEmpty(), "la búsqueda exacta decide primero",
                  texto, hallazgo.codigo, exacto);
        return;
    }
    const QString clave = UBuscarBomba::ClaveBusqueda(texto);
    if (!hallazgo.codigo.isEmpty()) {
        bool deLaTabla = false;
        for (const Fila &fila : filas())
            deLaTabla = deLaTabla || (fila.codigo == hallazgo.codigo
                                      && (fila.referencia == hallazgo.referencia || fila.codigo == hallazgo.referencia));
        comprobar(deLaTabla && UBuscarBomba::ClaveBusqueda(hallazgo.referencia) == clave,
                  "una fila de la tabla con la clave del texto", texto, hallazgo.referencia, clave);
        return;
    }
    comprobar(hallazgo.referencia.isEmpty(), "sin código no hay referencia", texto, hallazgo.referencia, QString());
    const QStringList parecidas = UBuscarBomba::ReferenciasParecidas(texto);
    comprobar(parecidas.size() <= 3, "tres referencias como mucho", texto, parecidas.join(u' '), QString());
    for (const QString &parecida : parecidas)
        comprobar(esReferenciaDeLaTabla(parecida) && parecida != texto, "referencias de la tabla", texto, parecida,
                  QString());
}

// The text as pasted from elsewhere: whatever it finds is a row of the table,
// shown as the table writes it; what it leaves out are parts of the text.
SIN_COBERTURA void comprobarPegada(const QString &texto)
{
    const UBuscarBomba::BusquedaPegada pegada = UBuscarBomba::BuscarTextoPegado(texto);
    const auto deLaTabla = [](const UBuscarBomba::Hallazgo &h) {
        for (const Fila &fila : filas()) {
            if (fila.codigo == h.codigo && (h.referencia.isEmpty() || fila.referencia == h.referencia
                                            || fila.codigo == h.referencia))
                return true;
        }
        return false;
    };
    comprobar(pegada.hallazgo.codigo.isEmpty() || deLaTabla(pegada.hallazgo), "una fila de la tabla, como la escribe",
              texto, pegada.hallazgo.referencia, pegada.hallazgo.codigo);
    for (const UBuscarBomba::ParteHallada &parte : pegada.halladas)
        comprobar(deLaTabla(parte.hallazgo) && !parte.hallazgo.referencia.isEmpty() && texto.contains(parte.texto),
                  "cada parte hallada, una fila de la tabla", texto, parte.texto, parte.hallazgo.codigo);
    for (const QString &dejada : pegada.dejadas)
        comprobar(!dejada.isEmpty() && texto.contains(dejada), "lo dejado fuera, partes del texto", texto, dejada,
                  QString());
    comprobar(pegada.halladas.isEmpty() || pegada.hallazgo.codigo == pegada.halladas.front().hallazgo.codigo,
              "la primera parte hallada es la que se muestra", texto, pegada.hallazgo.codigo, QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t tamano)
{
    FuzzedDataProvider datos(bytes, tamano);
    const std::uint8_t modo = datos.ConsumeIntegral<std::uint8_t>();
    QString texto;
    if ((modo & 3) == 0) {
        texto = textoDeUnaFila(datos);
    } else {
        const std::vector<std::uint8_t> resto = datos.ConsumeRemainingBytes<std::uint8_t>();
        texto = textoDeBytes(resto.data(), resto.size(), (modo & 3) == 1);
    }

    // The text may be passed in one of the table's own cells, which the
    // lookup rewrites before it reads them.
    QString obtenido;
    if ((modo & 4) != 0) {
        QString &celda = UBuscarBomba::EqReferencia[modo % NumEquivalencias];
        celda = texto;
        obtenido = UBuscarBomba::BuscarCodigo(celda);
    } else {
        obtenido = UBuscarBomba::BuscarCodigo(texto);
    }
    const QString esperado = codigoEsperado(texto);
    comprobar(obtenido == esperado, "el código de la última fila que coincide", texto, obtenido, esperado);
    comprobarTabla(texto);
    comprobarPorClave(texto, esperado);
    comprobarPegada(texto);
    return 0;
}
