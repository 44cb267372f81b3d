// StrToFloat and the reading of a field (ReadNumber) on any text, with the
// decimal comma and the decimal point: a text is accepted exactly when it is
// in the number grammar and its value is finite, an accepted text gives the
// correctly rounded value, a refused one the conversion error quoting it.

#include "Comprobar.h"

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// The number grammar as a state machine, written apart from the reader:
// blanks, sign, digits, separator and digits (at least one digit or the
// separator), exponent letter, sign and digits, blanks.
enum Estado { Inicio, Signo, Entera, Fraccion, Exponente, SignoExponente, DigitosExponente, Final, Error };
enum Clase { Blanco, MasMenos, Digito, Separador, LetraE, Otro };

// One row per state, one column per class:
// Blanco, MasMenos, Digito, Separador, LetraE, Otro.
constexpr std::array<std::array<Estado, 6>, 8> Transiciones = {{
    {Inicio, Signo, Entera, Fraccion, Error, Error},              // Inicio
    {Error, Error, Entera, Fraccion, Error, Error},               // Signo
    {Final, Error, Entera, Fraccion, Exponente, Error},           // Entera
    {Final, Error, Fraccion, Error, Exponente, Error},            // Fraccion
    {Error, SignoExponente, DigitosExponente, Error, Error, Error}, // Exponente
    {Error, Error, DigitosExponente, Error, Error, Error},        // SignoExponente
    {Final, Error, DigitosExponente, Error, Error, Error},        // DigitosExponente
    {Final, Error, Error, Error, Error, Error},                   // Final
}};

Clase clase(QChar c, QChar separador)
{
    const char16_t u = c.unicode();
    if (c == separador)
        return Separador;
    if (u == u' ')
        return Blanco;
    if (u == u'+' || u == u'-')
        return MasMenos;
    if (u >= u'0' && u <= u'9')
        return Digito;
    if (u == u'e' || u == u'E')
        return LetraE;
    return Otro;
}

bool enGramatica(const QString &texto, QChar separador)
{
    Estado estado = Inicio;
    for (QChar c : texto) {
        estado = Transiciones[estado][clase(c, separador)];
        if (estado == Error)
            return false;
    }
    return estado == Entera || estado == Fraccion || estado == DigitosExponente || estado == Final;
}

// The value of a text in the grammar, by the C library: blanks dropped, the
// separator written as '.', read in the C locale. A mantissa of a bare
// separator is a zero strtold does not take; its value is a signed zero.
long double valorDeReferencia(const QString &texto, QChar separador)
{
    std::string c;
    bool hayDigitosEnMantisa = false;
    bool enExponente = false;
    for (QChar ch : texto) {
        if (ch == u' ')
            continue;
        if (ch == separador) {
            c += '.';
            continue;
        }
        if (ch == u'e' || ch == u'E')
            enExponente = true;
        else if (!enExponente && ch >= u'0' && ch <= u'9')
            hayDigitosEnMantisa = true;
        c += static_cast<char>(ch.unicode());
    }
    if (!hayDigitosEnMantisa)
        return c.front() == '-' ? -0.0L : 0.0L;
    char *fin = nullptr;
    const long double valor = strtold_l(c.c_str(), &fin, localeC());
    comprobar(fin == c.c_str() + c.size(), "strtold leyó el texto entero", texto, QString::fromLatin1(c));
    return valor;
}

QString mostrarValor(long double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", v);
    return QString::fromLatin1(buffer);
}

void comprobarLectura(const QString &leido, QChar separador, bool comoCampo, const QString &entrada)
{
    // ReadNumber reads the field with a "0" in front of it.
    const QString convertido = comoCampo ? QLatin1Char('0') + leido : leido;
    bool aceptado = true;
    long double valor = 0;
    try {
        valor = comoCampo ? platform::ReadNumber(leido, separador) : platform::StrToFloat(leido, separador);
    } catch (const platform::ConversionError &error) {
        aceptado = false;
        const QString esperado = QLatin1Char('\'') + convertido + QStringLiteral("' is not a valid floating point value");
        comprobar(error.message() == esperado, "mensaje del error de conversión", entrada, error.message(), esperado);
    }

    const bool enLaGramatica = enGramatica(convertido, separador);
    if (!enLaGramatica) {
        comprobar(!aceptado, "texto fuera de la gramática aceptado", entrada, mostrarValor(valor));
        return;
    }
    const long double esperado = valorDeReferencia(convertido, separador);
    if (std::isinf(esperado)) {
        comprobar(!aceptado, "valor fuera del rango aceptado", entrada, mostrarValor(valor));
        return;
    }
    comprobar(aceptado, "texto de la gramática rechazado", entrada, {}, mostrarValor(esperado));
    comprobar(valor == esperado && std::signbit(valor) == std::signbit(esperado),
              "valor redondeado correctamente", entrada, mostrarValor(valor), mostrarValor(esperado));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    if (tamano == 0)
        return 0;
    // The first byte chooses how the rest becomes text; each text is read
    // with both separators, as a text and as a field.
    const bool utf16 = (datos[0] & 1) != 0;
    const QString texto = textoDeBytes(datos + 1, tamano - 1, utf16);
    for (QChar separador : {QChar(u','), QChar(u'.')}) {
        comprobarLectura(texto, separador, false, texto);
        comprobarLectura(texto, separador, true, texto);
    }
    return 0;
}
