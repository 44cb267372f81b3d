#pragma once

#include "catalogue/BombaConst.h"

#include <QString>

#include <span>
#include <vector>

// The pump catalogue as the window holds it: nine parallel columns indexed
// by record number 1..NumBombas (there is no record 0); a loaded catalogue
// file has as many records as pumps.
class CatalogoBombas
{
public:
    template<typename T>
    class Columna
    {
    public:
        [[nodiscard]] T &operator[](int record) { return m_cells.at(index(record)); }
        [[nodiscard]] const T &operator[](int record) const { return m_cells.at(index(record)); }

    private:
        friend class CatalogoBombas;
        static std::size_t index(int record) { return static_cast<std::size_t>(record - 1); }
        std::vector<T> m_cells = std::vector<T>(NumBombas);
    };

    // The content that CargarBombas loads; the built-in catalogue by default.
    explicit CatalogoBombas(const ContenidoBombas &contenido = BombasIncorporadas);
    explicit CatalogoBombas(std::span<const BombaConst> contenido);

    // Writes every cell of records 1..NumBombas from the content; touches nothing else.
    void CargarBombas();

    // The content the next CargarBombas loads.
    void UsarContenido(std::span<const BombaConst> contenido) { m_contenido = contenido; }
    // The records the last CargarBombas wrote (NumBombas before the first).
    [[nodiscard]] int NumRegistros() const { return int(Codigo.m_cells.size()); }

    // Clears the outputs, then copies those of every record whose Codigo equals
    // the code exactly; the highest-numbered match wins.
    void DatosBomba(const QString &codigo, long double &coste, long double &pvpDolz,
                    long double &precioIntercambio, QString &refDolz, QString &refAirtex,
                    QString &refKVR, long double &precioInternet) const;

    Columna<QString> Codigo;
    Columna<QString> RefDolz;
    Columna<QString> RefAirtex;
    Columna<QString> RefKVR;
    Columna<QString> Aplicaciones;
    Columna<long double> Coste;
    Columna<long double> PVPDolz;
    Columna<long double> PrecioIntercambio;
    Columna<long double> PrecioInternet;

private:
    std::span<const BombaConst> m_contenido;
};
