#pragma once

#include <QElapsedTimer>
#include <QUrl>
#include <QWidget>

class MotorWeb;
class QKeyEvent;
class QThread;

// The browser pane. The web engine is costly to load and start, so the
// window opens without it. Asked to warm up, the pane gets it ready once the
// window is on screen and idle: the module's libraries load on a worker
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

    // Whether to warm the engine up once the pane is first painted.
    void setCalentar(bool calentar) { m_calentar = calentar; }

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
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    [[nodiscard]] QString archivoMotor() const;
    [[nodiscard]] MotorWeb *motor();
    [[nodiscard]] QWidget *pagina() const;
    [[nodiscard]] bool tabuladorEnPagina(QObject *watched, QKeyEvent *tecla);
    void calentar();
    void esperarCarga();
    void siguientePaso();
    void crearVista();
    void alTerminarCarga(bool cargada);

    bool m_calentar = false;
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
