"""The compiled Peng-Robinson densities of a build held to those of another build (the last main's)
over a grid of more than 10^6 states: natural gases of 2, 5 and 10 components, binary and
five-component mixtures of many compositions, the lean gas, and the benchmark's natural_gas(n)
near its phase envelope; gas and liquid asked for; below and above the highest Tc. Every state's
density, code, notes and number are compared bit for bit; a state whose stability verdict differs
is counted, with the plain tangent-plane test's tm* (validation/peng_robinson.py) of that state,
which says whether that test itself was undecided there: |tm*| within TANGENT_PLANE_TOLERANCE
("undecided"), or its successive substitution stopped at STABILITY_STEPS unconverged, its verdict
the sign of a tm* on the way ("unsettled", with the largest |tm*| among them).

    OLD/bin/python -m validation.stability_grid --save today.npz      (the build compared against)
    NEW/bin/python -m validation.stability_grid --against today.npz   (prints the figures)
"""
import argparse
import time

import numpy as np

from conductivity_tools import _kernels
from conductivity_tools.components import constants, natural_gas
from validation import peng_robinson as pr

BAR = 1e5  # Pa
LEAN_GAS = (["methane", "ethane", "propane", "nitrogen", "carbon dioxide"], [0.90, 0.05, 0.03, 0.01, 0.01])
THREADS = 4


def _tables():
    """[(label, names, T (states,), p (states,), x (states, n))]: the grid, set by set."""
    rng = np.random.default_rng(26)
    sets = []

    def mesh(label, names, compositions, T_values, p_values):
        compositions = np.atleast_2d(np.asarray(compositions, dtype=float))
        T, p, row = np.meshgrid(T_values, p_values, np.arange(len(compositions)), indexing="ij")
        sets.append((label, names, T.ravel(), p.ravel(), compositions[row.ravel()]))

    for n in (2, 5, 10):
        names, x = natural_gas(n)
        highest = max(constants(names)[0])
        mesh(f"natural_gas({n})", names, x, np.linspace(150.0, 1.15 * highest, 220), np.linspace(1, 150, 180) * BAR)
    for n in (2, 5):  # the benchmark's mixtures near their envelope
        names, x = natural_gas(n)
        mesh(f"natural_gas({n}) near", names, x, np.linspace(270.0, 330.0, 150), np.linspace(25, 80, 150) * BAR)
    names, x = LEAN_GAS
    mesh("lean gas", names, x, np.linspace(150.0, 420.0, 200), np.linspace(1, 150, 200) * BAR)
    binary = np.linspace(0.04, 0.96, 24)
    mesh("methane-ethane", ["methane", "ethane"], np.column_stack([binary, 1 - binary]),
         np.linspace(150.0, 330.0, 90), np.linspace(1, 120, 90) * BAR)
    names, _ = natural_gas(5)
    mesh("five, random x", names, rng.dirichlet(np.ones(5), 48), np.linspace(170.0, 420.0, 60),
         np.linspace(1, 150, 60) * BAR)
    return sets


def _compute(sets):
    """{label: (rho, code, notes, number)} for both phases asked for, and seconds spent."""
    results, seconds = {}, 0.0
    for label, names, T, p, x in sets:
        solver = _kernels.PengRobinson(*constants(names)[:4], None)
        for key in (1, 2):
            start = time.perf_counter()
            results[f"{label}|{key}"] = solver.densities(T, p, x, key, threads=THREADS)
            seconds += time.perf_counter() - start
    return results, seconds


def _same(a, b):
    return (a.view(np.uint64) == b.view(np.uint64)) if a.dtype == np.float64 else a == b


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--save", help="write this build's results to this .npz file")
    parser.add_argument("--against", help="compare this build's results with those of this .npz file")
    args = parser.parse_args()
    sets = _tables()
    results, seconds = _compute(sets)
    states = sum(2 * T.size for _, _, T, _, _ in sets)
    print(f"{states:,} states, {seconds:.1f} s of densities() at {THREADS} threads")
    if args.save:
        np.savez(args.save, **{f"{name}|{k}": column for name, found in results.items()
                               for k, column in enumerate(found)})
    if not args.against:
        return
    saved = np.load(args.against)
    below_total = differing_total = undecided_total = unsettled_total = 0
    largest_unsettled = 0.0
    print(f"{'set':<24} {'phase':<6} {'states':>8} {'below Tc':>9} {'differ':>7} {'undecided':>10} {'unsettled':>10}")
    for label, names, T, p, x in sets:
        Tc, Vc, Zc, omega = constants(names)[:4]
        below = int(np.sum(T < max(Tc)))
        for key in (1, 2):
            name = f"{label}|{key}"
            differ = np.zeros(T.size, dtype=bool)
            for k, column in enumerate(results[name]):
                differ |= ~_same(column, saved[f"{name}|{k}"])
            undecided = unsettled = 0
            for state in np.flatnonzero(differ):
                code = int(saved[f"{name}|1"][state])
                phase = "gas" if key == 2 else "liquid"
                tested = phase if code <= 2 else ("liquid" if key == 2 else "gas")
                distances = pr.stability_distances(float(T[state]), float(p[state]), Tc, Vc, Zc, omega,
                                                   [float(v) for v in x[state]], tested)
                closest = min((abs(tm) for _, tm, _ in distances if tm == tm), default=float("inf"))
                undecided += closest <= pr.TANGENT_PLANE_TOLERANCE
                if any(steps == pr.STABILITY_STEPS for _, _, steps in distances):
                    unsettled += 1
                    largest_unsettled = max(largest_unsettled, closest)
                print(f"    differs: T={T[state]!r} p={p[state]!r} x={list(x[state])} key={key}"
                      f" old={[saved[f'{name}|{k}'][state] for k in range(4)]}"
                      f" new={[column[state] for column in results[name]]} plain test {distances}")
            below_total += below
            differing_total += int(differ.sum())
            undecided_total += undecided
            unsettled_total += unsettled
            print(f"{label:<24} {'gas' if key == 2 else 'liquid':<6} {T.size:8,} {below:9,} {int(differ.sum()):7,}"
                  f" {undecided:10,} {unsettled:10,}")
    print(f"total {states:,} states, {below_total:,} below the highest Tc of their mixture, {differing_total:,}"
          f" differing: {undecided_total:,} undecided, {unsettled_total:,} unsettled"
          f" (|tm*| at most {largest_unsettled:.2g} there)")


if __name__ == "__main__":
    main()
