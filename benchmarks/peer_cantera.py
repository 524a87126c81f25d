"""Cantera's high-pressure gas transport (the methane-reference corresponding-states model)
against this library for the same dense mixtures. Cantera needs its state set before it
answers, so its figure is timed both with and without setting the state (T, density, X).
Prints a JSON list of rows; run by benchmarks/run.py in the peer's own environment."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cantera as ct  # noqa: E402

from cases import CASES, build  # noqa: E402
from timing import interleaved_medians, median, median_ratio  # noqa: E402

FORMULAS = {"methane": "CH4", "ethane": "C2H6", "propane": "C3H8", "nitrogen": "N2", "carbon dioxide": "CO2"}


def cantera_phase(species):
    return ct.Solution(yaml=f"""
phases:
- name: gas
  thermo: Peng-Robinson
  species:
  - gri30.yaml/species: [{", ".join(species)}]
  transport: high-pressure
  state: {{T: 300.0, P: 1 atm}}
""")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    rows = []
    for case in CASES:
        if not case["name"].startswith("dense") or not all(name in FORMULAS for name in case["names"]):
            continue
        species = [FORMULAS[name] for name in case["names"]]
        gas = cantera_phase(species)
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
        for label, key in [("cantera high-pressure", "peer"), ("cantera high-pressure + state", "peer_state")]:
            rows.append({"peer": label, "case": case["name"], "peer_ns": median(samples[key]),
                         "library_ns": median(samples["library"]),
                         "speedup": median_ratio(samples[key], samples["library"]),
                         "peer_value": property_only(), "library_value": obj.conductivity(T, rho, x, 2)})
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
