// The case host: runs each function's table of cases (tests/cases/<name>.txt)
// through its module and prints every output double as its 64-bit pattern,
// so that the outputs of two hosts can be compared bit for bit.  The same
// source is the Linux host (modules build/host/<name>.so, opened with dlopen)
// and the Windows host run under Wine (modules <name>.mexw64 or .mexw32,
// opened with LoadLibrary, the array store being the stand-in libmx.dll).
//
//   case_host <module folder> <module suffix> <case folder> <name>...
//
// Every module is loaded, its cases are called twice, the module is unloaded
// and loaded again and its cases called once more: all three runs must give
// the same outputs, and no array may outlive a call.  The outputs are printed
// once; a failure goes to stderr and makes the exit status non-zero.
//
// A case file is a stream of words; '#' starts a comment to the end of the line.
//   case <label>                  starts a case (the label is one word)
//   outputs <n>                   the number of outputs asked for (default 1)
//   matrix <r> <c> <r*c values>   a real double matrix, column-major
//   scalar <v>                    a 1 x 1 real double
//   array <k> <d1..dk> <values>   a real double array of k dimensions
//   pseudo <r> <c> <seed>         an r x c matrix of fixed pseudo-random doubles in [-1, 1)
//                                 with full 53-bit significands
//   single <r> <c> <values>       a single-precision matrix
//   sparse <r> <c>                a sparse double matrix
//   absent                        a null input handle
//   include <file>                the cases of another file in the same folder
// Values are decimal numbers, nan, inf or -inf; -0 is negative zero.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/bit_pattern.hpp"
#include "hosts/test_host.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

struct test_case {
    std::string label;
    int outputs = 1;
    std::vector<test_host::input> inputs;
};

class word_reader {
public:
    explicit word_reader(const std::string& path) : path_(path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + path + " (every function needs its case file)");
        std::string line;
        while (std::getline(file, line)) {
            ++line_;
            const auto hash = line.find('#');
            std::istringstream words(line.substr(0, hash));
            std::string word;
            while (words >> word) words_.push_back({word, line_});
        }
    }
    bool done() const { return next_ == words_.size(); }
    std::string word() {
        if (done()) fail("unexpected end of file");
        return words_[next_++].text;
    }
    double number() {
        const std::string text = word();
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || rest != end) fail("not a number: " + text);
        return value;
    }
    std::int64_t count() {
        const std::string text = word();
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || rest != end || value < 0) fail("not a count: " + text);
        return value;
    }
    [[noreturn]] void fail(const std::string& message) const {
        const int line = next_ == 0 ? 0 : words_[next_ - 1].line;
        throw std::runtime_error(path_ + ":" + std::to_string(line) + ": " + message);
    }

private:
    struct located_word {
        std::string text;
        int line;
    };
    std::string path_;
    std::vector<located_word> words_;
    std::size_t next_ = 0;
    int line_ = 0;
};

std::vector<double> numbers(word_reader& in, std::int64_t count) {
    std::vector<double> values;
    for (std::int64_t i = 0; i < count; ++i) values.push_back(in.number());
    return values;
}

// Doubles in [-1, 1) from a 64-bit linear congruential sequence: the top 53
// bits of each state, scaled by a power of two, so exact on every host.
std::vector<double> pseudo_random(std::int64_t count, std::uint64_t seed) {
    std::vector<double> values;
    std::uint64_t state = seed;
    for (std::int64_t i = 0; i < count; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const auto top = static_cast<std::int64_t>(state >> 11);  // 0 .. 2^53 - 1
        values.push_back(static_cast<double>(top - (std::int64_t{1} << 52)) / 4503599627370496.0);
    }
    return values;
}

