#pragma once

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The order's journal: every order line, written to the disk before the
// window shows it, so that an order outlives whatever ends the program
// (a crash, a kill, a power cut, the end of the session). Each running
// window has a file of its own in the journal folder, created at its first
// line and removed when its order ends normally; a file left behind is an
// order that can be restored at the next start.
//
// The file is UTF-8 text: a first line naming the format and its version,
// then one line per order line, ended by a line feed (the end mark) and
// carrying its own CRC-32 (the check). A last line without its end mark
// was being written when the program stopped: it is dropped, never read.
class DiarioPedido
{
public:
    // One order line as it was added: the memo's line, the amount text read
    // into the total, and the decimal separator it was read with.
    struct Linea
    {
        QString texto;
        QString importe;
        QChar separador;
        friend bool operator==(const Linea &, const Linea &) = default;
    };

    // What a journal file holds. A reason is given when it cannot be read.
    struct Lectura
    {
        QList<Linea> lineas;
        // A last line cut short while it was being written.
        bool ultimaRota = false;
        QString motivo;
    };

    // An order that a window no longer running left behind.
    struct Pendiente
    {
        QString archivo;
        QList<Linea> lineas;
    };

    // A file that could not be read, and where it was moved.
    struct Danado
    {
        QString archivo;
        QString motivo;
        QString apartadoEn;
    };

    struct Revision
    {
        QList<Pendiente> pendientes;
        QList<Danado> danados;
    };

    static constexpr int Version = 1;
    // Orders the user chose not to restore: the newest ones are kept.
    static constexpr int ApartadosGuardados = 5;

    // The hook runs between writing a line and sending it to the disk.
    explicit DiarioPedido(QString carpeta, std::function<void()> trasEscribir = {});
    ~DiarioPedido();
    DiarioPedido(const DiarioPedido &) = delete;
    DiarioPedido &operator=(const DiarioPedido &) = delete;

    // Writes one line and waits for the disk. On the first failure it
    // returns false, error() tells why, and the journal writes no more.
    [[nodiscard]] bool anotar(const Linea &linea);
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &carpeta() const { return m_carpeta; }
    // This window's file; empty until its first line.
    [[nodiscard]] QString archivo() const;

    // The order ended normally: its journal goes.
    void terminar();

    // The orders left by windows no longer running, oldest first. Files that
    // cannot be read are moved aside. The pending ones stay reserved to this
    // window until restored or set aside.
    [[nodiscard]] Revision revisar();
    // The pending order's lines become part of this window's journal.
    void adoptar(const Pendiente &pendiente);
    // Keeps the pending order beside the others under a dated name.
    void apartar(const Pendiente &pendiente);

    [[nodiscard]] static Lectura leer(const QString &archivo);
    [[nodiscard]] static QByteArray cabecera(int version = Version);
    [[nodiscard]] static QByteArray registro(const Linea &linea);

private:
    [[nodiscard]] bool crear(const QByteArray &lineas);
    [[nodiscard]] bool escribir(const QByteArray &lineas);
    bool fallar(const QString &motivo);
    [[nodiscard]] QString moverAparte(const QString &archivo, const QString &prefijo);
    void soltar(const QString &archivo);

    QString m_carpeta;
    std::function<void()> m_trasEscribir;
    QString m_nombre;
    QFile m_archivo;
    std::unique_ptr<QLockFile> m_bloqueo;
    QHash<QString, std::shared_ptr<QLockFile>> m_reservados;
    QString m_error;
};
