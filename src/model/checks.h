// Argument checks shared by the model's entry points; they throw before anything is computed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string count_of(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

inline std::string components_phrase(int ncomps) {
    return count_of(static_cast<std::size_t>(ncomps), "component", "components");
}

// Mole fractions: at least one per component.
inline void require_fractions(const std::vector<double>& x, int ncomps) {
    if (x.size() < static_cast<std::size_t>(ncomps)) {
        throw std::invalid_argument("x holds " + count_of(x.size(), "mole fraction", "mole fractions") +
                                    ", but the mixture has " + components_phrase(ncomps) + ".");
    }
}
