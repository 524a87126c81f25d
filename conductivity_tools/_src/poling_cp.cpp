// The polynomial set's checks; the evaluation itself is inline in the header.
#include "poling_cp.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace kernels {

// Moves the rows and limits into the members first, so the checks read the members, not the
// emptied parameters; a set that fails them throws and no object comes to exist.
PolingPolynomials::PolingPolynomials(std::vector<Coefficients> coefficients, std::vector<double> T_min,
                                     std::vector<double> T_max)
    : coefficients_(std::move(coefficients)), T_min_(std::move(T_min)), T_max_(std::move(T_max)) {
    const std::string components = std::to_string(coefficients_.size());
    // Must come before the loop below, which indexes T_max_ by the length of T_min_; three empty
    // vectors pass.
    if (T_min_.size() != coefficients_.size() || T_max_.size() != coefficients_.size()) {
        throw std::invalid_argument("T_min holds " + std::to_string(T_min_.size()) + " and T_max " +
                                    std::to_string(T_max_.size()) + " temperatures, but coefficients has " +
                                    components + " rows: give one fitted range per component.");
    }
    for (std::size_t k = 0; k < T_min_.size(); ++k) {
        // Negated so that a NaN limit is refused too: any comparison with NaN is false, while
        // T_min == T_max passes.
        if (!(T_min_[k] <= T_max_[k])) {
            throw std::invalid_argument("the fitted range of component " + std::to_string(k) + " runs from T_min = " +
                                        std::to_string(T_min_[k]) + " K to T_max = " + std::to_string(T_max_[k]) +
                                        " K: give T_min <= T_max (0 and inf for a fit valid at every T).");
        }
    }
}

}  // namespace kernels
