#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QWidget;

// A supplier's catalogue file put in the place of the catalogue in use: by
// the program's argument, a file dropped on the window, or the file type's
// double click. Every line is checked first; a file with a fault changes
// nothing and is told by its first faults; a good one is told by what it
// changes and used only once the user says so and it is on the disk. The
// stored catalogue is used from the next start on; a key and the make box's
// menu go back to the built-in one.
class CargaCatalogo : public QObject
{
    Q_OBJECT

public:
    // The file's extension, as the file type is registered.
    static inline const QString Extension = QStringLiteral("catbombas");

    // `alCambiar` runs once another catalogue is in use.
    CargaCatalogo(QWidget *ventana, QComboBox *cajaMarca, QString carpeta, std::function<void()> alCambiar);

    // Checks a file, tells what it changes and, if the user loads it, stores
    // it and puts it in use. True when it is in use.
    bool ofrecer(const QString &ruta);
    // Asks, removes the stored catalogue and uses the built-in one.
    bool volverAlIncorporado();

    // At start, before the window: the newest catalogue stored in the folder,
    // if it reads without a fault; one that does not is set aside (renamed
    // with ".danado" added) and the built-in catalogue is used. Gives what the
    // user is to be told, or empty text.
    [[nodiscard]] static QString usarGuardado(const QString &carpeta);

    // "Catálogo de 14/12/2026 (KVR)", for the tooltips.
    [[nodiscard]] static QString descripcion();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QString guardar(const QByteArray &bytes) const;

    QWidget *m_ventana;
    QComboBox *m_cajaMarca;
    QString m_carpeta;
    std::function<void()> m_alCambiar;
};
