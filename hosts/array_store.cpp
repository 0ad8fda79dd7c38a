// The in-process array store: our provider of the MX operations for the
// project's test host.  Arrays live on the heap with data of exactly their
// size, so a read past an input's end shows under the address sanitizer.
// An extent that does not fit the 700 names' 32-bit sizes reads there as -1,
// never as a wrapped value; the 730 names give it at the pointer width (and
// -1 where it exceeds even that, in a 32-bit build).
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "gateway/mx.hpp"
#include "hosts/test_host.hpp"

namespace {

struct mx_array {
    test_host::array_class kind;
    std::vector<std::int32_t> dimensions_700;
    std::vector<std::intptr_t> dimensions_730;
    std::size_t count = 0;
    std::unique_ptr<double[]> data;  // doubles, or the bytes of floats for a single array
};

std::unordered_set<mx_array*>& store() {
    static std::unordered_set<mx_array*> arrays;
    return arrays;
}

mx_array* lookup(const std::intptr_t* slot) {
    auto* array = reinterpret_cast<mx_array*>(*slot);
    if (store().count(array) == 0) throw std::logic_error("MX operation on a handle the store does not hold");
    return array;
}

// A new array, or nullptr when its size overflows or the memory cannot be had.
mx_array* create(test_host::array_class kind, const std::vector<std::int64_t>& dimensions) {
    std::size_t count = 1;
    for (std::int64_t d : dimensions) {
        if (d < 0) return nullptr;
        if (__builtin_mul_overflow(count, static_cast<std::size_t>(d), &count)) return nullptr;
    }
    if (static_cast<std::uint64_t>(count) > (std::uint64_t{1} << 40)) return nullptr;
    auto array = std::unique_ptr<mx_array>(new (std::nothrow) mx_array{kind, {}, {}, count, nullptr});
    if (!array) return nullptr;
    for (std::int64_t d : dimensions) {
        array->dimensions_700.push_back(d > INT32_MAX ? -1 : static_cast<std::int32_t>(d));
        array->dimensions_730.push_back(d > INTPTR_MAX ? -1 : static_cast<std::intptr_t>(d));
    }
    if (count != 0) {
        array->data.reset(new (std::nothrow) double[count]);
        if (!array->data) return nullptr;
    }
    store().insert(array.get());
    return array.release();
}

void destroy(mx_array* array) {
    store().erase(array);
    delete array;
}

}  // namespace

extern "C" {

std::intptr_t MXGETPR(const std::intptr_t* array) { return reinterpret_cast<std::intptr_t>(lookup(array)->data.get()); }
std::int32_t MXGETM700(const std::intptr_t* array) { return lookup(array)->dimensions_700[0]; }
std::intptr_t MXGETM730(const std::intptr_t* array) { return lookup(array)->dimensions_730[0]; }
std::int32_t MXGETNUMBEROFDIMENSIONS700(const std::intptr_t* array) {
    return static_cast<std::int32_t>(lookup(array)->dimensions_700.size());
}
std::intptr_t MXGETNUMBEROFDIMENSIONS730(const std::intptr_t* array) {
    return static_cast<std::intptr_t>(lookup(array)->dimensions_730.size());
}
std::intptr_t MXGETDIMENSIONS700(const std::intptr_t* array) {
    return reinterpret_cast<std::intptr_t>(lookup(array)->dimensions_700.data());
}
std::intptr_t MXGETDIMENSIONS730(const std::intptr_t* array) {
    return reinterpret_cast<std::intptr_t>(lookup(array)->dimensions_730.data());
}

std::intptr_t MXCREATEDOUBLEMATRIX700(const std::int32_t* rows, const std::int32_t* columns, const std::int32_t*) {
    mx_array* array = create(test_host::array_class::full_double, {*rows, *columns});
    if (array && array->count) std::memset(array->data.get(), 0, array->count * sizeof(double));
    return reinterpret_cast<std::intptr_t>(array);
}
std::intptr_t MXCREATEDOUBLESCALAR(const double* value) {
    mx_array* array = create(test_host::array_class::full_double, {1, 1});
    if (array) array->data[0] = *value;
    return reinterpret_cast<std::intptr_t>(array);
}

std::int32_t MXISDOUBLE(const std::intptr_t* array) {
    const auto kind = lookup(array)->kind;
    return kind == test_host::array_class::full_double || kind == test_host::array_class::sparse_double;
}
std::int32_t MXISSPARSE(const std::intptr_t* array) {
    return lookup(array)->kind == test_host::array_class::sparse_double;
}

}  // extern "C"

