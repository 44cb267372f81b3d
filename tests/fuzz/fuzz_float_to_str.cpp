// FloatToStr on any 80-bit value, with the decimal comma and the decimal
// point: the text has the number-text form and nothing like "inf" or "nan",
// holds the value rounded to 15 significant digits (ties away from zero),
// and reads back as that rounded value.

#include "Comprobar.h"

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

QString mostrarValor(long double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", v, v);
    return QString::fromLatin1(buffer);
}

// The x87 encodings that computations produce: the explicit integer bit is
// clear for zeros and subnormals and set for every other exponent. The rest
// (unnormals, pseudo-subnormals, pseudo-infinities, pseudo-NaNs) never come
// out of arithmetic or a conversion.
bool esCanonico(const std::uint8_t bytes[10])
{
    const unsigned exponente = (bytes[8] | (bytes[9] << 8)) & 0x7fffU;
    const bool bitEntero = (bytes[7] & 0x80U) != 0;
    return exponente == 0 ? !bitEntero : bitEntero;
}

// A number text taken apart: sign, significant digits without leading or
// trailing zeros, and the decimal exponent of the first of them.
struct Decimal
{
    bool negativo = false;
    std::string cifras;
    long exponente = 0;
};

bool esCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Checks the form of a number text: "-"? then either fixed notation
// (0 or digits without a leading zero, separator and digits not ending in 0)
// or d[,ddd]E[-]x with a non-zero first digit and no exponent 0.
Decimal analizar(const QString &texto, QChar separador, const QString &entrada)
{
    Decimal d;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    const auto fallo = [&](const char *que) { falla(que, entrada, texto); };
    if (i < n && texto[i] == u'-') {
        d.negativo = true;
        ++i;
    }
    const qsizetype inicioEntera = i;
    while (i < n && esCifra(texto[i]))
        ++i;
    const QString entera = texto.mid(inicioEntera, i - inicioEntera);
    if (entera.isEmpty() || (entera.size() > 1 && entera[0] == u'0'))
        fallo("parte entera vacía o con un cero delante");
    QString fraccion;
    if (i < n && texto[i] == separador) {
        const qsizetype inicio = ++i;
        while (i < n && esCifra(texto[i]))
            ++i;
        fraccion = texto.mid(inicio, i - inicio);
        if (fraccion.isEmpty() || fraccion.back() == u'0')
            fallo("separador sin cifras o con ceros al final");
    }
    bool cientifica = false;
    long exponente = 0;
    if (i < n && texto[i] == u'E') {
        cientifica = true;
        ++i;
        bool menos = false;
        if (i < n && texto[i] == u'-') {
            menos = true;
            ++i;
        }
        const qsizetype inicio = i;
        while (i < n && esCifra(texto[i]))
            ++i;
        const QString cifrasExponente = texto.mid(inicio, i - inicio);
        if (cifrasExponente.isEmpty() || cifrasExponente[0] == u'0' || cifrasExponente.size() > 5)
            fallo("exponente vacío, con un cero delante o demasiado largo");
        exponente = cifrasExponente.toLong() * (menos ? -1 : 1);
        if (entera.size() != 1 || entera[0] == u'0')
            fallo("notación científica sin una cifra no nula delante");
    }
    if (i != n)
        fallo("caracteres de más en el texto");

    // Significant digits and the exponent of the first one.
    const QString todas = entera + fraccion;
    qsizetype primera = 0;
    while (primera < todas.size() && todas[primera] == u'0')
        ++primera;
    if (primera == todas.size()) {
        if (texto != QLatin1String("0"))
            fallo("el cero no se escribe \"0\"");
        return d;
    }
    d.exponente = cientifica ? exponente : static_cast<long>(entera.size()) - 1 - primera;
    QString significativas = todas.mid(primera);
    while (significativas.endsWith(u'0'))
        significativas.chop(1);
    d.cifras = significativas.toStdString();
    if (d.cifras.size() > 15)
        fallo("más de 15 cifras significativas");
    if (cientifica == (d.exponente >= -4 && d.exponente < 15))
        fallo("notación fija exactamente para los exponentes -4 a 14");
    return d;
}

// The decimal m * 10^e as text for strtold.
std::string decimalC(unsigned long long mantisa, long exponente)
{
    return std::to_string(mantisa) + 'e' + std::to_string(exponente);
}

