#pragma once

#include <QChar>
#include <QCoreApplication>
#include <QEvent>

#ifdef Q_OS_WIN
#include <QAbstractEventDispatcher>

#include <windows.h>
#endif

// The regional separator the test windows read (their options ask for it
// here); a test changes it and then announces the change as the system would.
inline QChar &separadorPruebas()
{
    static QChar separador = u',';
    return separador;
}

inline void cambiarSeparador(QChar separador)
{
    separadorPruebas() = separador;
#ifdef Q_OS_WIN
    // Windows sends WM_SETTINGCHANGE naming "intl" to the top-level windows,
    // handed to the application's native filters; Qt makes no event of it
    // (workaround W9 in docs/workarounds.md).
    static const wchar_t seccion[] = L"intl";
    MSG aviso{};
    aviso.message = WM_SETTINGCHANGE;
    aviso.lParam = reinterpret_cast<LPARAM>(seccion);
    qintptr resultado = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &aviso, &resultado);
#else
    // Elsewhere the application object is told, as the toolkit would be.
    QEvent aviso(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &aviso);
#endif
}

// A separator for as long as the guard lives: set and announced, then the
// one before put back and announced, however the test ends, so the next
// test starts with the usual one.
class SeparadorPrueba
{
public:
    explicit SeparadorPrueba(QChar separador)
        : m_anterior(separadorPruebas())
    {
        cambiarSeparador(separador);
    }
    ~SeparadorPrueba() { cambiarSeparador(m_anterior); }

    SeparadorPrueba(const SeparadorPrueba &) = delete;
    SeparadorPrueba &operator=(const SeparadorPrueba &) = delete;

private:
    QChar m_anterior;
};
