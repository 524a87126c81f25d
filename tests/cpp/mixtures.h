// Component constants for the model's unit tests, read from conductivity_tools/components.csv (the table
// the Python examples and tests use; its header says where the values come from), and a helper
// that builds mixtures from them.
#pragma once

#include <cstddef>
#include <fstream>
#include <locale>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Conductivity.h"

struct Component {
    double Tc, Vc, Zc, omega, M, Tb, Cv;
};

// The table: every component by name, and the natural gas and its heavier tail (methane first)
// that mixtures of 1 to 20 components are cut from.
struct ComponentTable {
    std::map<std::string, Component> by_name;
    std::vector<Component> natural_gas;
};

// The fields of one CSV line: a field in double quotes may hold commas ("1,2-dichloroethane"),
// and a doubled quote inside it stands for one.
inline std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
            fields.back() += '"';
            ++k;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) throw std::runtime_error("unclosed quote in the component table: " + line);
    return fields;
}

// One data row: name,Tc,Vc,Zc,omega,M,Tb,Cv,natural_gas, then columns this reader does not use
// (natural_gas: the place in the natural gas, empty when not part of it).
inline void add_component_row(const std::string& line, ComponentTable& table, std::map<int, Component>& places) {
    const std::vector<std::string> fields = csv_fields(line);
    if (fields.size() < 9) throw std::runtime_error("short row in the component table: " + line);
    double values[7];
    for (std::size_t k = 0; k < 7; ++k) {
        if (k == 6 && fields[k + 1].empty()) {  // a row without a published Cp: no Cv
            values[k] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        std::istringstream number(fields[k + 1]);
        number.imbue(std::locale::classic());
        if (!(number >> values[k])) throw std::runtime_error("not a number in the component table: " + line);
    }
    const Component component{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
    table.by_name[fields[0]] = component;
    if (!fields[8].empty()) places[std::stoi(fields[8])] = component;
}

inline ComponentTable read_component_table(const char* path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(std::string("cannot read the component table ") + path);
    ComponentTable table;
    std::map<int, Component> places;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {  // the column names
            header = false;
            continue;
        }
        add_component_row(line, table, places);
    }
    for (const auto& [place, component] : places) {
        if (place != static_cast<int>(table.natural_gas.size()) + 1)
            throw std::runtime_error("the natural-gas places of the component table are not 1, 2, 3, ...");
        table.natural_gas.push_back(component);
    }
    return table;
}

inline const ComponentTable& component_table() {
    static const ComponentTable table = read_component_table(CONDUCTIVITY_COMPONENT_TABLE);
    return table;
}

inline const std::vector<Component>& natural_gas_components() { return component_table().natural_gas; }

inline Component component_named(const std::string& name) { return component_table().by_name.at(name); }

// The reference fluid's own constants: f = h = 1 at every state.
inline Component reference_methane() { return {190.4, 9.92e-5, 0.288, 0.011, 0.01604, 111.6, 27.0}; }

inline Conductivity make_mixture(const std::vector<Component>& components) {
    std::vector<double> Tc, Vc, Zc, omega, M, Tb, Cv;
    for (const Component& c : components) {
        Tc.push_back(c.Tc);
        Vc.push_back(c.Vc);
        Zc.push_back(c.Zc);
        omega.push_back(c.omega);
        M.push_back(c.M);
        Tb.push_back(c.Tb);
        Cv.push_back(c.Cv);
    }
    Conductivity mixture(Tc, Vc, Zc, omega, M, Tb);
    mixture.set_Cv(Cv);
    return mixture;
}

// The first n natural-gas components, with fractions falling by 0.85 from one to the next.
inline Conductivity natural_gas(std::size_t n) {
    const auto& table = natural_gas_components();
    return make_mixture(std::vector<Component>(table.begin(), table.begin() + static_cast<long>(n)));
}

inline std::vector<double> natural_gas_fractions(std::size_t n) {
    std::vector<double> x;
    double weight = 1.0, total = 0.0;
    for (std::size_t k = 0; k < n; ++k, weight *= 0.85) {
        x.push_back(weight);
        total += weight;
    }
    for (double& value : x) value /= total;
    return x;
}
