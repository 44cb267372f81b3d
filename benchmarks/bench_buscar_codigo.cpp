// Cost of one cross-reference lookup: the fill of the 997 rows and the full
// scan are paid on every call, so a hit near the start, a hit in the last row
// and a miss should cost about the same. Beside them, the search by key that
// follows a miss (the exact scan, then one look into the key table) and the
// references offered when that misses too: the key's share is the difference
// between BM_BuscarReferencia_PorClave and BM_BuscarCodigo_SinCoincidencia.
#include "catalogue/BombaConst.h"
#include "catalogue/BusquedaPorClave.h"
#include "catalogue/UBuscarBomba.h"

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

void BM_BuscarReferencia_Exacta(benchmark::State &estado)
{
    const QString referencia = QString::fromUtf8(EquivalenciasIncorporadas.back().referencia);
    for (auto _ : estado) {
        UBuscarBomba::Hallazgo hallazgo = UBuscarBomba::BuscarReferencia(referencia);
        benchmark::DoNotOptimize(hallazgo);
    }
}

void BM_BuscarReferencia_PorClave(benchmark::State &estado)
{
    const QString referencia = QStringLiteral("030 121 055 s");
    for (auto _ : estado) {
        UBuscarBomba::Hallazgo hallazgo = UBuscarBomba::BuscarReferencia(referencia);
        benchmark::DoNotOptimize(hallazgo);
    }
}

void BM_ReferenciasParecidas(benchmark::State &estado)
{
    const QString referencia = QStringLiteral("03012105S");
    for (auto _ : estado) {
        QStringList parecidas = UBuscarBomba::ReferenciasParecidas(referencia);
        benchmark::DoNotOptimize(parecidas);
    }
}

} // namespace

BENCHMARK(BM_LlenarEquivalencias);
BENCHMARK(BM_BuscarCodigo_AlPrincipio);
BENCHMARK(BM_BuscarCodigo_AlFinal);
BENCHMARK(BM_BuscarCodigo_ConBlancos);
BENCHMARK(BM_BuscarCodigo_SinCoincidencia);
BENCHMARK(BM_BuscarReferencia_Exacta);
BENCHMARK(BM_BuscarReferencia_PorClave);
BENCHMARK(BM_ReferenciasParecidas);

BENCHMARK_MAIN();
