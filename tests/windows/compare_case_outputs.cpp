// Compares what two case hosts printed (hosts/case_host.cpp): the same cases
// in the same order, every output double bit for bit, except for the named
// functions, whose doubles may differ by a relative tolerance (their
// eigenvalues come from different LAPACK builds).
//   compare_case_outputs FILE_A FILE_B [--tolerance REL NAME...]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const char* path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

double value_of(const std::string& hex) {
    const std::uint64_t pattern = std::stoull(hex, nullptr, 16);
    double x;
    std::memcpy(&x, &pattern, sizeof x);
    return x;
}

// Output lines "  k: RxC v v ..." equal within the relative tolerance.
bool close(const std::string& a, const std::string& b, double tolerance) {
    std::istringstream wa(a), wb(b);
    std::string slot_a, slot_b, shape_a, shape_b;
    wa >> slot_a >> shape_a;
    wb >> slot_b >> shape_b;
    if (slot_a != slot_b || shape_a != shape_b) return false;
    std::string x, y;
    while (wa >> x) {
        if (!(wb >> y)) return false;
        if (x == y) continue;
        const double u = value_of(x), v = value_of(y);
        if (std::isnan(u) || std::isnan(v)) return false;
        const double scale = std::fmax(1.0, std::fmax(std::fabs(u), std::fabs(v)));
        if (!(std::fabs(u - v) <= tolerance * scale)) return false;
    }
    return !(wb >> y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE_A FILE_B [--tolerance REL NAME...]\n", argv[0]);
        return 2;
    }
    double tolerance = 0;
    std::set<std::string> tolerant;
    if (argc >= 5 && std::strcmp(argv[3], "--tolerance") == 0) {
        tolerance = std::stod(argv[4]);
        for (int i = 5; i < argc; ++i) tolerant.insert(argv[i]);
    }
    const std::vector<std::string> a = lines_of(argv[1]), b = lines_of(argv[2]);
    int differences = 0, cases = 0;
    std::string function, heading;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& x = i < a.size() ? a[i] : std::string("(missing)");
        const std::string& y = i < b.size() ? b[i] : std::string("(missing)");
        if (!x.empty() && x[0] != ' ') {
            heading = x;
            function = x.substr(0, x.find(' '));
            ++cases;
        }
        const bool same = x == y || (x[0] == ' ' && tolerant.count(function) && close(x, y, tolerance));
        if (!same && ++differences <= 10)
            std::printf("%s:\n  %s\n  %s\n", heading.c_str(), x.substr(0, 200).c_str(), y.substr(0, 200).c_str());
    }
    std::printf("%d cases compared, %d lines differ\n", cases, differences);
    return differences == 0 && cases > 0 ? 0 : 1;
}
