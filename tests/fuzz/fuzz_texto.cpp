// Trim, TrimView and UpperAscii on any text.

#include "Comprobar.h"

#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    if (tamano == 0)
        return 0;
    const QString texto = textoDeBytes(datos + 1, tamano - 1, (datos[0] & 1) != 0);

    // Trimming keeps one piece of the text, cut where everything outside it
    // is blank and its two ends are not.
    const QString recortado = platform::Trim(texto);
    const QStringView vista = platform::TrimView(texto);
    comprobar(vista == recortado, "Trim y TrimView coinciden", texto, recortado, vista.toString());
    comprobar(vista.isEmpty() || (vista.data() >= texto.constData()
                                  && vista.data() + vista.size() <= texto.constData() + texto.size()),
              "TrimView mira dentro del texto", texto);
    const qsizetype inicio = vista.isEmpty() ? 0 : vista.data() - texto.constData();
    const qsizetype fin = inicio + vista.size();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (i < inicio || i >= fin)
            comprobar(esBlanco(texto[i]), "solo se quitan blancos y controles", texto, recortado);
    }
    comprobar(recortado.isEmpty() || (!esBlanco(recortado.front()) && !esBlanco(recortado.back())),
              "sin blancos en los extremos", texto, recortado);
    comprobar(platform::Trim(recortado) == recortado, "recortar dos veces no cambia nada", texto, recortado);

    // Upper-casing changes a-z into A-Z and nothing else.
    const QString mayusculas = platform::UpperAscii(texto);
    comprobar(mayusculas.size() == texto.size(), "misma longitud en mayúsculas", texto, mayusculas);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t antes = texto[i].unicode();
        const char16_t esperado = antes >= u'a' && antes <= u'z' ? static_cast<char16_t>(antes - 32) : antes;
        comprobar(mayusculas[i].unicode() == esperado, "solo a-z pasan a A-Z", texto, mayusculas);
    }
    comprobar(platform::Trim(mayusculas) == platform::UpperAscii(recortado),
              "recortar y poner en mayúsculas conmutan", texto, platform::Trim(mayusculas));
    return 0;
}
