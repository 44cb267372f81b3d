#pragma once

#include "catalogue/CatalogoBombas.h"
#include "window/OpcionesVentana.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class CuadroCombinado;
class EscalaVentana;
class QComboBox;
class QKeyEvent;
class BarraAvisos;
class CargaCatalogo;
class GuardiaPulsacion;
class TeclasVentana;
class Pedido;
class PreguntasPedido;

namespace Ui {
class TForm1;
}
namespace platform {
class DecimalSeparator;
}
namespace UBuscarBomba {
struct BusquedaPegada;
}

// The consultation window: look a pump up by any brand's reference or by
// car make, see its references, prices and product page, and build an order.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr, OpcionesVentana opciones = {});
    ~TForm1() override;

    [[nodiscard]] long double totalPedido() const;
    [[nodiscard]] QChar separadorDecimal() const;
    // Loads a supplier's catalogue file in the window's place.
    [[nodiscard]] CargaCatalogo *cargaCatalogo() const { return m_cargaCatalogo; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs one of the window's handlers; an error ends only that handler.
    void ejecutar(void (TForm1::*handler)());
    void conectar();
    static void colorearCaja(QComboBox *caja);

    void FormCreate();
    void FormActivate();
    void CargarMarcas();

    void AnadirALista(const QString &codigo);
    void SeleccionarEnLista();
    void ListBoxBombasClick();
    void Button2Click();

    void Button1Click();
    void ListarEquivalentes();
    void mostrarVariasBombas();
    [[nodiscard]] QString avisoVariasBombas() const;
    void mostrarPartes(const UBuscarBomba::BusquedaPegada &pegada);
    void EReferenciaExit();
    void EReferenciaKeyPress(QChar &key);
    void alSalirDeCaja(Qt::FocusReason razon);
    void prepararTeclado();
    void irAReferencia();
    void irALista();
    void quitarLinea(qsizetype indice);
    void introEnCaja(CuadroCombinado *caja);
    [[nodiscard]] bool teclaDecimalDelTeclado(QKeyEvent *tecla);

    void ECantidadChange();
    void ECosteChange();
    void Button3Click();
    void Memo1DblClick();
    void anotarCopia();
    void mostrarTotal();
    void ofrecerPedidos();

    void catalogoCambiado();
    void mostrarCatalogo();

    void mostrarBomba(const QString &codigo);
    [[nodiscard]] QString textoNumero(long double valor) const;
    [[nodiscard]] long double leerCampo(const QString &texto) const;
    [[nodiscard]] QUrl paginaProducto(const QString &codigo) const;
    void ajustarAlMarco();

    // What a screen reader is told of an action's result.
    void anunciar(const QString &texto);
    [[nodiscard]] QString avisoLista() const;
    [[nodiscard]] QString avisoBusqueda() const;
    [[nodiscard]] QString avisoLinea() const;

    std::unique_ptr<Ui::TForm1> ui;
    OpcionesVentana m_opciones;
    platform::DecimalSeparator *m_separador = nullptr;
    GuardiaPulsacion *m_guardia = nullptr;
    TeclasVentana *m_teclas = nullptr;
    BarraAvisos *m_avisos = nullptr;
    // The order, which the memo and the total show.
    Pedido *m_pedido = nullptr;
    // What the window asks and tells of the order's journal.
    PreguntasPedido *m_preguntas = nullptr;
    bool m_pedidosOfrecidos = false;
    CatalogoBombas Bombas;
    // The pumps the reference last searched stands for, when more than one,
    // and that reference as the box showed it.
    QStringList m_bombasReferencia;
    QString m_referenciaVarias;
    bool m_activadaAntes = false;
    // The focus goes from the make box to the list it filled: no search.
    bool m_irALista = false;
    // What a screen reader was told last, and whether the reference box is
    // being left by the keyboard (its search told only if its result is new).
    QString m_ultimoAviso;
    bool m_saliendo = false;
    bool m_ajustadaAlMarco = false;
    EscalaVentana *m_escala = nullptr;
    CargaCatalogo *m_cargaCatalogo = nullptr;
};