void read_cases(const std::string& path, std::vector<test_case>& cases, int depth = 0) {
    word_reader in(path);
    while (!in.done()) {
        const std::string word = in.word();
        if (word == "case") {
            cases.push_back({in.word(), 1, {}});
            continue;
        }
        if (word == "include") {
            const std::string name = in.word();
            if (depth > 8) in.fail("includes nested too deep");
            read_cases(path.substr(0, path.find_last_of('/') + 1) + name, cases, depth + 1);
            continue;
        }
        if (cases.empty()) in.fail("a case must start with: case <label>");
        test_case& c = cases.back();
        if (word == "outputs") {
            c.outputs = static_cast<int>(in.count());
        } else if (word == "matrix") {
            const std::int64_t r = in.count(), k = in.count();
            c.inputs.push_back(test_host::matrix(r, k, numbers(in, r * k)));
        } else if (word == "scalar") {
            c.inputs.push_back(test_host::scalar(in.number()));
        } else if (word == "array") {
            std::vector<std::int64_t> dimensions(static_cast<std::size_t>(in.count()));
            std::int64_t total = 1;
            for (auto& d : dimensions) total *= (d = in.count());
            c.inputs.push_back(test_host::array(dimensions, numbers(in, total)));
        } else if (word == "pseudo") {
            const std::int64_t r = in.count(), k = in.count();
            c.inputs.push_back(test_host::matrix(r, k, pseudo_random(r * k, static_cast<std::uint64_t>(in.count()))));
        } else if (word == "single") {
            const std::int64_t r = in.count(), k = in.count();
            c.inputs.push_back(test_host::single_precision(r, k, numbers(in, r * k)));
        } else if (word == "sparse") {
            const std::int64_t r = in.count(), k = in.count();
            c.inputs.push_back(test_host::sparse(r, k));
        } else if (word == "absent") {
            c.inputs.push_back(test_host::absent());
        } else {
            in.fail("unknown word: " + word);
        }
    }
}

std::string printed(const std::string& function, const test_case& c, const std::vector<test_host::output>& outputs) {
    std::string text = function + " " + c.label + "\n";
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const test_host::output& out = outputs[k];
        text += "  ";
        text += std::to_string(k + 1);
        text += ':';
        if (!out.present) {
            text += " none\n";
            continue;
        }
        text += ' ';
        text += std::to_string(out.rows);
        text += 'x';
        text += std::to_string(out.columns);
        for (double x : out.values) {
            text += ' ';
            text += bit_pattern(x);
        }
        text += "\n";
    }
    return text;
}

// A loaded module: its handle and its MEXFUNCTION.
struct module {
    void* handle = nullptr;
    test_host::mex_entry entry = nullptr;
};

#if defined(_WIN32)
module load(const std::string& path) {
    std::string windows_path = path;
    for (char& ch : windows_path)
        if (ch == '/') ch = '\\';
    HMODULE handle = LoadLibraryA(windows_path.c_str());
    if (!handle) throw std::runtime_error("cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
    auto entry = reinterpret_cast<test_host::mex_entry>(reinterpret_cast<void*>(GetProcAddress(handle, "MEXFUNCTION")));
    if (!entry) throw std::runtime_error("no MEXFUNCTION in " + path);
    return {reinterpret_cast<void*>(handle), entry};
}
void unload(module& m) { FreeLibrary(reinterpret_cast<HMODULE>(m.handle)); }
#else
module load(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + dlerror());
    auto entry = reinterpret_cast<test_host::mex_entry>(dlsym(handle, "MEXFUNCTION"));
    if (!entry) throw std::runtime_error("no MEXFUNCTION in " + path);
    return {handle, entry};
}
void unload(module& m) { dlclose(m.handle); }
#endif

// The printed outputs of every case, or a failure when an array outlives a call.
std::vector<std::string> run_cases(const module& m, const std::string& function, const std::vector<test_case>& cases,
                                   bool& failed) {
    std::vector<std::string> results;
    for (const test_case& c : cases) {
        results.push_back(printed(function, c, test_host::call(m.entry, c.outputs, c.inputs)));
        if (test_host::live_arrays() != 0) {
            std::fprintf(stderr, "%s %s: arrays left in the store after the call\n", function.c_str(), c.label.c_str());
            failed = true;
        }
    }
    return results;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the same line ends as on Linux
#endif
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <module folder> <module suffix> <case folder> <name>...\n", argv[0]);
        return 2;
    }
    const std::string module_folder = argv[1], suffix = argv[2], case_folder = argv[3];
    bool failed = false;
    try {
        for (int a = 4; a < argc; ++a) {
            const std::string function = argv[a];
            std::vector<test_case> cases;
            read_cases(case_folder + "/" + function + ".txt", cases);
            const std::string path = module_folder + "/" + function + suffix;

            module m = load(path);
            const std::vector<std::string> first = run_cases(m, function, cases, failed);
            const std::vector<std::string> second = run_cases(m, function, cases, failed);
            unload(m);
            m = load(path);
            const std::vector<std::string> reloaded = run_cases(m, function, cases, failed);
            unload(m);

            for (std::size_t i = 0; i < cases.size(); ++i) {
                if (second[i] != first[i] || reloaded[i] != first[i]) {
                    std::fprintf(stderr, "%s %s: a repeated call gave other outputs\n", function.c_str(),
                                 cases[i].label.c_str());
                    failed = true;
                }
                std::fputs(first[i].c_str(), stdout);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
