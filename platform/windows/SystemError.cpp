#include "platform/SystemError.h"

#include <windows.h>

namespace platform {

namespace {

// Not in MinGW's headers.
constexpr DWORD ErrorDiskQuotaExceeded = 1295;

// The errors a file on a disk meets, in the program's language whatever the
// system's.
QString knownText(DWORD code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return QStringLiteral("no queda espacio en el disco");
    case ErrorDiskQuotaExceeded: return QStringLiteral("se ha agotado el espacio de disco asignado al usuario");
    case ERROR_ACCESS_DENIED: return QStringLiteral("permiso denegado");
    case ERROR_WRITE_PROTECT: return QStringLiteral("el disco es de solo lectura");
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return QStringLiteral("error de entrada/salida del disco");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return QStringLiteral("no existe el archivo o la carpeta");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return QStringLiteral("ya existe un archivo con ese nombre");
    case ERROR_FILENAME_EXCED_RANGE: return QStringLiteral("el nombre es demasiado largo");
    case ERROR_TOO_MANY_OPEN_FILES: return QStringLiteral("hay demasiados archivos abiertos");
    case ERROR_SHARING_VIOLATION: return QStringLiteral("el archivo está en uso");
    case ERROR_LOCK_VIOLATION: return QStringLiteral("otro programa tiene reservado el archivo");
    case ERROR_DIRECTORY: return QStringLiteral("una parte de la ruta no es una carpeta");
    // Network and other file systems that refuse a step, in Spanish on a
    // system whose own texts are in another language too.
    case ERROR_INVALID_PARAMETER: return QStringLiteral("el parámetro no es correcto");
    case ERROR_INVALID_FUNCTION: return QStringLiteral("función incorrecta");
    case ERROR_NOT_SUPPORTED: return QStringLiteral("no se admite la solicitud");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return QStringLiteral("no queda memoria");
    default: return QString();
    }
}

} // namespace

QString SystemErrorText(int code)
{
    const auto error = DWORD(code);
    if (const QString known = knownText(error); !known.isEmpty())
        return known;
    // The system's own text, in Spanish where it has it, else in its language.
    wchar_t *buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_SPANISH, SUBLANG_DEFAULT),
                                    reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    if (length == 0)
        length = ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length > 0 ? QString::fromWCharArray(buffer, length).trimmed() : QString();
    if (buffer != nullptr)
        ::LocalFree(buffer);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return QStringLiteral("%1, error %2 del sistema").arg(text).arg(code);
}

} // namespace platform
