#pragma once

#include <QtPlugin>

#include <functional>

class QUrl;
class QWidget;

// The web engine behind the browser pane. It lives in a module of its own,
// loaded once the window is up: linking it into the program would cost every
// start the engine's libraries, whether a page is ever shown or not.
//
// Each system has one engine module, a Qt plugin whose root object implements
// this interface; the pane loads it by file name (CargadorMotor). Every member
// is the engine's own: where it cannot do something, its result says so.
class MotorWeb
{
public:
    virtual ~MotorWeb() = default;

    // Starts the engine, on the GUI thread; later calls do nothing.
    virtual void iniciar() = 0;
    // A new web view showing no page, owned by the parent; starts the engine if needed.
    [[nodiscard]] virtual QWidget *crearVista(QWidget *parent) = 0;
    // Starts loading the address into a view made by crearVista; returns at once.
    virtual void cargar(QWidget *vista, const QUrl &url) = 0;
    // Has the engine tell, each time a page of the view ends loading, whether
    // it loaded. False, and never a call, where the engine cannot tell.
    virtual bool alTerminarCarga(QWidget *vista, std::function<void(bool cargada)> aviso) = 0;
    // Draws the view's pages at the given factor of their own size. False
    // where the engine follows the system's scale itself and takes no other.
    virtual bool escalar(QWidget *vista, qreal factor) = 0;
};

#define MotorWeb_iid "es.trevanto.ConsultarBombasAgua.MotorWeb/5.0"
Q_DECLARE_INTERFACE(MotorWeb, MotorWeb_iid)

// What a module's metadata may ask of the loader before its libraries load,
// as a JSON object in its Q_PLUGIN_METADATA file:
//   "contextoOpenGLCompartido": true  -- the application's shared OpenGL
//                                        context (ContextoOpenGLCompartido.h)
//   "banderasChromium": ["--switch", "--switch=value"]
//                                     -- switches added to those the
//                                        environment gives Qt WebEngine
//                                        (QTWEBENGINE_CHROMIUM_FLAGS), but
//                                        for a switch the environment
//                                        already names, which stays the user's
inline constexpr char MotorWebPideContextoOpenGL[] = "contextoOpenGLCompartido";
inline constexpr char MotorWebPideBanderas[] = "banderasChromium";