// -1, 0 or 1 as the positive value x is below, at or above the decimal,
// exactly: the decimal read rounded down and rounded up brackets it between
// two neighbouring values, or both readings agree when it is representable.
int compararExacto(long double x, const std::string &decimal)
{
    std::fesetround(FE_DOWNWARD);
    const long double abajo = strtold_l(decimal.c_str(), nullptr, localeC());
    std::fesetround(FE_UPWARD);
    const long double arriba = strtold_l(decimal.c_str(), nullptr, localeC());
    std::fesetround(FE_TONEAREST);
    if (abajo == arriba)
        return x < abajo ? -1 : (x > abajo ? 1 : 0);
    if (x <= abajo)
        return -1;
    return 1;
}

void comprobarTexto(long double valor, QChar separador, const QString &entrada)
{
    QString texto;
    try {
        texto = platform::FloatToStr(valor, separador);
    } catch (const platform::OverflowError &) {
        comprobar(!std::isfinite(valor), "error de desbordamiento con un valor finito", entrada);
        return;
    }
    comprobar(std::isfinite(valor), "texto para un valor infinito o NaN", entrada, texto);
    const QString minusculas = texto.toLower();
    comprobar(!minusculas.contains(QLatin1String("inf")) && !minusculas.contains(QLatin1String("nan")),
              "texto como inf o nan", entrada, texto);

    const Decimal d = analizar(texto, separador, entrada);
    if (valor == 0) {
        comprobar(d.cifras.empty(), "cero escrito \"0\"", entrada, texto);
        return;
    }
    comprobar(!d.cifras.empty(), "valor no nulo escrito \"0\"", entrada, texto);
    comprobar(d.negativo == std::signbit(valor), "signo", entrada, texto);

    // Rounded to 15 digits D = N * 10^(exponente - 14) with 15-digit N: the
    // magnitude lies in [D - half a unit below, D + half a unit), where the
    // unit below is ten times smaller when D is a power of ten.
    std::string quince = d.cifras;
    quince.resize(15, '0');
    const unsigned long long n = std::stoull(quince);
    const long double magnitud = std::fabs(valor);
    const bool potenciaDeDiez = d.cifras == "1";
    const std::string bajo = potenciaDeDiez ? decimalC(n * 100 - 5, d.exponente - 16)
                                            : decimalC(n * 10 - 5, d.exponente - 15);
    const std::string alto = decimalC(n * 10 + 5, d.exponente - 15);
    comprobar(compararExacto(magnitud, bajo) >= 0 && compararExacto(magnitud, alto) < 0,
              "redondeado a 15 cifras, empates lejos del cero", entrada, texto, mostrarValor(valor));

    // Read back, the text gives the rounded value.
    const std::string redondeado = (d.negativo ? "-" : "") + decimalC(n, d.exponente - 14);
    const long double esperado = strtold_l(redondeado.c_str(), nullptr, localeC());
    long double leido = 0;
    try {
        leido = platform::StrToFloat(texto, separador);
    } catch (const platform::ConversionError &error) {
        falla("el texto de un número no se lee", entrada, texto, error.message());
    }
    comprobar(leido == esperado, "leído de nuevo da el valor redondeado", entrada,
              mostrarValor(leido), mostrarValor(esperado));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    // Ten bytes of the value, little-endian as in memory; shorter inputs are
    // padded with zeros.
    std::uint8_t bytes[10] = {};
    std::memcpy(bytes, datos, std::min<std::size_t>(tamano, sizeof bytes));
    long double valor = 0;
    std::memcpy(&valor, bytes, sizeof bytes);
    const QString entrada = mostrarValor(valor);

    if (!esCanonico(bytes)) {
        // Never computed, so only no crash and no "inf"/"nan" text.
        for (QChar separador : {QChar(u','), QChar(u'.')}) {
            try {
                const QString texto = platform::FloatToStr(valor, separador).toLower();
                comprobar(!texto.contains(QLatin1String("inf")) && !texto.contains(QLatin1String("nan")),
                          "texto como inf o nan", entrada, texto);
            } catch (const platform::OverflowError &) {
            }
        }
        return 0;
    }
    for (QChar separador : {QChar(u','), QChar(u'.')})
        comprobarTexto(valor, separador, entrada);
    return 0;
}
