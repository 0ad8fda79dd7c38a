// The routines behind kesmoraldel and sabrevo under names that carry the
// binary128 layer they were compiled with (BENCH_LAYER: ours or libgcc), so
// that bench_binary128 links both builds of the same kernels.
#include <cstdint>

#include "series/bivariate_det_series_full.hpp"
#include "tables/bivariate_det_dense.hpp"

#define LAYER_NAME(name, layer) LAYER_NAME_(name, layer)
#define LAYER_NAME_(name, layer) name##_##layer
#define EXPORTED extern "C" __attribute__((visibility("default")))

EXPORTED void LAYER_NAME(kesmoraldel_routine, BENCH_LAYER)(double* out, const double* A, const double* b,
                                                           std::int32_t m, std::int32_t degree_a,
                                                           std::int32_t degree_b) {
    bivariate_det_series_full(out, A, b, m, degree_a, degree_b);
}

EXPORTED void LAYER_NAME(sabrevo_routine, BENCH_LAYER)(double* out, const double* P, const double* Q,
                                                       std::int32_t m) {
    bivariate_det_dense(out, P, Q, m);
}
