"""Cantera's high-pressure gas transport (the methane-reference corresponding-states model)
against this library for the same dense mixtures. Cantera needs its state set before it
answers, so its figure is timed both with and without setting the state (T, density, X).

Up to five components the species are GRI-Mech's with Cantera's own data. For 5 to 20
components the bench writes a small mechanism of its own: one species per component of the
library's table, carrying the table's critical constants (so that the Peng-Robinson phase and
the high-pressure transport take them), a constant ideal-gas Cp = Cv + R at 300 K (the Cv the
library is given), and Lennard-Jones parameters estimated from the critical constants
(Tee, Gotoh and Stewart, Ind. Eng. Chem. Fundam. 5 (1966) 356). The two species sets meet at
n = 5, which shows what the choice of species data does to Cantera's time.
Prints a JSON list of rows; run by benchmarks/run.py in the peer's own environment."""
import json
import sys

import cantera as ct

# The GRI-Mech phase of the accuracy map's Cantera column, from its folder (benchmarks/run.py
# puts validation/ on this script's path).
from cantera_phase import gri_phase

from cases import CASES, build, dense_case
from conductivity_tools.components import constants
from timing import interleaved_medians, median, median_ratio

GRI_FORMULAS = {"methane": "CH4", "ethane": "C2H6", "propane": "C3H8", "nitrogen": "N2",
                "carbon dioxide": "CO2"}
OWN_SIZES = (5, 10, 15, 20)

# Atoms of each component of the natural-gas order, for the species' composition and geometry.
ATOMS = {
    "methane": {"C": 1, "H": 4}, "ethane": {"C": 2, "H": 6}, "propane": {"C": 3, "H": 8},
    "nitrogen": {"N": 2}, "carbon dioxide": {"C": 1, "O": 2}, "n-butane": {"C": 4, "H": 10},
    "isobutane": {"C": 4, "H": 10}, "n-pentane": {"C": 5, "H": 12},
    "2-methylbutane": {"C": 5, "H": 12}, "n-hexane": {"C": 6, "H": 14},
    "hydrogen sulfide": {"H": 2, "S": 1}, "n-heptane": {"C": 7, "H": 16},
    "ethylene": {"C": 2, "H": 4}, "propylene": {"C": 3, "H": 6}, "oxygen": {"O": 2},
    "argon": {"Ar": 1}, "carbon monoxide": {"C": 1, "O": 1}, "helium": {"He": 1},
    "n-octane": {"C": 8, "H": 18}, "water": {"H": 2, "O": 1},
}
LINEAR = {"nitrogen", "carbon dioxide", "oxygen", "carbon monoxide"}
ATMOSPHERE = 101325.0  # Pa


def species_name(name):
    return name.replace(" ", "-")


def own_mechanism(names):
    """The YAML text of a Peng-Robinson phase with high-pressure transport over the named
    components, every species built from the library's constants."""
    Tc, Vc, Zc, omega, M, Tb, Cv = constants(names)
    R = ct.gas_constant / 1000.0  # J/(mol K)
    entries = []
    for k, name in enumerate(names):
        Pc = Zc[k] * R * Tc[k] / Vc[k]
        well_depth = (0.7915 + 0.1693 * omega[k]) * Tc[k]  # epsilon / k_B, K
        diameter = (2.3551 - 0.0874 * omega[k]) * (Tc[k] / (Pc / ATMOSPHERE)) ** (1.0 / 3.0)  # Angstrom
        atoms = ATOMS[name]
        count = sum(atoms.values())
        geometry = "atom" if count == 1 else "linear" if name in LINEAR else "nonlinear"
        composition = ", ".join(f"{element}: {number}" for element, number in atoms.items())
        entries.append(f"""
- name: {species_name(name)}
  composition: {{{composition}}}
  thermo: {{model: constant-cp, T-min: 100 K, T-max: 1000 K, T0: 300 K, h0: 0 J/mol,
            s0: 0 J/mol/K, cp0: {Cv[k] + R!r} J/mol/K}}
  critical-parameters: {{critical-temperature: {Tc[k]!r}, critical-pressure: {Pc!r},
                        acentric-factor: {omega[k]!r}}}
  transport: {{model: gas, geometry: {geometry}, diameter: {diameter!r}, well-depth: {well_depth!r}}}""")
    elements = sorted({element for name in names for element in ATOMS[name]})
    return f"""
phases:
- name: gas
  thermo: Peng-Robinson
  elements: [{", ".join(elements)}]
  species: [{", ".join(species_name(name) for name in names)}]
  transport: high-pressure
  state: {{T: 300.0, P: 1 atm}}
species:{"".join(entries)}
"""


def time_case(label, case, gas, species, rounds):
    T, rho, x = case["T"], case["rho"], case["x"]
    composition = dict(zip(species, x))
    gas.X = composition
    mass_density = rho * gas.mean_molecular_weight / 1000.0  # kg/m3
    gas.TDX = T, mass_density, composition

    def property_only():
        return gas.thermal_conductivity

    def with_state(T, D, X):
        gas.TDX = T, D, X
        return gas.thermal_conductivity

    obj = build(case)
    samples = interleaved_medians({
        "peer": (property_only, ()),
        "peer_state": (with_state, (T, mass_density, composition)),
        "library": (obj.conductivity, (T, rho, x, 2)),
    }, rounds)
    return [{"peer": f"{label}{suffix}", "case": case["name"], "n": len(x), "peer_ns": median(samples[key]),
             "library_ns": median(samples["library"]),
             "speedup": median_ratio(samples[key], samples["library"]),
             "peer_value": property_only(), "library_value": obj.conductivity(T, rho, x, 2)}
            for suffix, key in [("", "peer"), (" + state", "peer_state")]]


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    rows = []
    for case in CASES:
        if case["name"].startswith("dense") and all(name in GRI_FORMULAS for name in case["names"]):
            species = [GRI_FORMULAS[name] for name in case["names"]]
            rows += time_case("cantera high-pressure", case, gri_phase(species), species, rounds)
    for n in OWN_SIZES:
        case = dense_case(n)
        gas = ct.Solution(yaml=own_mechanism(case["names"]))
        species = [species_name(name) for name in case["names"]]
        rows += time_case("cantera high-pressure, own species", case, gas, species, rounds)
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
