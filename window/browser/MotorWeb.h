#pragma once

#include <QObject>

#include <functional>

class QString;
class QUrl;
class QWidget;

// The web engine behind the browser pane. It lives in a module of its own,
// loaded once the window is up: linking it into the program would cost every
// start the engine's libraries, whether a page is ever shown or not.
class MotorWeb
{
public:
    virtual ~MotorWeb() = default;

    // Loads the engine and what it needs; safe on any thread, and called
    // before the rest. False, with the reason, if the engine cannot be loaded.
    [[nodiscard]] virtual bool preparar(QString &error) = 0;
    // Starts the engine, on the GUI thread; later calls do nothing.
    virtual void iniciar() = 0;
    // A new web view showing no page, owned by the parent; starts the engine if needed.
    [[nodiscard]] virtual QWidget *crearVista(QWidget *parent) = 0;
    // Starts loading the address into a view made by crearVista; returns at once.
    virtual void cargar(QWidget *vista, const QUrl &url) = 0;
    // Has the engine tell, each time a page of the view ends loading, whether
    // it loaded. An engine that cannot tell never calls.
    virtual void alTerminarCarga(QWidget *vista, std::function<void(bool cargada)> aviso)
    {
        Q_UNUSED(vista);
        Q_UNUSED(aviso);
    }
};

#define MotorWeb_iid "es.trevanto.ConsultarBombasAgua.MotorWeb/4.0"
Q_DECLARE_INTERFACE(MotorWeb, MotorWeb_iid)

// Each engine module exports one function by this name, of this type: it
// gives the module's engine, a QObject implementing MotorWeb made on the
// first call and kept for the rest of the run, or null with the reason.
inline constexpr char MotorDelModuloNombre[] = "motorDelModulo";
using MotorDelModulo = QObject *(*)(QString *error);
