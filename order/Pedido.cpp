#include "order/Pedido.h"

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

#include <cmath>
#include <utility>

namespace {

// A line's amount added to a total: its text read back with the separator it
// was shown with, and added in extended precision. Every total of the order
// is added up here, so the same lines in the same order give the same value.
long double sumar(long double total, const Pedido::Linea &linea)
{
    const long double suma = platform::ReadNumber(linea.importe, linea.separador) + total;
    if (!std::isfinite(suma))
        throw platform::OverflowError(QStringLiteral("Floating point overflow"));
    return suma;
}

// Lines added up in order onto a total; a line whose amount does not read,
// or that would take the total beyond range, is left out, as when it was added.
long double sumarLineas(long double total, const QList<Pedido::Linea> &lineas)
{
    for (const Pedido::Linea &linea : lineas) {
        try {
            total = sumar(total, linea);
        } catch (const platform::Exception &) {
            // Not counted when it was added either.
        }
    }
    return total;
}

} // namespace

Pedido::Pedido(QString carpetaDiario, DiarioPedido::Gancho gancho, QObject *parent, DiarioPedido::Reloj reloj)
    : QObject(parent)
    , m_diario(std::move(carpetaDiario), std::move(gancho), std::move(reloj))
{
}

Pedido::~Pedido() = default;

Pedido::Linea Pedido::lineaDe(const Campos &campos)
{
    const QString &primera = campos.referencia.isEmpty() ? campos.kvr : campos.referencia;
    return {primera + u'=' + campos.kvr + QStringLiteral("= ") + campos.cantidad + QStringLiteral(" = ")
                + campos.importe,
            campos.importe, campos.separador};
}

void Pedido::anadir(const Campos &campos)
{
    const Linea linea = lineaDe(campos);
    // On the disk before it is shown: no line shown is ever lost.
    const bool guardado = m_diario.anotar(linea);
    emit diarioAnotado(guardado);
    incorporar(linea);
    seguirGuardado(guardado);
    m_total = sumar(m_total, linea);
    emit totalCambiado();
}

void Pedido::quitar(qsizetype indice)
{
    if (indice < 0 || indice >= m_lineas.size())
        return;
    const bool guardado = m_diario.quitar(indice);
    emit diarioAnotado(guardado);
    const Linea linea = m_lineas.takeAt(indice);
    m_sinCopiar = !m_lineas.isEmpty();
    emit lineaQuitada(indice, linea.texto);
    seguirGuardado(guardado);
    m_total = sumarLineas(0, m_lineas);
    emit totalCambiado();
}

void Pedido::incorporar(const Linea &linea)
{
    m_lineas.append(linea);
    m_sinCopiar = true;
    emit lineaAnadida(linea.texto);
}

long double Pedido::totalDe(const QList<DiarioPedido::Pendiente> &pendientes)
{
    long double total = 0;
    for (const DiarioPedido::Pendiente &pendiente : pendientes)
        total = sumarLineas(total, pendiente.lineas);
    return total;
}

// The lines come back as they were shown, and the total is added up again
// from their amounts in the same order: the same value, the same text.
void Pedido::restaurar(const QList<DiarioPedido::Pendiente> &pendientes)
{
    QStringList textos;
    bool sumado = false;
    for (const DiarioPedido::Pendiente &pendiente : pendientes) {
        for (const Linea &linea : pendiente.lineas) {
            m_lineas.append(linea);
            textos << linea.texto;
            try {
                m_total = sumar(m_total, linea);
                sumado = true;
            } catch (const platform::Exception &) {
                // The line stays and the total does not change, as when it was added.
            }
        }
    }
    if (!textos.isEmpty()) {
        m_sinCopiar = true;
        emit lineasRestauradas(textos);
    }
    if (sumado)
        emit totalCambiado();
    const bool guardado = m_diario.restaurar(pendientes);
    emit diarioAnotado(guardado);
    seguirGuardado(guardado);
}

void Pedido::seguirGuardado(bool guardado)
{
    if (guardado && !m_diario.aviso().isEmpty())
        emit avisoDiario(m_diario.aviso());
    if (guardado == m_guardado)
        return;
    m_guardado = guardado;
    emit guardadoCambiado(guardado);
}

QString Pedido::textoParaCopiar() const
{
    QString texto;
    for (const Linea &linea : m_lineas)
        texto += linea.texto + QStringLiteral("\r\n");
    return texto;
}

void Pedido::anotarPortapapeles(const QString &texto)
{
    if (m_sinCopiar && texto == textoParaCopiar())
        m_sinCopiar = false;
}
