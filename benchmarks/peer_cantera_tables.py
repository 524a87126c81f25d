"""Tables from pressures: Mixture.evaluate(T, x, p=...) on one thread and on every core, and
evaluate(rho=...) at the densities it found, beside Cantera's loop over the same states (TP with X set
once, and TPX), all interleaved round by round in one process. Cantera's phase is Peng-Robinson with
high-pressure transport over species carrying the library's critical constants (peer_cantera.py).

Tables (evaluate_tables.pressure_table): natural_gas(n), n = 2 and 5, temperatures over T_RANGES against
pressures 1 to 100 bar; the share of states below the highest Tc of the mixture is printed. Cantera runs
over every STRIDE-th state of the table (the same spread of states, fewer of them).

    python peer_cantera_tables.py STATES ROUNDS     (run by benchmarks/run.py in Cantera's environment)

Prints a JSON list of rows, ns per state of each round."""
import json
import os
import sys
import time
import warnings

import cantera as ct
import numpy as np

from conductivity_tools import Mixture
from conductivity_tools.components import constants
from conductivity_tools.table_density import densities
from evaluate_tables import pressure_table
from peer_cantera import own_mechanism, species_name

# K, by n: 37 % of the states below ethane's Tc at n = 2, 64 % below propane's at n = 5; the gas
# exists at every state of both (lower, the five-component gas has only a liquid at some).
T_RANGES = {2: (250.0, 400.0), 5: (280.0, 420.0)}
STRIDE = 20


def per_state(function, states):
    start = time.perf_counter()
    function()
    return (time.perf_counter() - start) / states * 1e9


def table_rows(n, states, rounds):
    names, x, T, p = pressure_table(states, n, T_RANGES[n])
    mixture = Mixture.from_names(names)
    rho, _ = densities(np, mixture, T, p, np.asarray(x), "gas", "peng-robinson", 0)
    gas = ct.Solution(yaml=own_mechanism(names))
    composition = dict(zip((species_name(name) for name in names), x))
    pairs = list(zip(T[::STRIDE].tolist(), p[::STRIDE].tolist()))
    cores = os.cpu_count()

    def cantera_tp():
        gas.TPX = pairs[0][0], pairs[0][1], composition
        for T_i, p_i in pairs:
            gas.TP = T_i, p_i
            _ = gas.thermal_conductivity

    def cantera_tpx():
        for T_i, p_i in pairs:
            gas.TPX = T_i, p_i, composition
            _ = gas.thermal_conductivity

    subjects = {
        "evaluate(p=)": (lambda: mixture.evaluate(T, x, p=p), states),
        "evaluate(rho=)": (lambda: mixture.evaluate(T, x, rho=rho), states),
        f"evaluate(p=, threads={cores})": (lambda: mixture.evaluate(T, x, p=p, threads=cores), states),
        "Cantera TP loop": (cantera_tp, len(pairs)),
        "Cantera TPX loop": (cantera_tpx, len(pairs)),
    }
    samples = {name: [] for name in subjects}
    for _ in range(rounds):
        for name, (function, count) in subjects.items():
            samples[name].append(per_state(function, count))
    below = float(np.mean(T < max(constants(names)[0])))
    return [{"n": n, "states": states, "cantera_states": len(pairs), "below_highest_Tc": below,
             "T_range": T_RANGES[n], "subject": name, "ns": values} for name, values in samples.items()]


def main():
    states, rounds = int(sys.argv[1]), int(sys.argv[2])
    warnings.simplefilter("ignore")  # the tables' phase notes are not the benchmark's concern
    rows = []
    for n in T_RANGES:
        rows += table_rows(n, states, rounds)
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