namespace test_host {

input matrix(std::int64_t rows, std::int64_t columns, std::vector<double> column_major) {
    return {array_class::full_double, {rows, columns}, std::move(column_major)};
}
input column(std::vector<double> values) {
    const auto n = static_cast<std::int64_t>(values.size());
    return {array_class::full_double, {n, 1}, std::move(values)};
}
input row(std::vector<double> values) {
    const auto n = static_cast<std::int64_t>(values.size());
    return {array_class::full_double, {1, n}, std::move(values)};
}
input scalar(double value) { return {array_class::full_double, {1, 1}, {value}}; }
input array(std::vector<std::int64_t> dimensions, std::vector<double> column_major) {
    return {array_class::full_double, std::move(dimensions), std::move(column_major)};
}
input single_precision(std::int64_t rows, std::int64_t columns, std::vector<double> values) {
    return {array_class::single, {rows, columns}, std::move(values)};
}
input sparse(std::int64_t rows, std::int64_t columns) { return {array_class::sparse_double, {rows, columns}, {}}; }
input absent() { return {array_class::absent, {}, {}}; }

std::vector<output> call(mex_entry entry, int nlhs, const std::vector<input>& inputs) {
    std::vector<mx_array*> given;
    std::vector<std::intptr_t> prhs;
    for (const input& in : inputs) {
        if (in.kind == array_class::absent) {
            prhs.push_back(0);
            continue;
        }
        mx_array* array = create(in.kind, in.dimensions);
        if (!array) throw std::runtime_error("test input too large");
        if (in.kind == array_class::single) {
            // A single array holds floats: half the bytes of the same count of doubles.
            auto* floats = reinterpret_cast<float*>(array->data.get());
            for (std::size_t i = 0; i < array->count && i < in.values.size(); ++i) floats[i] = static_cast<float>(in.values[i]);
        } else if (in.kind == array_class::full_double) {
            if (in.values.size() != array->count) throw std::logic_error("test input: values do not match dimensions");
            std::copy(in.values.begin(), in.values.end(), array->data.get());
        }
        given.push_back(array);
        prhs.push_back(reinterpret_cast<std::intptr_t>(array));
    }
    const std::unordered_set<mx_array*> before = store();

    // Exactly max(nlhs, 1) output slots and nrhs input slots, so that a module
    // that steps outside them shows under the address sanitizer.
    const std::size_t slots = nlhs > 1 ? static_cast<std::size_t>(nlhs) : 1;
    auto plhs = std::make_unique<std::intptr_t[]>(slots);
    auto prhs_exact = std::make_unique<std::intptr_t[]>(prhs.size() ? prhs.size() : 1);
    std::copy(prhs.begin(), prhs.end(), prhs_exact.get());
    const std::int32_t nl = nlhs, nr = static_cast<std::int32_t>(prhs.size());
    entry(&nl, plhs.get(), &nr, prhs.empty() ? nullptr : prhs_exact.get());

    std::vector<output> outputs(slots);
    for (std::size_t k = 0; k < slots; ++k) {
        auto* array = reinterpret_cast<mx_array*>(plhs[k]);
        if (array == nullptr) continue;
        if (store().count(array) == 0 || before.count(array) != 0) throw std::logic_error("output slot holds no new array");
        output& out = outputs[k];
        out.present = true;
        out.rows = array->dimensions_730[0];
        out.columns = array->dimensions_730[1];
        out.values.assign(array->data.get(), array->data.get() + array->count);
    }
    // Release everything the call created, returned or not, and the inputs.
    std::vector<mx_array*> created;
    for (mx_array* array : store())
        if (before.count(array) == 0) created.push_back(array);
    for (mx_array* array : created) destroy(array);
    for (mx_array* array : given) destroy(array);
    return outputs;
}

std::size_t live_arrays() { return store().size(); }

}  // namespace test_host
