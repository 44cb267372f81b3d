#include "window/CargaCatalogo.h"

#include "catalogue/ArchivoCatalogo.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/DurableFolder.h"
#include "platform/FileOperations.h"
#include "platform/LockedFile.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/SystemError.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

// The stored catalogues: catalogo-000001.catbombas, -000002..., the highest
// number the newest. A number, not the time: a clock set back would make a
// new file look older.
const QString PrefijoGuardado = QStringLiteral("catalogo-");
const QString SufijoApartado = QStringLiteral(".danado");

QStringList guardados(const QString &carpeta)
{
    return QDir(carpeta).entryList({PrefijoGuardado + QStringLiteral("*.") + CargaCatalogo::Extension},
                                   QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// The file's bytes, or the reason they could not be read.
struct Contenido
{
    QByteArray bytes;
    QString error;
};

Contenido leerArchivo(const QString &ruta)
{
    platform::LockedFile archivo;
    switch (archivo.openExisting(ruta, ArchivoCatalogo::TamanoMaximo, platform::LockedFile::Locking::None)) {
    case platform::LockedFile::Opened::Yes:
        break;
    case platform::LockedFile::Opened::NotRegular:
        return {{}, QStringLiteral("no es un archivo")};
    case platform::LockedFile::Opened::TooLarge:
        return {{}, QStringLiteral("el archivo ocupa más de %1 MB").arg(ArchivoCatalogo::TamanoMaximo / (1024 * 1024))};
    case platform::LockedFile::Opened::HeldElsewhere:
    case platform::LockedFile::Opened::NotOwned: // asked without the lock: never given
    case platform::LockedFile::Opened::Failed:
        return {{}, platform::SystemErrorText(archivo.error())};
    }
    Contenido c;
    c.bytes.resize(archivo.size());
    qint64 leidos = 0;
    while (leidos < c.bytes.size()) {
        const qint64 n = archivo.read(c.bytes.data() + leidos, c.bytes.size() - leidos);
        if (n < 0)
            return {{}, platform::SystemErrorText(archivo.error())};
        if (n == 0)
            break;
        leidos += n;
    }
    c.bytes.truncate(leidos);
    return c;
}

QString fallosEnTexto(const QList<ArchivoCatalogo::Fallo> &fallos)
{
    QStringList lineas;
    for (qsizetype i = 0; i < fallos.size() && i < ArchivoCatalogo::FallosMostrados; ++i)
        lineas.append(ArchivoCatalogo::Texto(fallos[i]));
    if (fallos.size() > ArchivoCatalogo::FallosMostrados)
        lineas.append(QStringLiteral("y %1 errores más.").arg(fallos.size() - ArchivoCatalogo::FallosMostrados));
    return lineas.join(u'\n');
}

QString catalogoEnUso()
{
    return QStringLiteral("Sigue en uso el catálogo de %1.").arg(ArchivoCatalogo::FechaLegible(CatalogoEnUso::Fecha()));
}

} // namespace

CargaCatalogo::CargaCatalogo(QWidget *ventana, QComboBox *cajaMarca, QString carpeta, std::function<void()> alCambiar)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_cajaMarca(cajaMarca)
    , m_carpeta(std::move(carpeta))
    , m_alCambiar(std::move(alCambiar))
{
    // Drops reach the widget under the pointer that accepts them, or the
    // first of its parents that does: the window takes them all, and the
    // application's filter sees them before an edit field would take a
    // file's name as text.
    m_ventana->setAcceptDrops(true);
    qApp->installEventFilter(this);

    auto *volver = new QAction(m_ventana);
    volver->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    volver->setShortcutContext(Qt::WindowShortcut);
    connect(volver, &QAction::triggered, this, [this] { (void)volverAlIncorporado(); });
    m_ventana->addAction(volver);
}

QString CargaCatalogo::descripcion()
{
    return QStringLiteral("Catálogo de %1 (%2)")
        .arg(ArchivoCatalogo::FechaLegible(CatalogoEnUso::Fecha()), CatalogoEnUso::Proveedor());
}

bool CargaCatalogo::ofrecer(const QString &ruta)
{
    const QString nombre = QFileInfo(ruta).fileName();
    const Contenido contenido = leerArchivo(ruta);
    if (!contenido.error.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No se puede leer el catálogo %1: %2.\n%3")
                                  .arg(nombre, contenido.error, catalogoEnUso()),
                              m_ventana);
        return false;
    }
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(contenido.bytes);
    if (!lectura.fallos.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No se carga el catálogo %1: tiene %2 %3.\n\n%4\n\n%5")
                                  .arg(nombre)
                                  .arg(lectura.fallos.size())
                                  .arg(lectura.fallos.size() == 1 ? QStringLiteral("error") : QStringLiteral("errores"))
                                  .arg(fallosEnTexto(lectura.fallos), catalogoEnUso()),
                              m_ventana);
        return false;
    }
    const QString pregunta = ArchivoCatalogo::Resumen(CatalogoEnUso::Actual(), lectura.catalogo)
        + QStringLiteral("\n\nProveedor: %1.\nLas líneas ya añadidas al pedido no cambian. Las otras ventanas "
                         "del programa siguen con su catálogo hasta que se abran de nuevo.")
              .arg(lectura.catalogo.proveedor);
    if (!platform::AskToProceed(pregunta, QStringLiteral("Cargar"), QStringLiteral("Cancelar"), m_ventana))
        return false;
    const QString error = guardar(contenido.bytes);
    if (!error.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No se puede guardar el catálogo en %1: %2.\n%3")
                                  .arg(QDir::toNativeSeparators(m_carpeta), error, catalogoEnUso()),
                              m_ventana);
        return false;
    }
    CatalogoEnUso::Usar(lectura.catalogo);
    if (m_alCambiar)
        m_alCambiar();
    return true;
}

