#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QScreen;
class QWidget;

// The window's fixed design, fitted to the screen it stands on. The design
// is drawn at the system's scale (the screen's device pixel ratio) where the
// whole window, frame included, fits that screen's work area; otherwise at
// the largest scale below it that fits: every control's place and size and
// every font of the design's style sheet are multiplied by one factor, so
// the design keeps its proportions and its text is drawn at the screen's own
// resolution, sharp. Below a legible size (the design at 80 % of its size)
// the window stops shrinking and the user moves it to see the rest.
//
// The fit is made per window, from the screen the window is on, and made
// again when the window goes to another screen, when that screen's scale
// or size changes, or when its work area does (a panel added or moved), so
// it holds where each screen has a scale of its own (Windows' per-monitor
// scaling).
class EscalaVentana : public QObject
{
    Q_OBJECT

public:
    // The least scale shown: the design at 80 % of its size.
    static constexpr qreal EscalaMinima = 0.8;

    // Takes the design from the window's controls as they stand, built from
    // the design; exterior is the design's outer size, frame included, and
    // clienteMinimo the least client area that holds every control.
    EscalaVentana(QWidget *ventana, QSize exterior, QSize clienteMinimo);

    // Fits the window now, once its frame is known, and again from then on
    // whenever its screen, the screen's scale or its work area changes.
    void seguirPantalla();

    // The factor the design is drawn at over the system's scale: 1 where
    // the design fits, less where it does not.
    [[nodiscard]] qreal factor() const { return m_factor; }

    // The factor at which a client area, in a frame, fits an area of the
    // screen: at most 1, and no less than the least scale allows at the
    // system's scale. All sizes in the screen's logical pixels.
    [[nodiscard]] static qreal factorQueCabe(QSize cliente, QMargins marco, QSize area, qreal escalaSistema);

    // A design style sheet with its sizes multiplied by a factor: fonts in
    // fractional points (pixel sizes of a font are whole), other sizes in
    // whole pixels. logicalDpi converts pixels to points.
    [[nodiscard]] static QString estiloEscalado(const QString &estilo, qreal factor, qreal logicalDpi);

    // A rectangle of the design multiplied by a factor: its edges are
    // rounded, so controls that meet in the design still meet.
    [[nodiscard]] static QRect escalar(const QRect &rect, qreal factor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pedirAjuste();
    void ajustar();
    void aplicar(qreal factor);
    void vigilar(QScreen *pantalla);

    struct Control
    {
        QPointer<QWidget> widget;
        QRect lugar;
        // For a label, the design's x where the next control to its right
        // on its row begins, which its text must not run under; 0: none.
        int tope = 0;
    };
    void colocar(const Control &control, qreal factor);
    static void ajustarLetra(QLabel *etiqueta, int ancho);

    QWidget *m_ventana;
    QSize m_exterior;
    QSize m_clienteMinimo;
    QString m_estilo;
    QList<Control> m_controles;
    qreal m_factor = 1;
    bool m_siguiendo = false;
    bool m_ajustePedido = false;
    // The work area of the last fit, while the system's own placing of the
    // window that follows it is checked; null after.
    QRect m_areaComprobada;
    QPointer<QScreen> m_pantalla;
    QList<QMetaObject::Connection> m_conexionesPantalla;
};
