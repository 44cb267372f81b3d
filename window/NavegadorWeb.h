#pragma once

#include <QUrl>
#include <QWidget>

class MotorWeb;

// The browser pane. The web engine is costly to load and start, so it is
// loaded, and its view created inside the pane, only when the first page
// is requested.
class NavegadorWeb : public QWidget
{
    Q_OBJECT

public:
    explicit NavegadorWeb(QWidget *parent = nullptr);

    // Starts loading the page and returns at once. Throws platform::Exception
    // when the engine cannot be loaded.
    void Navigate(const QUrl &url);

    // Folder of the engine module; empty for the program's own library folder.
    void setCarpetaMotor(const QString &carpeta);

    // The engine's web view; null until the first page is requested.
    [[nodiscard]] QWidget *vista() const { return m_vista; }
    [[nodiscard]] QUrl direccion() const { return m_direccion; }

signals:
    void navegacionIniciada(const QUrl &url);

private:
    [[nodiscard]] MotorWeb *cargarMotor() const;

    MotorWeb *m_motor = nullptr;
    QWidget *m_vista = nullptr;
    QUrl m_direccion;
    QString m_carpetaMotor;
};
