"""One state from a pressure: the companion's Mixture.conductivity(T, x, p=...) (Peng-Robinson density, Cv,
checks and the model, in one compiled call where it has nothing to say) beside Cantera's thermal conductivity
on a Peng-Robinson phase with high-pressure transport, whose species carry the same critical constants
(benchmarks/peer_cantera.py's own species). Cantera is timed in both of its ways of setting a state: `TP`
with X set once (the fastest, for a fixed composition) and `TPX` with the composition each call.

States: 400 K and 30 bar, above every component's Tc up to n = 5 (the stability test never runs), and 300 K
and 50 bar, below the Tc of ethane and heavier (Wilson's screen or the tangent-plane test decides), for the
natural gas natural_gas(n) of n = 1, 2, 5, 10, 20 (at 300 K: 2 and 5, the larger ones are liquid there) and the lean gas (methane 0.90, ethane 0.05, propane 0.03,
nitrogen 0.01, carbon dioxide 0.01). Each side is also timed at a new T every call (steps of 1 mK over 1 K), so that
nothing of the last T can be kept. All subjects of a case are interleaved in one process, round by round.
Prints a JSON list of rows; run by benchmarks/run.py (`--only one-state`) in Cantera's environment."""
import itertools
import json
import statistics
import sys
import warnings

import cantera as ct

from conductivity_tools import Mixture
from conductivity_tools.components import constants, natural_gas
from peer_cantera import own_mechanism, species_name
from timing import interleaved_medians, median

# (K, Pa, natural_gas sizes): at 300 K and 50 bar the gases of 10 and more components are liquid.
STATES = ((400.0, 3e6, (1, 2, 5, 10, 20)), (300.0, 5e6, (2, 5)))
LEAN_GAS = (["methane", "ethane", "propane", "nitrogen", "carbon dioxide"], [0.90, 0.05, 0.03, 0.01, 0.01])
NEW_T_STEP = 1e-3  # K
# The new temperatures cycle over this many steps (1 K): a series that ran on would leave the state
# far above where it began by the end of the rounds, where the stability test settles sooner.
NEW_T_STEPS = 1000


def mixtures(sizes):
    """[(label, names, x)] of the benchmark: natural_gas(n) of the sizes, and the lean gas."""
    return [(f"natural gas n={n}", *natural_gas(n)) for n in sizes] + [("lean gas n=5", *LEAN_GAS)]


def subjects(names, x, T, P):
    """{name: (function, ())} of the library and Cantera's TP and TPX, at the same T each call and at a new
    one; and the values and whether the compiled call answered."""
    mixture = Mixture.from_names(names)
    gas = ct.Solution(yaml=own_mechanism(names))
    composition = dict(zip((species_name(name) for name in names), x))
    conductivity = mixture.conductivity

    def library():
        return conductivity(T, x, p=P)

    def cantera_tpx():
        gas.TPX = T, P, composition
        return gas.thermal_conductivity

    gas.TPX = T, P, composition  # X once, for TP

    def cantera_tp():
        gas.TP = T, P
        return gas.thermal_conductivity

    temperatures = [T + step * NEW_T_STEP for step in range(NEW_T_STEPS)]
    library_T = itertools.cycle(temperatures)
    cantera_T = itertools.cycle(temperatures)

    def library_new():
        return conductivity(next(library_T), x, p=P)

    def cantera_tp_new():
        gas.TP = next(cantera_T), P
        return gas.thermal_conductivity

    values = {"library_value": library(), "cantera_value": cantera_tp(),
              "compiled": mixture._one_state is not None and mixture._one_state.conductivity(T, P, x, 2) is not None,
              "below_highest_Tc": T < max(constants(names)[0])}
    return {"library": (library, ()), "cantera TP": (cantera_tp, ()), "cantera TPX": (cantera_tpx, ()),
            "library new T": (library_new, ()), "cantera TP new T": (cantera_tp_new, ())}, values


def without_traces(names, x, traces=("helium", "water")):
    """x with the fractions of the traces moved to the first component: the same mixture at a state
    with nothing to say, beside the state whose traces owe a scope note."""
    moved = list(x)
    for index, name in enumerate(names):
        if name in traces:
            moved[0] += moved[index]
            moved[index] = 0.0
    return moved


def scope_note_row(T, P, rounds):
    """The cost of a scope note on the compiled path: natural_gas(20), whose traces of helium and
    water are noted, beside the same mixture with those fractions moved to methane."""
    names, x = natural_gas(20)
    conductivity = Mixture.from_names(names).conductivity
    quiet = without_traces(names, x)
    with warnings.catch_warnings():  # as a user's session sees them: once per line, each call still warning
        warnings.simplefilter("default")
        warnings.showwarning = lambda *shown, **where: None
        samples = interleaved_medians({"noted": (lambda: conductivity(T, x, p=P), ()),
                                       "quiet": (lambda: conductivity(T, quiet, p=P), ())}, rounds)
    ratios = sorted(noted / quiet for noted, quiet in zip(samples["noted"], samples["quiet"]))
    return {"kind": "scope note", "state": f"{T:.0f} K, {P / 1e5:.0f} bar", "mixture": "natural gas n=20",
            "noted_ns": median(samples["noted"]), "quiet_ns": median(samples["quiet"]),
            "ratio": statistics.median(ratios), "ratio_low": ratios[0], "ratio_high": ratios[-1]}


def ratio_row(library, cantera):
    ratios = sorted(c / lib for c, lib in zip(cantera, library))
    return {"library_ns": median(library), "cantera_ns": median(cantera), "ratio": statistics.median(ratios),
            "ratio_low": ratios[0], "ratio_high": ratios[-1], "ratio_q1": ratios[len(ratios) // 4],
            "ratio_q3": ratios[(3 * len(ratios)) // 4]}


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    warnings.simplefilter("ignore")  # the scope notes of helium and water at n = 20, written once per call
    rows = []
    for T, P, sizes in STATES:
        for label, names, x in mixtures(sizes):
            timed, values = subjects(names, x, T, P)
            samples = interleaved_medians(timed, rounds)
            common = {"state": f"{T:.0f} K, {P / 1e5:.0f} bar", "mixture": label, **values}
            for against, library, cantera in (("TP", "library", "cantera TP"), ("TPX", "library", "cantera TPX"),
                                              ("TP, new T", "library new T", "cantera TP new T")):
                rows.append({**common, "cantera": against, **ratio_row(samples[library], samples[cantera])})
    rows.append(scope_note_row(400.0, 3e6, rounds))
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
