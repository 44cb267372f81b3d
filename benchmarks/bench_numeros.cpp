// Number text and number reading run on every change of the cost or the
// quantity, so each conversion should stay around a microsecond.
#include "platform/FloatText.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

const QChar kComma = u',';

void BM_FloatToStr(benchmark::State &state, long double value)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FloatToStr(value, kComma));
}

void BM_StrToFloat(benchmark::State &state, const char *text)
{
    const QString field = QString::fromLatin1(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::StrToFloat(field, kComma));
}

void BM_ReadNumber(benchmark::State &state, const char *text)
{
    const QString field = QString::fromLatin1(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadNumber(field, kComma));
}

} // namespace

BENCHMARK_CAPTURE(BM_FloatToStr, price, 12.40L);
BENCHMARK_CAPTURE(BM_FloatToStr, amount, 12.4L * 3);
BENCHMARK_CAPTURE(BM_FloatToStr, total, 1234.56L + 987.65L + 37.2L);
BENCHMARK_CAPTURE(BM_FloatToStr, one_third, 1.0L / 3);
BENCHMARK_CAPTURE(BM_FloatToStr, tie, 1234567890.015625L);
BENCHMARK_CAPTURE(BM_FloatToStr, tiny, 1e-4000L / 3);

BENCHMARK_CAPTURE(BM_StrToFloat, price, "12,4");
BENCHMARK_CAPTURE(BM_StrToFloat, long_amount, "2259,41000000000");
BENCHMARK_CAPTURE(BM_StrToFloat, one_third, "0,333333333333333");

BENCHMARK_CAPTURE(BM_ReadNumber, empty, "");
BENCHMARK_CAPTURE(BM_ReadNumber, quantity, "2");
BENCHMARK_CAPTURE(BM_ReadNumber, fraction, ",5");
BENCHMARK_CAPTURE(BM_ReadNumber, price, "12,4");

BENCHMARK_MAIN();