// Written whole under a name no reader looks for, sent to the disk, then
// renamed (DurableFolder): a stored catalogue is always either the old one or
// the new one whole. The older ones go only once the new one's name is on the
// disk.
QString CargaCatalogo::guardar(const QByteArray &bytes) const
{
    const platform::DurableFolder carpeta(m_carpeta, QStringLiteral(".nuevo"));
    if (const int codigo = carpeta.make(); codigo != 0)
        return QStringLiteral("no se puede crear la carpeta: ") + platform::SystemErrorText(codigo);
    const QStringList anteriores = guardados(m_carpeta);
    int numero = 0;
    for (const QString &a : anteriores)
        numero = std::max(numero, a.mid(PrefijoGuardado.size()).section(u'.', 0, 0).toInt());
    const QString destino = QDir(m_carpeta).filePath(
        QStringLiteral("%1%2.%3").arg(PrefijoGuardado).arg(numero + 1, 6, 10, QLatin1Char('0')).arg(Extension));
    // A part left by a stop while an earlier load was writing it.
    (void)carpeta.remove(destino + QStringLiteral(".nuevo"));
    platform::LockedFile archivo;
    if (const int codigo = carpeta.writeWhole(destino, bytes, archivo); codigo != 0)
        return platform::SystemErrorText(codigo);
    archivo.close();
    // The new one is in place: an older one left by a failed removal is
    // older by its number, and the next start reads the newest.
    for (const QString &a : anteriores)
        (void)carpeta.remove(QDir(m_carpeta).filePath(a));
    (void)carpeta.sync();
    return {};
}

bool CargaCatalogo::volverAlIncorporado()
{
    const QString fecha = ArchivoCatalogo::FechaLegible(CatalogoEnUso::Incorporado().fecha);
    if (CatalogoEnUso::EsIncorporado() && guardados(m_carpeta).isEmpty()) {
        platform::ShowMessage(QStringLiteral("Ya está en uso el catálogo incorporado, de %1.").arg(fecha), m_ventana);
        return false;
    }
    if (!platform::AskToProceed(QStringLiteral("¿Volver al catálogo incorporado en el programa, de %1? "
                                               "El catálogo cargado (%2) deja de usarse, también al abrir "
                                               "el programa de nuevo.")
                                    .arg(fecha, descripcion()),
                                QStringLiteral("Volver"), QStringLiteral("Cancelar"), m_ventana))
        return false;
    // A stored catalogue that stays, or whose removal may not be on the disk,
    // is used again at the next start: the clerk is told, with the reason.
    const platform::DurableFolder carpeta(m_carpeta, QStringLiteral(".nuevo"));
    QString queda;
    int codigo = 0;
    for (const QString &a : guardados(m_carpeta)) {
        const QString ruta = QDir(m_carpeta).filePath(a);
        if (const int fallo = carpeta.remove(ruta); fallo != 0) {
            queda = ruta;
            codigo = fallo;
        }
    }
    if (const int fallo = carpeta.sync(); fallo != 0 && codigo == 0) {
        queda = m_carpeta;
        codigo = fallo;
    }
    CatalogoEnUso::UsarIncorporado();
    if (m_alCambiar)
        m_alCambiar();
    if (codigo != 0)
        platform::ShowMessage(QStringLiteral("No se puede quitar el catálogo guardado %1 (%2): al abrir el "
                                             "programa de nuevo se usará otra vez.")
                                  .arg(QDir::toNativeSeparators(queda), platform::SystemErrorText(codigo)),
                              m_ventana);
    return true;
}

