#pragma once

#include "TamanosIncorporados.h"

#include <array>

// One pump of the built-in catalogue, as compiled from bombas.csv.
struct BombaConst
{
    const char *codigo;
    const char *refDolz;
    const char *refAirtex;
    const char *refKVR;
    const char *aplicaciones;
    long double coste;
    long double pvpDolz;
    long double precioIntercambio;
    long double precioInternet;
};

// One row of the built-in cross-reference table, as compiled from equivalencias.csv.
struct EquivalenciaConst
{
    const char *marca;
    const char *referencia;
    const char *codigo;
};

// NumBombas and NumEquivalencias, the files' row counts, come with the tables.
using ContenidoBombas = std::array<BombaConst, NumBombas>;

// Generated at build time from catalogue/bombas.csv and catalogue/equivalencias.csv.
extern const ContenidoBombas BombasIncorporadas;
extern const std::array<EquivalenciaConst, NumEquivalencias> EquivalenciasIncorporadas;
