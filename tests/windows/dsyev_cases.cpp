// Calls the host's DSYEV (gateway/lapack.hpp) on a fixed set of symmetric
// matrices and prints the results as the case host prints outputs, so that
// they can be compared the same way.  Built for Linux (Debian's LAPACK) and
// for both Windows widths, where the call goes through the import library of
// libmwlapack.dll to the stand-in, with integers of the pointer width.
//   dsyev_cases values   eigenvalues with JOBZ "N"
//   dsyev_cases all      also eigenvalues and eigenvectors with JOBZ "V"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gateway/lapack.hpp"
#include "hosts/bit_pattern.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct symmetric_case {
    std::string label;
    int n;
    std::vector<double> a;  // column-major; only the upper triangle is meant to be read
};

// Each output an n x columns double array.
void print(const char* kind, const std::string& label, const std::vector<std::vector<double>>& outputs, int n) {
    std::string text = std::string(kind) + " " + label + "\n";
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        text += "  ";
        text += std::to_string(k + 1);
        text += ": ";
        text += std::to_string(n);
        text += 'x';
        text += std::to_string(n > 0 ? outputs[k].size() / static_cast<std::size_t>(n) : 1);
        for (double x : outputs[k]) {
            text += ' ';
            text += bit_pattern(x);
        }
        text += '\n';
    }
    std::fputs(text.c_str(), stdout);
}

std::vector<symmetric_case> cases() {
    std::vector<symmetric_case> list;
    list.push_back({"order-zero", 0, {}});
    list.push_back({"one-by-one", 1, {-2.5}});
    list.push_back({"two-by-two", 2, {2, 1, 1, 2}});
    list.push_back({"diagonal-unsorted", 3, {3, 0, 0, 0, -1, 0, 0, 0, 3}});
    symmetric_case second{"second-difference-12", 12, std::vector<double>(144, 0.0)};
    for (int i = 0; i < 12; ++i) {
        second.a[i * 12 + i] = 2;
        if (i + 1 < 12) second.a[(i + 1) * 12 + i] = second.a[i * 12 + i + 1] = -1;
    }
    list.push_back(second);
    for (int n : {5, 17}) {
        symmetric_case random{"random-" + std::to_string(n), n, std::vector<double>(static_cast<std::size_t>(n) * n)};
        std::uint64_t state = 1000 + n;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                state = state * 6364136223846793005u + 1442695040888963407u;
                const double x = static_cast<double>(static_cast<std::int64_t>(state >> 11) - (std::int64_t{1} << 52)) / 4503599627370496.0;
                // Below the diagonal a value DSYEV must not read with UPLO "U".
                random.a[j * n + i] = i <= j ? x : 1e300;
            }
        list.push_back(random);
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool vectors = argc > 1 && std::strcmp(argv[1], "all") == 0;
    for (const symmetric_case& c : cases()) {
        const lapack_int n = c.n, lwork = 3 * c.n > 1 ? 3 * c.n : 1;
        for (const char* jobz : {"N", "V"}) {
            if (*jobz == 'V' && !vectors) continue;
            std::vector<double> a = c.a, w(c.n > 0 ? c.n : 1, -7.0), work(static_cast<std::size_t>(lwork));
            lapack_int info = -99;
            const lapack_int lda = n > 0 ? n : 1;
            LAPACK_DSYEV(jobz, "U", &n, a.empty() ? w.data() : a.data(), &lda, w.data(), work.data(), &lwork, &info, 1, 1);
            if (info != 0) std::fprintf(stderr, "%s: info %d\n", c.label.c_str(), static_cast<int>(info));
            w.resize(static_cast<std::size_t>(c.n));
            if (*jobz == 'N') print("dsyev-values", c.label, {w}, c.n);
            else print("dsyev-vectors", c.label, {w, a}, c.n);
            if (info != 0) return 1;
        }
    }
    return 0;
}
