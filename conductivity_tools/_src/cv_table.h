// Ideal-gas Cv tabulated at distinct temperatures beforehand (from Cp functions that live in
// Python): the loop looks up each state's temperature in it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "strided.h"

namespace kernels {

class CvTable {
public:
    // temperatures: m values, K, strictly ascending; cv: m rows of one Cv per component,
    // J/(mol K). The caller checks the shapes and the order (ascending_temperatures below).
    CvTable(StridedValues temperatures, StridedRows cv) : temperatures_(temperatures), cv_(cv) {}

    // Cv of every component at T into `cv`; std::invalid_argument when T is not tabulated.
    void fill(double T, std::vector<double>& cv) const {
        // The first tabulated temperature not below T.
        std::size_t low = 0, high = temperatures_.size;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (temperatures_[middle] < T) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low == temperatures_.size || !(temperatures_[low] == T)) throw missing(T);
        cv_.copy_row(low, cv);
    }

    // The index of the first temperature that is not above the one before it (or is NaN), or
    // the count when they ascend strictly.
    static std::size_t first_out_of_order(const StridedValues& temperatures) {
        for (std::size_t i = 0; i < temperatures.size; ++i) {
            const double T = temperatures[i];
            if (T != T || (i > 0 && !(temperatures[i - 1] < T))) return i;
        }
        return temperatures.size;
    }

private:
    static std::invalid_argument missing(double T) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", T);
        return std::invalid_argument(std::string("a state's temperature, ") + text +
                                     " K, is not among cv_T: tabulate Cv at every distinct temperature of T.");
    }

    StridedValues temperatures_;
    StridedRows cv_;
};

}  // namespace kernels
