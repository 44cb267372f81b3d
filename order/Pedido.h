#pragma once

#include "order/DiarioPedido.h"

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The order being built: its lines as they were added and their total. It
// is the one place where amounts are added up, for a line added, for orders
// left behind and restored, and for the total told before restoring them:
// the same lines always give the same total, to the last bit of its 80 bits.
//
// Every line is on the disk, in the order's journal, before anyone is told
// of it; a journal that fails keeps no line out of the order. Whoever shows
// the order follows its signals.
class Pedido : public QObject
{
    Q_OBJECT

public:
    using Linea = DiarioPedido::Linea;

    // The shown pump's fields, as they stand when the line is added.
    struct Campos
    {
        QString referencia;
        QString kvr;
        QString cantidad;
        QString importe;
        // The separator the amount is read with.
        QChar separador;
    };

    explicit Pedido(QString carpetaDiario, DiarioPedido::Gancho gancho = {}, QObject *parent = nullptr,
                    DiarioPedido::Reloj reloj = {});
    ~Pedido() override;

    // "R=K= 2 = 25,4": the reference (the code when the reference is empty),
    // the code, the quantity and the amount, as they stand.
    [[nodiscard]] static Linea lineaDe(const Campos &campos);

    // Adds the line of these fields: to the journal first (diarioAnotado),
    // then to the order, whatever the journal said (lineaAnadida), then its
    // amount to the total (totalCambiado). An amount that does not read, or
    // a total beyond range, throws a platform::Exception: the line stays in
    // the order and the total as it was.
    void anadir(const Campos &campos);

    // Takes the line at that place back: out of the journal first
    // (diarioAnotado), then out of the order (lineaQuitada); the total is
    // then the remaining lines' amounts added up in their order, as if only
    // they had been added (totalCambiado), and the order counts as not
    // copied while it has lines. A place outside the order does nothing.
    void quitar(qsizetype indice);

    [[nodiscard]] const QList<Linea> &lineas() const { return m_lineas; }
    [[nodiscard]] long double total() const { return m_total; }

    // The orders that windows no longer running left behind, oldest first.
    [[nodiscard]] DiarioPedido::Revision revisar() { return m_diario.revisar(); }
    // Their total as restoring them would leave it, lines whose amount does
    // not read left out.
    [[nodiscard]] static long double totalDe(const QList<DiarioPedido::Pendiente> &pendientes);
    // Their lines follow this order's, in the order given, told all at once
    // (lineasRestauradas: an order of a quarter of a million lines is shown
    // in one step, not line by line), then the total; then the journal
    // takes them over (diarioAnotado).
    void restaurar(const QList<DiarioPedido::Pendiente> &pendientes);
    // Keeps them aside instead; false, with the journal's error, when they stay.
    [[nodiscard]] bool apartar(const QList<DiarioPedido::Pendiente> &pendientes)
    {
        return m_diario.apartar(pendientes);
    }

    // The order ended normally: its journal goes. False, with the journal's
    // error, when it stays, to be offered again.
    [[nodiscard]] bool terminar() { return m_diario.borrarArchivos(); }

    // What the order hands to the clipboard: every line ended by CR LF.
    [[nodiscard]] QString textoParaCopiar() const;
    // The clipboard now holds this text: once it is the whole order, as
    // textoParaCopiar() gives it, the order counts as copied until a line
    // is added.
    void anotarPortapapeles(const QString &texto);
    // Lines were added since the order was last copied whole.
    [[nodiscard]] bool sinCopiar() const { return m_sinCopiar; }
    // The user chose to give the lines not copied up.
    void cerrarSinCopiar() { m_sinCopiar = false; }

    // The journal's folder, and why its last write failed (empty when it
    // worked); the file of this order, empty until its first line.
    [[nodiscard]] const QString &carpetaDiario() const { return m_diario.carpeta(); }
    [[nodiscard]] const QString &errorDiario() const { return m_diario.error(); }
    [[nodiscard]] QString archivoDiario() const { return m_diario.archivo(); }
    // Every line of the order is on the disk: false from the first write the
    // journal refuses until one that takes the whole order again.
    [[nodiscard]] bool guardado() const { return m_guardado; }

signals:
    // The journal took the order's lines (guardado), or refused them; its
    // error() tells why. Every later line tries again.
    void diarioAnotado(bool guardado);
    // guardado() changed, told once the order holds what was asked (the
    // line added, taken back or restored), and only when it changes.
    void guardadoCambiado(bool guardado);
    // A write worked, yet the user should know something of it (a journal
    // that cannot be removed, this order's file gone from the disk).
    void avisoDiario(const QString &texto);
    void lineaAnadida(const QString &texto);
    void lineaQuitada(qsizetype indice, const QString &texto);
    void lineasRestauradas(const QStringList &textos);
    void totalCambiado();

private:
    void incorporar(const Linea &linea);
    // What a write of the journal leaves to be told.
    void seguirGuardado(bool guardado);

    DiarioPedido m_diario;
    QList<Linea> m_lineas;
    long double m_total = 0;
    bool m_sinCopiar = false;
    bool m_guardado = true;
};
