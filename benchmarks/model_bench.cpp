// The model alone, without Python: nanoseconds per conductivity call for each case of a
// case file (written by benchmarks/run.py), median of repeated timing rounds.
//   model_bench CASES_FILE [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Conductivity.h"

namespace {

struct Case {
    std::string name;
    double T, rho;
    int key;
    Conductivity mixture;
    std::vector<double> x;
};

std::vector<double> read_values(std::istringstream& line, int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (double& value : values) line >> value;
    return values;
}

Case parse(const std::string& text) {
    std::istringstream line(text);
    std::string name;
    int n, key;
    double T, rho;
    line >> name >> n >> T >> rho >> key;
    std::vector<std::vector<double>> lists;
    for (int column = 0; column < 7; ++column) lists.push_back(read_values(line, n));
    Conductivity mixture(lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    mixture.set_Cv(lists[6]);
    return {name, T, rho, key, mixture, read_values(line, n)};
}

// Time one round of calls, in ns per call; the results feed a sink the compiler must keep.
double time_round(const Case& c, long calls, double& sink) {
    const auto start = std::chrono::steady_clock::now();
    // x is passed by reference: the loop times the model, not a copy of the fractions.
    for (long k = 0; k < calls; ++k) sink += c.mixture.conductivity(c.T, c.rho, c.x, c.key);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(calls);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_bench CASES_FILE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 15;
    std::ifstream file(argv[1]);
    std::vector<Case> cases;
    for (std::string text; std::getline(file, text);)
        if (!text.empty()) cases.push_back(parse(text));

    double sink = 0.0;
    std::vector<std::vector<double>> samples(cases.size());
    for (int round = 0; round < rounds; ++round) {  // cases interleaved within each round
        for (std::size_t k = 0; k < cases.size(); ++k) {
            long calls = 1000;
            while (time_round(cases[k], calls, sink) * static_cast<double>(calls) < 2e6) calls *= 2;  // >= 2 ms
            samples[k].push_back(time_round(cases[k], calls, sink));
        }
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::vector<double>& s = samples[k];
        std::nth_element(s.begin(), s.begin() + static_cast<long>(s.size() / 2), s.end());
        std::printf("%s %.2f\n", cases[k].name.c_str(), s[s.size() / 2]);
    }
    std::fprintf(stderr, "(sink %g)\n", sink);
    return 0;
}
