"""One state from a pressure: the companion's Mixture.conductivity(T, x, p=...) (Peng-Robinson density, Cv,
checks and the model, in one compiled call where it has nothing to say) beside Cantera's TPX + thermal
conductivity on a Peng-Robinson phase with high-pressure transport, whose species carry the same critical
constants (benchmarks/peer_cantera.py's own species). Natural gas of n = 1, 2, 5, 10 and 20 components at
400 K and 30 bar, one gas phase for Peng-Robinson at every n; each side timed at the same T every call and at
a new T every call (T steps of 1 mK, so that nothing of the last T can be kept).
Prints a JSON list of rows; run by benchmarks/run.py (`--only one-state`) in Cantera's environment."""
import itertools
import json
import statistics
import sys
import warnings

import cantera as ct

from conductivity_tools import Mixture
from conductivity_tools.components import natural_gas
from peer_cantera import own_mechanism, species_name
from timing import interleaved_medians, median

SIZES = (1, 2, 5, 10, 20)
T, P = 400.0, 3e6  # K, Pa
NEW_T_STEP = 1e-3  # K


def subjects(n):
    """{name: (function, ())} of the library and Cantera at n components, same and new T."""
    names, x = natural_gas(n)
    mixture = Mixture.from_names(names)
    gas = ct.Solution(yaml=own_mechanism(names))
    composition = dict(zip((species_name(name) for name in names), x))
    conductivity = mixture.conductivity

    def library_same():
        return conductivity(T, x, p=P)

    def cantera_same():
        gas.TPX = T, P, composition
        return gas.thermal_conductivity

    library_T = itertools.count(T, NEW_T_STEP)
    cantera_T = itertools.count(T, NEW_T_STEP)

    def library_new():
        return conductivity(next(library_T), x, p=P)

    def cantera_new():
        gas.TPX = next(cantera_T), P, composition
        return gas.thermal_conductivity

    values = {"library_value": library_same(), "cantera_value": cantera_same(),
              "compiled": mixture._one_state is not None and mixture._one_state.conductivity(T, P, x, 2) is not None}
    return {"library same T": (library_same, ()), "cantera same T": (cantera_same, ()),
            "library new T": (library_new, ()), "cantera new T": (cantera_new, ())}, values


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    warnings.simplefilter("ignore")  # the scope notes of helium and water at n = 20, written once per call
    rows = []
    for n in SIZES:
        timed, values = subjects(n)
        samples = interleaved_medians(timed, rounds)
        for which in ("same T", "new T"):
            library, cantera = samples[f"library {which}"], samples[f"cantera {which}"]
            ratios = sorted(c / lib for c, lib in zip(cantera, library))
            rows.append({"n": n, "T": which, "library_ns": median(library), "cantera_ns": median(cantera),
                         "ratio": statistics.median(ratios), "ratio_low": ratios[0], "ratio_high": ratios[-1],
                         "ratio_q1": ratios[len(ratios) // 4], "ratio_q3": ratios[(3 * len(ratios)) // 4],
                         **values})
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
