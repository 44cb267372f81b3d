#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QUrl>
#include <QWidget>

class MotorWeb;
class QKeyEvent;
class QThread;

// The browser pane. The web engine is costly to load and start, and costs
// its memory from then on (its processes several times the window's own),
// so the window opens without it. Asked to warm up, the pane gets it ready at
// the first sign that a page will be wanted (the user starting to type a
// reference, going to the list): the module's libraries load on a worker
// thread, then the engine starts and a hidden view is made, one step per
// turn of the event loop. Otherwise, or if a page is asked for first, all
// that happens on the first page. The engine's start, one long step, waits
// for a pause in the user's typing.
class NavegadorWeb : public QWidget
{
    Q_OBJECT

public:
    explicit NavegadorWeb(QWidget *parent = nullptr);
    ~NavegadorWeb() override;

    // Whether to warm the engine up at the first sign of use: a key or a
    // mouse press in one of the controls given to calentarAlUsar (or in
    // their children), the focus entering one of those given as alEntrar,
    // or the pane.
    void setCalentar(bool calentar) { m_calentar = calentar; }
    void calentarAlUsar(const QList<QWidget *> &alPulsar, const QList<QWidget *> &alEntrar);
    // Whether the engine is on its way: warming up, warm, or showing pages.
    [[nodiscard]] bool motorPedido() const { return m_carga != nullptr || m_motor != nullptr; }

    // Starts loading the page and returns at once. Throws platform::Exception
    // when the engine cannot be loaded.
    void Navigate(const QUrl &url);

    // The engine module: its folder, absolute or from the program's folder,
    // and its file name.
    void setMotor(const QString &carpeta, const QString &archivo);

    // The page's zoom, the factor the window's design is drawn at: the page
    // scales with the pane.
    void setEscala(qreal escala);

    // The engine's web view; null until the engine is warm or a page is
    // requested, hidden until the first page.
    [[nodiscard]] QWidget *vista() const { return m_vista; }
    [[nodiscard]] QUrl direccion() const { return m_direccion; }
    // The page shown did not load.
    [[nodiscard]] bool sinCargar() const { return m_sinCargar; }

signals:
    void navegacionIniciada(const QUrl &url);
    // The warm-up is over: the engine runs and its view waits hidden.
    void motorListo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    [[nodiscard]] QString archivoMotor() const;
    [[nodiscard]] MotorWeb *motor();
    [[nodiscard]] QWidget *pagina() const;
    [[nodiscard]] bool tabuladorEnPagina(QObject *watched, QKeyEvent *tecla);
    [[nodiscard]] bool anunciaPagina(QObject *watched, const QEvent *event) const;
    void anticipar();
    void calentar();
    void esperarCarga();
    void siguientePaso();
    void crearVista();
    void alTerminarCarga(bool cargada);

    bool m_calentar = false;
    // The controls whose use starts the warm-up, and their children.
    QList<QObject *> m_alPulsar;
    QList<QObject *> m_alEntrar;
    QThread *m_carga = nullptr;
    QElapsedTimer m_ultimaEntrada; // the user's last key or click during the warm-up
    MotorWeb *m_preparado = nullptr; // written by the worker, read once it ends
    MotorWeb *m_motor = nullptr;
    QWidget *m_vista = nullptr;
    QUrl m_direccion;
    qreal m_escala = 1;
    // The pane's name in the design, which a screen reader says as the page takes the focus.
    QString m_nombre;
    // The page shown did not load: the pane keeps the focus, named so, and a
    // reader does not read the engine's error page in fragments.
    bool m_sinCargar = false;
    QString m_carpetaMotor;
    QString m_archivoMotor;
};
