// Cost of one cross-reference lookup: the fill of the 997 rows and the full
// scan are paid on every call, so a hit near the start, a hit in the last row
// and a miss should cost about the same.
#include "BombaConst.h"
#include "UBuscarBomba.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

void buscar(benchmark::State &estado, const QString &referencia)
{
    for (auto _ : estado) {
        QString codigo = UBuscarBomba::BuscarCodigo(referencia);
        benchmark::DoNotOptimize(codigo);
    }
}

void BM_BuscarCodigo_AlPrincipio(benchmark::State &estado)
{
    buscar(estado, QString::fromUtf8(EquivalenciasIncorporadas[2].referencia));
}

void BM_BuscarCodigo_AlFinal(benchmark::State &estado)
{
    buscar(estado, QString::fromUtf8(EquivalenciasIncorporadas.back().referencia));
}

void BM_BuscarCodigo_ConBlancos(benchmark::State &estado)
{
    buscar(estado, QStringLiteral("  ") + QString::fromUtf8(EquivalenciasIncorporadas[2].referencia) + u'\t');
}

void BM_BuscarCodigo_SinCoincidencia(benchmark::State &estado)
{
    buscar(estado, QStringLiteral("NO-EXISTE-123"));
}

// The share of a lookup that goes to refilling the table.
void BM_LlenarEquivalencias(benchmark::State &estado)
{
    for (auto _ : estado) {
        UBuscarBomba::LlenarEquivalencias();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LlenarEquivalencias);
BENCHMARK(BM_BuscarCodigo_AlPrincipio);
BENCHMARK(BM_BuscarCodigo_AlFinal);
BENCHMARK(BM_BuscarCodigo_ConBlancos);
BENCHMARK(BM_BuscarCodigo_SinCoincidencia);

BENCHMARK_MAIN();
