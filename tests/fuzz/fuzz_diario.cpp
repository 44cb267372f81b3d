// The order journal's reader on any bytes: it never fails but with a
// reason, a journal it reads is written back to the same lines, the same
// bytes with CR LF line ends read the same, and a line written is read back
// as it was, or dropped whole when cut short.
// The first byte chooses: bit 0, the checks of the bytes' lines are made
// right first (else the fuzzer would seldom get past them); bit 1, the line
// written is taken from the bytes as UTF-16; the rest, where the line's
// fields are split and where the written journal is cut.

#include "Comprobar.h"

#include "order/FormatoDiario.h"

namespace {

// Every line's check, after its last tab, made right.
QByteArray conComprobaciones(const QByteArray &datos)
{
    QByteArray resultado;
    qsizetype inicio = 0;
    for (qsizetype fin = datos.indexOf('\n'); fin >= 0; fin = datos.indexOf('\n', inicio)) {
        const QByteArray linea = datos.mid(inicio, fin - inicio);
        const qsizetype corte = linea.lastIndexOf('\t');
        resultado += corte < 0 ? linea : linea.left(corte + 1) + FormatoDiario::comprobacion(linea.left(corte));
        resultado += '\n';
        inicio = fin + 1;
    }
    return resultado + datos.mid(inicio);
}

QString textoLineas(const QList<FormatoDiario::Linea> &lineas)
{
    QString texto;
    for (const FormatoDiario::Linea &linea : lineas)
        texto += QString(linea.separador) + u'|' + linea.importe + u'|' + linea.texto + u'\n';
    return texto;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    if (tamano == 0)
        return 0;
    const std::uint8_t modo = datos[0];
    QByteArray bytes(reinterpret_cast<const char *>(datos + 1), static_cast<qsizetype>(tamano - 1));
    if ((modo & 1) != 0)
        bytes = conComprobaciones(bytes);

    // Any bytes: lines, or a reason and none.
    const FormatoDiario::Lectura lectura = FormatoDiario::leerBytes(bytes);
    const QString entrada = QString::fromLatin1(bytes);
    comprobar(lectura.motivo.isEmpty() || (lectura.lineas.isEmpty() && lectura.danadas.isEmpty() && !lectura.ultimaRota),
              "una lectura fallida no da líneas", entrada, lectura.motivo);
    // Damaged lines are named by their number, after the first line, once each.
    bool enOrden = true;
    for (qsizetype i = 0; i < lectura.danadas.size(); ++i)
        enOrden = enOrden && lectura.danadas[i] > (i == 0 ? 1 : lectura.danadas[i - 1]);
    comprobar(enOrden, "las líneas dañadas, en orden y tras la primera", entrada, lectura.motivo);
    if (!bytes.contains('\r')) {
        // As a Windows editor saves it.
        const FormatoDiario::Lectura conCrLf = FormatoDiario::leerBytes(QByteArray(bytes).replace("\n", "\r\n"));
        comprobar(conCrLf.motivo == lectura.motivo && conCrLf.lineas == lectura.lineas
                      && conCrLf.danadas == lectura.danadas && conCrLf.ultimaRota == lectura.ultimaRota,
                  "con CR LF se lee igual", entrada, textoLineas(conCrLf.lineas), textoLineas(lectura.lineas));
    }
    if (lectura.motivo.isEmpty()) {
        QByteArray otra = FormatoDiario::cabecera();
        for (const FormatoDiario::Linea &linea : lectura.lineas)
            otra += FormatoDiario::registro(linea);
        const FormatoDiario::Lectura releida = FormatoDiario::leerBytes(otra);
        comprobar(releida.motivo.isEmpty() && releida.lineas == lectura.lineas && releida.danadas.isEmpty()
                      && !releida.ultimaRota,
                  "lo leído se escribe y se lee igual", entrada, textoLineas(releida.lineas),
                  textoLineas(lectura.lineas));
    }

    // One line from the bytes as text: its separator, its amount, its text.
    const QString texto = textoDeBytes(datos + 1, tamano - 1, (modo & 2) != 0);
    const QChar separador = texto.isEmpty() ? QChar(u',') : texto.front();
    const QString resto = texto.mid(1);
    const qsizetype corte = (modo >> 2) % (resto.size() + 1);
    const FormatoDiario::Linea linea{resto.mid(corte), resto.left(corte), separador};
    const QByteArray cabecera = FormatoDiario::cabecera();
    const QByteArray escrito = cabecera + FormatoDiario::registro(linea);
    const FormatoDiario::Lectura leida = FormatoDiario::leerBytes(escrito);
    comprobar(leida.motivo.isEmpty() && leida.lineas == QList<FormatoDiario::Linea>{linea} && !leida.ultimaRota,
              "leer(cabecera() + registro(x)) == x", texto, textoLineas(leida.lineas), textoLineas({linea}));

    // Cut anywhere within the line, it is dropped whole.
    const qsizetype largo = escrito.size() - cabecera.size();
    const qsizetype resta = 1 + qsizetype(tamano * 7919 % std::size_t(largo));
    const FormatoDiario::Lectura cortada = FormatoDiario::leerBytes(QByteArrayView(escrito).first(escrito.size() - resta));
    comprobar(cortada.motivo.isEmpty() && cortada.lineas.isEmpty() && cortada.ultimaRota == (resta < largo),
              "una línea cortada no se lee", texto, cortada.motivo);
    return 0;
}
