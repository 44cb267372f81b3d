#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

#include <locale.h>

namespace platform {

namespace {

// The errors a file on a disk meets, in the program's language whatever the
// system's.
QString knownText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("no queda espacio en el disco");
    case EDQUOT: return QStringLiteral("se ha agotado el espacio de disco asignado al usuario");
    case EACCES:
    case EPERM: return QStringLiteral("permiso denegado");
    case EROFS: return QStringLiteral("el disco es de solo lectura");
    case EIO: return QStringLiteral("error de entrada/salida del disco");
    case ENOENT: return QStringLiteral("no existe el archivo o la carpeta");
    case ENOTDIR: return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR: return QStringLiteral("es una carpeta");
    case EEXIST: return QStringLiteral("ya existe un archivo con ese nombre");
    case ELOOP: return QStringLiteral("es un enlace simbólico");
    case ENAMETOOLONG: return QStringLiteral("el nombre es demasiado largo");
    case EMFILE:
    case ENFILE: return QStringLiteral("hay demasiados archivos abiertos");
    case ENOLCK: return QStringLiteral("el sistema no puede reservar el archivo");
    case EBUSY: return QStringLiteral("el archivo está en uso");
    case EFBIG: return QStringLiteral("el archivo es demasiado grande");
    case ENOMEM: return QStringLiteral("no queda memoria");
    default: return QString();
    }
}

} // namespace

QString SystemErrorText(int code)
{
    if (const QString known = knownText(code); !known.isEmpty())
        return known;
    // The system's own text, in Spanish where its catalogue has it.
    // The locale's character type too: with the messages' alone, it stays
    // "C", and every accented letter of the catalogue comes out as "?".
    QString text;
    if (const locale_t spanish = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "es_ES.UTF-8", static_cast<locale_t>(nullptr))) {
        text = QString::fromUtf8(::strerror_l(code, spanish));
        ::freelocale(spanish);
    } else {
        text = QString::fromLocal8Bit(std::strerror(code));
    }
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return QStringLiteral("%1, error %2 del sistema").arg(text).arg(code);
}

} // namespace platform
