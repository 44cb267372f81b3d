#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

// For the slow reference scans: their branches would only add noise to the
// coverage that guides the fuzzer, and each comparison hook costs time.
#define SIN_COBERTURA __attribute__((no_sanitize("coverage")))

// The C library's own "C" locale, for reading numbers the reference way
// whatever the process's locale.
inline locale_t localeC()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// A broken property: says which, shows the texts involved and aborts, so
// libFuzzer keeps the input that broke it.
[[noreturn]] inline void falla(const char *propiedad, const QString &entrada = {},
                               const QString &obtenido = {}, const QString &esperado = {})
{
    const auto mostrar = [](const QString &t) {
        // Code units in hexadecimal: blanks and control characters stay visible.
        QByteArray hex;
        for (QChar c : t)
            hex += QByteArray::number(c.unicode(), 16) + ' ';
        return QByteArray("\"") + t.toUtf8() + "\" [" + hex.trimmed() + "]";
    };
    std::fprintf(stderr, "\n*** %s\n  entrada:  %s\n  obtenido: %s\n  esperado: %s\n", propiedad,
                 mostrar(entrada).constData(), mostrar(obtenido).constData(), mostrar(esperado).constData());
    std::abort();
}

inline void comprobar(bool cumple, const char *propiedad, const QString &entrada = {},
                      const QString &obtenido = {}, const QString &esperado = {})
{
    if (!cumple)
        falla(propiedad, entrada, obtenido, esperado);
}

// Raw bytes as a text: one character per byte (Latin-1), which keeps the
// dictionary's words intact, or two bytes per UTF-16 code unit, which reaches
// every character, lone surrogates included.
inline QString textoDeBytes(const std::uint8_t *datos, std::size_t tamano, bool utf16)
{
    if (!utf16)
        return QString::fromLatin1(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    QString texto(static_cast<qsizetype>(tamano / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        texto[i] = QChar(static_cast<char16_t>(datos[2 * i] | (datos[2 * i + 1] << 8)));
    return texto;
}

// Blanks and control characters: the codes that trimming removes.
inline bool esBlanco(QChar c)
{
    return c.unicode() <= 32;
}
