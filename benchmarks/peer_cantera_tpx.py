"""Cantera per state from a pressure: set T, p and X (its Peng-Robinson density is solved there),
then read the high-pressure thermal conductivity, over the table of states that benchmarks/evaluate.py
gives Mixture.evaluate(T, x, p=...): the two-component natural gas (GRI-Mech species).

    python peer_cantera_tpx.py STATES ROUNDS      (run by benchmarks/evaluate.py in Cantera's environment)

Prints JSON: ns per state of each round, and the first state's value, W/(m K)."""
import json
import sys
import time

# Cantera's GRI-Mech phase, from the accuracy map's folder (benchmarks/run.py puts validation/ on
# this script's path).
from cantera_phase import gri_phase

from evaluate_tables import pressure_table

GRI = {"methane": "CH4", "ethane": "C2H6"}


def main():
    states, rounds = int(sys.argv[1]), int(sys.argv[2])
    names, x, T, p = pressure_table(states)
    gas = gri_phase([GRI[name] for name in names])
    composition = dict(zip(gas.species_names, x))
    pairs = list(zip(T.tolist(), p.tolist()))
    per_round = []
    for _ in range(rounds):
        start = time.perf_counter()
        for T_i, p_i in pairs:
            gas.TPX = T_i, p_i, composition
            _ = gas.thermal_conductivity  # the property is what is timed
        per_round.append((time.perf_counter() - start) / states * 1e9)
    gas.TPX = pairs[0][0], pairs[0][1], composition
    print(json.dumps({"ns": per_round, "value": gas.thermal_conductivity}))


if __name__ == "__main__":
    main()
