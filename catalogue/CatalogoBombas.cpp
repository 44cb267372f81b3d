#include "catalogue/CatalogoBombas.h"

CatalogoBombas::CatalogoBombas(const ContenidoBombas &contenido)
    : m_contenido(contenido)
{
}

CatalogoBombas::CatalogoBombas(std::span<const BombaConst> contenido)
    : m_contenido(contenido)
{
}

void CatalogoBombas::CargarBombas()
{
    const std::size_t registros = m_contenido.size();
    for (auto *columna : {&Codigo, &RefDolz, &RefAirtex, &RefKVR, &Aplicaciones})
        columna->m_cells.resize(registros);
    for (auto *columna : {&Coste, &PVPDolz, &PrecioIntercambio, &PrecioInternet})
        columna->m_cells.resize(registros);
    for (int registro = 1; registro <= int(registros); ++registro) {
        const BombaConst &bomba = m_contenido[static_cast<std::size_t>(registro - 1)];
        Codigo[registro] = QString::fromUtf8(bomba.codigo);
        RefDolz[registro] = QString::fromUtf8(bomba.refDolz);
        RefAirtex[registro] = QString::fromUtf8(bomba.refAirtex);
        RefKVR[registro] = QString::fromUtf8(bomba.refKVR);
        Aplicaciones[registro] = QString::fromUtf8(bomba.aplicaciones);
        Coste[registro] = bomba.coste;
        PVPDolz[registro] = bomba.pvpDolz;
        PrecioIntercambio[registro] = bomba.precioIntercambio;
        PrecioInternet[registro] = bomba.precioInternet;
    }
}

void CatalogoBombas::DatosBomba(const QString &codigo, long double &coste, long double &pvpDolz,
                                long double &precioIntercambio, QString &refDolz, QString &refAirtex,
                                QString &refKVR, long double &precioInternet) const
{
    // A copy taken before the outputs are cleared: the code may be passed in
    // one of them.
    const QString buscado = codigo;
    coste = 0;
    pvpDolz = 0;
    precioIntercambio = 0;
    precioInternet = 0;
    refDolz = QString();
    refAirtex = QString();
    refKVR = QString();
    for (int registro = 1; registro <= NumRegistros(); ++registro) {
        if (buscado == Codigo[registro]) {
            coste = Coste[registro];
            pvpDolz = PVPDolz[registro];
            precioIntercambio = PrecioIntercambio[registro];
            refDolz = RefDolz[registro];
            refAirtex = RefAirtex[registro];
            refKVR = RefKVR[registro];
            precioInternet = PrecioInternet[registro];
        }
    }
}
