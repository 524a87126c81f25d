"""Many states at once: the companion's Mixture.evaluate against the floor of a Python loop over
the bare module, and evaluate's scaling over worker processes.

The table is 10^6 states of the five-component natural gas at given density: 100 temperatures
from 300 to 500 K times 10^4 densities from 50 to 5000 mol/m3, one composition. The loop is the
fastest plain Python a caller can write with the bare module: Python floats prepared in lists
beforehand, one set_Cv per temperature, a list comprehension over the densities; its list is
not even turned into an array. Run by benchmarks/run.py (`--only evaluate`)."""
import os
import statistics
import time

from conductivity_tools.components import natural_gas

N_COMPONENTS = 5
N_TEMPERATURES, N_DENSITIES = 100, 10_000
WORKERS = (1, 2, 4, 8)


def machine():
    """Cores the machine has and this process may use, and the load average: the machine may be
    shared, and the worker scaling is read against both."""
    usable = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg()) if hasattr(os, "getloadavg") else "?"
    return f"{os.cpu_count()} cores ({usable} usable by this process), load average {load}"


def table():
    import numpy as np

    names, x = natural_gas(N_COMPONENTS)
    T = np.linspace(300.0, 500.0, N_TEMPERATURES)
    rho = np.linspace(50.0, 5000.0, N_DENSITIES)
    return names, x, T, rho


# The bare loop's prepared inputs, module-level so that forked processes inherit them.
_LOOP = {}


def _loop(first, last):
    """The bare loop over the temperatures first..last-1 of the prepared table."""
    model, temperatures, cvs, densities, fractions = (
        _LOOP[key] for key in ("model", "temperatures", "cvs", "densities", "fractions"))
    values = []
    conductivity, set_cv = model.conductivity, model.set_Cv
    for t, cv in zip(temperatures[first:last], cvs[first:last]):
        set_cv(cv)
        values += [conductivity(t, r, fractions, 2) for r in densities]
    return values


def _loop_part(bounds):
    return _loop(*bounds)


def prepare_bare_loop(mixture, x, T, rho):
    """The loop over the bare module, with its inputs prepared outside the timing: a
    cpp_Conductivity built from the mixture's constants and each temperature's Cv."""
    import Conductivity
    from conductivity_tools import R

    temperatures = T.tolist()
    _LOOP.update(model=Conductivity.cpp_Conductivity(mixture.Tc, mixture.Vc, mixture.Zc, mixture.omega,
                                                     mixture.M, mixture.Tb),
                 temperatures=temperatures, cvs=[[cp - R for cp in mixture.Cp(t)] for t in temperatures],
                 densities=rho.tolist(), fractions=list(x))
    return lambda: _loop(0, len(temperatures))


def split_loop(workers):
    """The same loop cut by hand into one contiguous range of temperatures per forked process:
    what the machine gives k processes of plain Python, the ceiling for evaluate's workers."""
    import multiprocessing

    n = len(_LOOP["temperatures"])
    bounds = [(n * k // workers, n * (k + 1) // workers) for k in range(workers)]

    def run():
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            values = []
            for part in pool.map(_loop_part, bounds):
                values += part
            return values

    return run


def seconds(function):
    start = time.perf_counter()
    result = function()
    return time.perf_counter() - start, result


def run(rounds=3):
    """Prints the evaluate/loop ratio and the worker scaling; returns the figures."""
    import numpy as np

    import conductivity_tools

    if not hasattr(getattr(conductivity_tools, "Mixture", None), "evaluate"):
        print("evaluate: skipped, the installed conductivity_tools has no Mixture.evaluate")
        return None
    names, x, T, rho = table()
    mixture = conductivity_tools.Mixture.from_names(names)
    states = N_TEMPERATURES * N_DENSITIES
    T_column, rho_row = T[:, None], rho[None, :]
    loop = prepare_bare_loop(mixture, x, T, rho)

    def evaluate(workers):
        return lambda: mixture.evaluate(T_column, x, rho=rho_row, phase="gas", workers=workers)

    print(f"evaluate: {states:,} states of a {N_COMPONENTS}-component gas at given rho "
          f"({N_TEMPERATURES} temperatures x {N_DENSITIES} densities), {rounds} interleaved rounds, medians")
    print(f"machine: {machine()}")
    loop_s, evaluate_s, ratios = [], [], []
    identical = True
    loop()  # one untimed pass of each: allocator, caches and clock settle before the rounds
    evaluate(1)()
    for _ in range(rounds):
        a, reference = seconds(loop)
        b, values = seconds(evaluate(1))
        loop_s.append(a)
        evaluate_s.append(b)
        ratios.append(b / a)
        identical &= np.asarray(values).shape == (N_TEMPERATURES, N_DENSITIES) and bool(
            np.array_equal(np.asarray(values).ravel(), np.asarray(reference)))
    print(f"  bare loop over cpp_Conductivity.conductivity  {statistics.median(loop_s):7.2f} s"
          f"  {statistics.median(loop_s) / states * 1e9:6.0f} ns/state")
    print(f"  mixture.evaluate(workers=1)                   {statistics.median(evaluate_s):7.2f} s"
          f"  {statistics.median(evaluate_s) / states * 1e9:6.0f} ns/state")
    ratio = statistics.median(ratios)
    print(f"  evaluate / loop: {ratio:.3f} (goal <= 1.15); bit-identical to the loop: {'yes' if identical else 'NO'}")

    print(f"\nworker scaling on the same table ({machine()})")
    print("  speed-up: evaluate(workers=1) time / evaluate(workers=k) time, within each round. The loop")
    print("  cut by hand into k forked processes (pool start included), against the loop in this process,")
    print("  is what the machine gives k processes of plain Python at this moment: the ceiling")
    print(f"  {'workers':>7} {'evaluate s':>11} {'speed-up':>9} {'identical':>10} {'loop in k processes':>20}")
    samples = {workers: [] for workers in WORKERS}
    ceiling = {workers: [] for workers in WORKERS}
    same = {workers: True for workers in WORKERS}
    serial = []
    for _ in range(rounds):
        reference = None
        serial.append(seconds(loop)[0])
        for workers in WORKERS:
            elapsed, values = seconds(evaluate(workers))
            samples[workers].append(elapsed)
            values = np.asarray(values)
            reference = values if reference is None else reference
            same[workers] &= bool(np.array_equal(values, reference))
            ceiling[workers].append(seconds(split_loop(workers))[0])
    speedups = {}
    for workers in WORKERS:
        speedups[workers] = statistics.median(a / b for a, b in zip(samples[1], samples[workers]))
        by_hand = statistics.median(a / b for a, b in zip(serial, ceiling[workers]))
        print(f"  {workers:>7} {statistics.median(samples[workers]):11.2f} {speedups[workers]:9.2f}"
              f" {'yes' if same[workers] else 'NO':>10} {by_hand:20.2f}")
    print(f"  goal: workers=8 at least 5x workers=1 with 8 or more cores; measured {speedups[8]:.2f}x"
          f" ({machine()})")
    return {"ratio": ratio, "identical": identical, "speedups": speedups}