QString CargaCatalogo::usarGuardado(const QString &carpeta)
{
    const QStringList lista = guardados(carpeta);
    if (lista.isEmpty())
        return {};
    const QString ruta = QDir(carpeta).filePath(lista.last());
    const Contenido contenido = leerArchivo(ruta);
    QString motivo = contenido.error;
    if (motivo.isEmpty()) {
        const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(contenido.bytes);
        if (lectura.fallos.isEmpty()) {
            CatalogoEnUso::Usar(lectura.catalogo);
            return {};
        }
        motivo = ArchivoCatalogo::Texto(lectura.fallos.front());
    }
    const QString apartado = ruta + SufijoApartado;
    (void)platform::RemoveFile(apartado);
    const int codigo = platform::RenameFile(ruta, apartado);
    if (codigo == 0)
        (void)platform::SyncFolder(carpeta);
    const QString fecha = ArchivoCatalogo::FechaLegible(CatalogoEnUso::Fecha());
    if (codigo != 0)
        return QStringLiteral("El catálogo guardado %1 está dañado (%2) y no se puede apartar (%3). Se usa el "
                              "catálogo incorporado, de %4.")
            .arg(QDir::toNativeSeparators(ruta), motivo, platform::SystemErrorText(codigo), fecha);
    return QStringLiteral("El catálogo guardado %1 está dañado (%2). Se ha apartado como %3 y se usa el catálogo "
                          "incorporado, de %4. Cargue de nuevo el archivo del proveedor.")
        .arg(QDir::toNativeSeparators(ruta), motivo, QFileInfo(apartado).fileName(), fecha);
}

bool CargaCatalogo::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: the type is looked at first.
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::DragEnter && tipo != QEvent::DragMove && tipo != QEvent::Drop && tipo != QEvent::ContextMenu)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != m_ventana)
        return false;
    switch (tipo) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *arrastre = static_cast<QDragMoveEvent *>(event);
        const QList<QUrl> urls = arrastre->mimeData()->urls();
        if (urls.size() == 1 && urls.front().isLocalFile()) {
            arrastre->setDropAction(Qt::CopyAction);
            arrastre->accept();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *soltar = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = soltar->mimeData()->urls();
        if (urls.size() != 1 || !urls.front().isLocalFile())
            return false;
        soltar->setDropAction(Qt::CopyAction);
        soltar->accept();
        // The box is shown once the drag has ended: the dragging program
        // waits for the drop's answer.
        const QString ruta = urls.front().toLocalFile();
        QMetaObject::invokeMethod(this, [this, ruta] { (void)ofrecer(ruta); }, Qt::QueuedConnection);
        return true;
    }
    case QEvent::ContextMenu:
        if (m_cajaMarca != nullptr && watched == m_cajaMarca->lineEdit()) {
            auto *pedido = static_cast<QContextMenuEvent *>(event);
            QPointer<QMenu> menu = m_cajaMarca->lineEdit()->createStandardContextMenu();
            menu->addSeparator();
            QAction *volver = menu->addAction(QStringLiteral("Volver al catálogo incorporado"));
            volver->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
            connect(volver, &QAction::triggered, this, [this] { (void)volverAlIncorporado(); }, Qt::QueuedConnection);
            menu->exec(pedido->globalPos());
            delete menu;
            return true;
        }
        return false;
    default:
        return false;
    }
}
