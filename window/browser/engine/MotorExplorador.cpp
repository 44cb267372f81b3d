#include "window/browser/engine/MotorExplorador.h"

#include <QAxWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>

#include <windows.h>
#include <oaidl.h>
#include <urlmon.h>

namespace {

// The shell's web browser control, Shell.Explorer.2.
const QString kControl = QStringLiteral("{8856F961-340A-11D0-A96B-00C04FD705A2}");
// Without it the control renders every page as Internet Explorer 7 would.
// 11001: the newest document mode the control has (IE11 edge mode).
const QString kEmulacion = QStringLiteral(
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
constexpr int kModoMasNuevo = 11001;

const char *const kSinControl = "sinControl";

// The control's own limits, for this process only (nothing in the registry):
// no prompt() box, no pop-up windows, no download the user did not start, no
// script-made window placed over others, no step from the Internet to a
// zone with more rights, no user name and password in an address, and none
// of the old protocols that reach the system (mk:, telnet:).
constexpr INTERNETFEATURELIST kLimites[] = {
    FEATURE_BLOCK_INPUT_PROMPTS,  FEATURE_WEBOC_POPUPMANAGEMENT,          FEATURE_RESTRICT_FILEDOWNLOAD,
    FEATURE_WINDOW_RESTRICTIONS,  FEATURE_ZONE_ELEVATION,                 FEATURE_HTTP_USERNAME_PASSWORD_DISABLE,
    FEATURE_DISABLE_MK_PROTOCOL,  FEATURE_DISABLE_TELNET_PROTOCOL,        FEATURE_RESTRICT_ACTIVEXINSTALL,
    FEATURE_SAFE_BINDTOOBJECT,
};

// COM passes an event's arguments last first; a by-reference VARIANT_BOOL
// set to true cancels what the event announces.
VARIANTARG &argumento(void *argumentos, int cuenta, int indice)
{
    return static_cast<VARIANTARG *>(argumentos)[cuenta - 1 - indice];
}

void cancelar(VARIANTARG &cancel)
{
    if (V_VT(&cancel) == (VT_BYREF | VT_BOOL))
        *V_BOOLREF(&cancel) = VARIANT_TRUE;
}

QString texto(const VARIANTARG &valor)
{
    const VARIANT *v = &valor;
    if (V_VT(v) == (VT_BYREF | VT_VARIANT))
        v = V_VARIANTREF(v);
    if (V_VT(v) == VT_BSTR && V_BSTR(v) != nullptr)
        return QString::fromWCharArray(V_BSTR(v));
    return {};
}

} // namespace

void MotorExplorador::iniciar()
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    // Read by the control when the process first creates one: set it before.
    QSettings emulacion(kEmulacion, QSettings::NativeFormat);
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (emulacion.value(programa).toInt() != kModoMasNuevo)
        emulacion.setValue(programa, kModoMasNuevo);
    for (const INTERNETFEATURELIST limite : kLimites)
        CoInternetSetFeatureEnabled(limite, SET_FEATURE_ON_PROCESS, TRUE);
}

// A missing control is told in the pane, not as an error.
QWidget *MotorExplorador::crearVista(QWidget *parent)
{
    iniciar();
    auto *control = new QAxWidget(parent);
    if (!control->setControl(kControl)) {
        delete control;
        auto *aviso = new QLabel(
                QStringLiteral("El control del navegador de Windows no está disponible: "
                               "las páginas de producto se abren en el navegador predeterminado."),
                parent);
        aviso->setProperty(kSinControl, true);
        // In the pane's font, which the design gives and scales (escalar),
        // not the system's; wrapped where the pane is narrower than the line.
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        aviso->setFont(parent->font());
        return aviso;
    }
    // No dialogs of its own (script errors, certificates): the page just fails.
    control->setProperty("Silent", true);
    control->setProperty("RegisterAsBrowser", false);
    control->setProperty("RegisterAsDropTarget", false);
    // ActiveQt's generic signal hands over every event with its raw
    // arguments, so a by-reference Cancel can be set before the event returns.
    connect(control, &QAxWidget::signal, this,
            [this](const QString &nombre, int cuenta, void *argumentos) { alEvento(nombre, cuenta, argumentos); });
    return control;
}

void MotorExplorador::cargar(QWidget *vista, const QUrl &url)
{
    m_base = url.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (vista->property(kSinControl).toBool()) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (auto *control = qobject_cast<QAxWidget *>(vista))
        control->dynamicCall("Navigate(const QString&)", url.toString());
}

void MotorExplorador::alEvento(const QString &nombre, int cuenta, void *argumentos)
{
    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel):
    // the page, its frames and their scripts stay within the product pages,
    // over http(s); any other scheme (mailto:, tel:, ms-settings:...) is
    // cancelled before the control hands it to the system. The control's own
    // pages (an empty about:blank, res: for a page that failed) pass; other
    // about: addresses carry a page's own markup.
    if (nombre.startsWith(QLatin1String("BeforeNavigate2(")) && cuenta == 7) {
        const QUrl destino(texto(argumento(argumentos, cuenta, 1)));
        const QString esquema = destino.scheme();
        const bool propia = destino == QUrl(QStringLiteral("about:blank")) || esquema == QLatin1String("res");
        const bool web = esquema == QLatin1String("http") || esquema == QLatin1String("https");
        const bool enLaBase = web && !m_base.isEmpty() && m_base.isParentOf(destino);
        if (!propia && !enLaBase)
            cancelar(argumento(argumentos, cuenta, 6));
        return;
    }
    // NewWindow2(ppDisp, Cancel) and NewWindow3(ppDisp, Cancel, Flags, UrlContext, Url): no windows.
    if (nombre.startsWith(QLatin1String("NewWindow2(")) && cuenta == 2)
        cancelar(argumento(argumentos, cuenta, 1));
    else if (nombre.startsWith(QLatin1String("NewWindow3(")) && cuenta == 5)
        cancelar(argumento(argumentos, cuenta, 1));
}

bool MotorExplorador::alTerminarCarga(QWidget *, std::function<void(bool)>)
{
    return false;
}

// The control follows the system's scale itself; the notice of a missing
// control takes the pane's font, which the design's scale has just set.
bool MotorExplorador::escalar(QWidget *vista, qreal)
{
    if (!vista->property(kSinControl).toBool() || vista->parentWidget() == nullptr)
        return false;
    vista->parentWidget()->ensurePolished();
    vista->setFont(vista->parentWidget()->font());
    return true;
}
