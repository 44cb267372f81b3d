// DatosBomba on any text, over the built-in catalogue and over catalogues
// whose codes repeat: the outputs are those of a plain scan of the records
// (exact comparison, the highest-numbered match deciding), or empty texts
// and zero prices when no record matches, whatever they held before.

#include "Comprobar.h"

#include "catalogue/CatalogoBombas.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Salida
{
    long double coste = 0;
    long double pvpDolz = 0;
    long double precioIntercambio = 0;
    QString refDolz;
    QString refAirtex;
    QString refKVR;
    long double precioInternet = 0;
};

bool mismoValor(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

bool iguales(const Salida &a, const Salida &b)
{
    // isNull too: "no match" leaves empty texts, not texts of a record.
    return mismoValor(a.coste, b.coste) && mismoValor(a.pvpDolz, b.pvpDolz)
           && mismoValor(a.precioIntercambio, b.precioIntercambio) && mismoValor(a.precioInternet, b.precioInternet)
           && a.refDolz == b.refDolz && a.refAirtex == b.refAirtex && a.refKVR == b.refKVR;
}

QString mostrar(const Salida &s)
{
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7")
        .arg(static_cast<double>(s.coste))
        .arg(static_cast<double>(s.pvpDolz))
        .arg(static_cast<double>(s.precioIntercambio))
        .arg(static_cast<double>(s.precioInternet))
        .arg(s.refDolz, s.refAirtex, s.refKVR);
}

Salida esperada(const ContenidoBombas &contenido, const QString &codigo)
{
    Salida s;
    for (const BombaConst &b : contenido) {
        if (QString::fromUtf8(b.codigo) == codigo)
            s = {b.coste, b.pvpDolz, b.precioIntercambio, QString::fromUtf8(b.refDolz),
                 QString::fromUtf8(b.refAirtex), QString::fromUtf8(b.refKVR), b.precioInternet};
    }
    return s;
}

QString codigoConsultado(FuzzedDataProvider &datos, std::uint8_t modo)
{
    if ((modo & 1) == 0) {
        const std::string texto = datos.ConsumeRandomLengthString(64);
        return (modo & 2) != 0 ? QString::fromUtf8(texto) : QString::fromLatin1(texto);
    }
    // A catalogue code, maybe with a blank around it or in lower case.
    QString codigo = QString::fromUtf8(BombasIncorporadas[datos.ConsumeIntegralInRange(0, NumBombas - 1)].codigo);
    switch (datos.ConsumeIntegralInRange(0, 4)) {
    case 0:
        codigo.prepend(u' ');
        break;
    case 1:
        codigo.append(QChar(datos.ConsumeIntegralInRange<char16_t>(0, 0x7f)));
        break;
    case 2:
        codigo = codigo.toLower();
        break;
    default:
        break;
    }
    return codigo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t tamano)
{
    FuzzedDataProvider datos(bytes, tamano);
    const std::uint8_t modo = datos.ConsumeIntegral<std::uint8_t>();
    const QString codigo = codigoConsultado(datos, modo);

    // Either the built-in catalogue, or one whose records take their codes
    // from the built-in ones, the looked-up text and a few repeated texts.
    ContenidoBombas contenido = BombasIncorporadas;
    std::vector<std::string> codigos;
    codigos.reserve(NumBombas);
    if ((modo & 4) != 0) {
        const std::string consultado = codigo.toStdString();
        for (int i = 0; i < NumBombas; ++i) {
            switch (datos.ConsumeIntegralInRange(0, 3)) {
            case 0:
                codigos.push_back(consultado);
                break;
            case 1:
                codigos.emplace_back(BombasIncorporadas[datos.ConsumeIntegralInRange(0, NumBombas - 1)].codigo);
                break;
            default:
                codigos.emplace_back(contenido[i].codigo);
                break;
            }
            contenido[i].codigo = codigos.back().c_str();
            contenido[i].coste = datos.ConsumeFloatingPoint<double>();
        }
    }
    CatalogoBombas catalogo(contenido);
    catalogo.CargarBombas();

    // Outputs holding an earlier pump's values, which the lookup must clear.
    Salida obtenida{1.5L, 2.5L, 3.5L, QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"), 4.5L};
    if ((modo & 8) != 0) {
        // The code passed in one of the outputs.
        obtenida.refKVR = codigo;
        catalogo.DatosBomba(obtenida.refKVR, obtenida.coste, obtenida.pvpDolz, obtenida.precioIntercambio,
                            obtenida.refDolz, obtenida.refAirtex, obtenida.refKVR, obtenida.precioInternet);
    } else {
        catalogo.DatosBomba(codigo, obtenida.coste, obtenida.pvpDolz, obtenida.precioIntercambio,
                            obtenida.refDolz, obtenida.refAirtex, obtenida.refKVR, obtenida.precioInternet);
    }
    const Salida deseada = esperada(contenido, codigo);
    comprobar(iguales(obtenida, deseada), "los datos del último registro con el código", codigo, mostrar(obtenida),
              mostrar(deseada));
    return 0;
}
