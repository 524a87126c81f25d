// Argument checks shared by the model's entry points; they throw before anything is computed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace conductivity_model {

inline std::string count_of(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

inline std::string components_phrase(int ncomps) {
    return count_of(static_cast<std::size_t>(ncomps), "component", "components");
}

// A list that must hold at least `required` values. When it holds fewer, throws
// std::invalid_argument("<name> <verb> <count> <item(s)>, but <requirement>."); the requirement
// (a callable returning the text) is formed only then, so a passing check costs one comparison.
template <class Requirement>
void require_length(const std::vector<double>& list, std::size_t required, const char* name, const char* verb,
                    const char* item, const char* items, Requirement requirement) {
    if (list.size() < required) {
        throw std::invalid_argument(std::string(name) + " " + verb + " " + count_of(list.size(), item, items) +
                                    ", but " + requirement() + ".");
    }
}

// Values given per component: at least one for each.
inline void require_per_component(const std::vector<double>& values, int ncomps, const char* name, const char* verb,
                                  const char* item, const char* items) {
    require_length(values, static_cast<std::size_t>(ncomps), name, verb, item, items,
                   [ncomps] { return "the mixture has " + components_phrase(ncomps); });
}

// Mole fractions: at least one per component.
inline void require_fractions(const std::vector<double>& x, int ncomps) {
    require_per_component(x, ncomps, "x", "holds", "mole fraction", "mole fractions");
}

}  // namespace conductivity_model
