"""Many states at once: the companion's Mixture.evaluate on the compiled loop, beside Cantera, the
model alone in C++, its own threads, worker processes and Dask.

Tables (benchmarks/evaluate_tables.py): the two-component natural gas from pressures (250 to
450 K, 1 to 100 bar); the n-component dense gas at 5000 mol/m3, at one temperature or each state
at its own. Every figure is a median over interleaved rounds, and every ratio is taken within a
round. Nothing is asserted; the goals are printed beside the figures. Run by benchmarks/run.py
(`--only evaluate`).
"""
import os
import statistics
import time

from evaluate_tables import density_table, pressure_table

COMPONENT_COUNTS = (2, 5, 20)
PARALLEL = (1, 2, 4, 8)
SCALING_COMPONENTS = 5


def machine():
    """Cores the machine has and this process may use, and the load average: the machine may be
    shared, and the scaling is read against both."""
    usable = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg()) if hasattr(os, "getloadavg") else "?"
    return f"{os.cpu_count()} cores ({usable} usable by this process), load average {load}"


def seconds(function):
    start = time.perf_counter()
    result = function()
    return time.perf_counter() - start, result


def spread(values, scale=1.0, digits=0):
    """The median and the range over rounds, scaled: "median (low-high)"."""
    low, mid, high = min(values) * scale, statistics.median(values) * scale, max(values) * scale
    return f"{mid:.{digits}f} ({low:.{digits}f}-{high:.{digits}f})"


def ratios(numerator, denominator):
    return [a / b for a, b in zip(numerator, denominator)]


def mixture_of(names):
    from conductivity_tools import Mixture

    return Mixture.from_names(names)


def quietly(function):
    """The table's warnings (scope, phase) are not the benchmark's concern."""
    import warnings

    def call():
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return function()

    return call


def from_pressures(rounds, states, cantera):
    """evaluate(T, x, p=...) per state against evaluate(rho=...) at the densities it found, n = 2; with
    Cantera, the tables of peer_cantera_tables.py instead, all interleaved in Cantera's process."""
    if cantera is not None:
        print_beside_cantera(cantera(states, rounds))
        return
    import numpy as np

    from conductivity_tools.table_density import densities

    names, x, T, p = pressure_table(states)
    mixture = mixture_of(names)
    rho, _ = quietly(lambda: densities(np, mixture, T, p, np.asarray(x), "gas", "peng-robinson", 0))()
    by_p, by_rho = [], []
    for _ in range(rounds):
        by_p.append(seconds(quietly(lambda: mixture.evaluate(T, x, p=p)))[0] / states)
        by_rho.append(seconds(quietly(lambda: mixture.evaluate(T, x, rho=rho)))[0] / states)
    print(f"from pressures: {states:,} states of the {len(names)}-component gas ({', '.join(names)}), 250-450 K, "
          f"1-100 bar, one thread; {rounds} rounds, median (range) ns/state")
    print(f"  evaluate(T, x, p=...)                {spread(by_p, 1e9):>24}")
    print(f"  evaluate(T, x, rho=...) at its rho   {spread(by_rho, 1e9):>24}")
    print(f"  evaluate(p) / evaluate(rho): {spread(ratios(by_p, by_rho), digits=1)} (the density is the compiled"
          " Peng-Robinson with its phase and stability checks)")


# The goals of the tables beside Cantera: evaluate(p) / evaluate(rho) at most this, by n.
PRESSURE_OVER_DENSITY_GOAL = {2: 1.9, 5: 1.5}
THREADED_OVER_CANTERA_GOAL = 10.0  # evaluate(p=, threads=all cores) against Cantera's loop, n = 5


def print_beside_cantera(rows):
    """The rows of peer_cantera_tables.py: ns per state, and the ratios taken within each round."""
    for n in sorted({row["n"] for row in rows}):
        table = {row["subject"]: row for row in rows if row["n"] == n}
        first = next(iter(table.values()))
        print(f"from pressures beside Cantera: natural_gas({n}), {first['states']:,} states (Cantera: every"
              f" {first['states'] // first['cantera_states']}th), {first['T_range'][0]:.0f}-{first['T_range'][1]:.0f} K,"
              f" 1-100 bar,"
              f" {first['below_highest_Tc']:.0%} below the highest Tc; interleaved rounds in one process,"
              f" median (range) ns/state")
        for subject, row in table.items():
            print(f"  {subject:<32} {spread(row['ns']):>24}")
        by_p, by_rho = table["evaluate(p=)"]["ns"], table["evaluate(rho=)"]["ns"]
        threaded = next(row["ns"] for name, row in table.items() if name.startswith("evaluate(p=, threads"))
        print(f"  evaluate(p) / evaluate(rho): {spread(ratios(by_p, by_rho), digits=2)}"
              f" (goal <= {PRESSURE_OVER_DENSITY_GOAL.get(n, float('nan'))})")
        for cantera in ("Cantera TP loop", "Cantera TPX loop"):
            print(f"  {cantera} / evaluate(p): {spread(ratios(table[cantera]['ns'], by_p), digits=2)},"
                  f" / evaluate(p, all cores): {spread(ratios(table[cantera]['ns'], threaded), digits=1)}"
                  + (f" (goal >= {THREADED_OVER_CANTERA_GOAL:.0f} at n = 5)" if n == 5 else ""))


def beside_the_model(rounds, states, model_ns):
    """evaluate(rho=...) per state against model_bench (the model alone in C++) at n = 2, 5, 20."""
    samples = {n: ([], []) for n in COMPONENT_COUNTS}
    tables = {n: density_table(states, n, one_temperature=True) for n in COMPONENT_COUNTS}
    mixtures = {n: mixture_of(tables[n][0]) for n in COMPONENT_COUNTS}
    for _ in range(rounds):
        model = model_ns()
        for n in COMPONENT_COUNTS:
            _, x, T, rho = tables[n]
            call = quietly(lambda m=mixtures[n], T=T, x=x, rho=rho: m.evaluate(T, x, rho=rho))
            samples[n][0].append(seconds(call)[0] / states * 1e9)
            samples[n][1].append(model[n])
    print(f"\nbeside the model alone: {states:,} states of the dense gas (300 K, 5000 mol/m3), one thread;"
          f" {rounds} rounds, median (range)")
    print(f"  {'n':>3} {'evaluate ns/state':>24} {'model_bench ns':>22} {'evaluate/model (goal <= 1.3)':>30}")
    for n in COMPONENT_COUNTS:
        ours, model = samples[n]
        print(f"  {n:>3} {spread(ours):>24} {spread(model):>22} {spread(ratios(ours, model), digits=3):>30}")


def temperatures(rounds, states):
    """A table each state at its own temperature against the one-temperature table."""
    names, x, T_one, rho = density_table(states, SCALING_COMPONENTS, one_temperature=True)
    T_each = density_table(states, SCALING_COMPONENTS, one_temperature=False)[2]
    mixture = mixture_of(names)
    one, each = [], []
    for _ in range(rounds):
        one.append(seconds(quietly(lambda: mixture.evaluate(T_one, x, rho=rho)))[0])
        each.append(seconds(quietly(lambda: mixture.evaluate(T_each, x, rho=rho)))[0])
    print(f"\ntemperatures: {states:,} states of the {SCALING_COMPONENTS}-component gas, one thread; median (range) s")
    print(f"  one temperature            {spread(one, digits=2):>20}")
    print(f"  each state its own T       {spread(each, digits=2):>20}")
    print(f"  own T / one T: {spread(ratios(each, one), digits=3)} (goal <= 1.3)")


def threads_and_workers(rounds, states):
    """threads=k against workers=k on one table; the speed-up is over threads=1 within a round."""
    import numpy as np

    names, x, _, _ = density_table(states, SCALING_COMPONENTS, one_temperature=True)
    T = np.linspace(300.0, 500.0, states)
    rho = np.linspace(50.0, 5000.0, states)
    mixture = mixture_of(names)
    samples = {(kind, k): [] for kind in ("threads", "workers") for k in PARALLEL}
    identical = True
    reference = mixture.evaluate(T, x, rho=rho)
    for _ in range(rounds):
        for kind, k in samples:
            elapsed, values = seconds(quietly(lambda kind=kind, k=k: mixture.evaluate(T, x, rho=rho, **{kind: k})))
            samples[(kind, k)].append(elapsed)
            identical &= values.tobytes() == reference.tobytes()
    print(f"\nthreads and workers: {states:,} states of the {SCALING_COMPONENTS}-component gas at given rho;"
          f" {machine()}")
    print(f"  {'k':>3} {'threads=k s':>20} {'speed-up':>9} {'workers=k s':>20} {'speed-up':>9}")
    base = samples[("threads", 1)]
    for k in PARALLEL:
        on_threads, on_workers = samples[("threads", k)], samples[("workers", k)]
        print(f"  {k:>3} {spread(on_threads, digits=2):>20} {statistics.median(ratios(base, on_threads)):9.2f}"
              f" {spread(on_workers, digits=2):>20} {statistics.median(ratios(base, on_workers)):9.2f}")
    print(f"  every result bit-identical to threads=1: {'yes' if identical else 'NO'}")


def on_dask(rounds, states, k):
    """conductivity_tools.dask on k local worker processes against evaluate(threads=k) and
    evaluate(workers=k), the cluster started beforehand."""
    try:
        import dask.array as da
        from dask.distributed import Client, LocalCluster
    except ImportError:
        print("\ndask: skipped, dask.distributed is not installed (the dask extra)")
        return
    import numpy as np

    from conductivity_tools.dask import evaluate_array

    names, x, _, _ = density_table(1, SCALING_COMPONENTS, one_temperature=True)
    mixture = mixture_of(names)
    T, rho = np.linspace(300.0, 500.0, states), np.linspace(50.0, 5000.0, states)
    chunk = -(-states // (4 * k))
    started, cluster = seconds(lambda: LocalCluster(n_workers=k, threads_per_worker=1, processes=True,
                                                    host="127.0.0.1", dashboard_address=None))
    with Client(cluster) as client:
        client.run(lambda: None)
        lazy_T = da.linspace(300.0, 500.0, states, chunks=chunk)
        lazy_rho = da.linspace(50.0, 5000.0, states, chunks=chunk)
        samples = {"dask": [], "threads": [], "workers": []}
        for _ in range(rounds):
            samples["dask"].append(seconds(lambda: evaluate_array(mixture, lazy_T, x, rho=lazy_rho).compute())[0])
            samples["threads"].append(seconds(quietly(lambda: mixture.evaluate(T, x, rho=rho, threads=k)))[0])
            samples["workers"].append(seconds(quietly(lambda: mixture.evaluate(T, x, rho=rho, workers=k)))[0])
    cluster.close()
    print(f"\ndask: {states:,} states of the {SCALING_COMPONENTS}-component gas, {k} local worker processes (one "
          f"thread each, {4 * k} blocks), cluster started in {started:.2f} s beforehand; {machine()}")
    for kind, label in [("dask", "conductivity_tools.dask.evaluate_array"), ("threads", f"evaluate(threads={k})"),
                        ("workers", f"evaluate(workers={k})")]:
        print(f"  {label:<40} {spread(samples[kind], digits=2):>20} s"
              f"  {statistics.median(ratios(samples[kind], samples['threads'])):6.2f} x threads")


def memory(states):
    """Peak memory of evaluate over `states` states, each thread count in a fresh interpreter."""
    import subprocess
    import sys

    print(f"\nmemory: one evaluate over {states:,} states of the {SCALING_COMPONENTS}-component gas at given rho"
          " (goal: the peak at most about twice the input and output arrays)")
    for threads in (1, 8):
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "evaluate_memory.py"),
                        str(states), str(threads)], check=True)


def run(rounds=3, *, model_ns=None, cantera=None, states=1_000_000, pressure_states=1_000_000,
        model_states=100_000, dask_states=10_000_000, dask_workers=4):
    """Prints every table. model_ns() gives model_bench's ns per call {n: ns} for one round;
    cantera(states, rounds) Cantera's figures from its own environment (None: left out)."""
    import conductivity_tools

    if not hasattr(getattr(conductivity_tools, "Mixture", None), "evaluate"):
        print("evaluate: skipped, the installed conductivity_tools has no Mixture.evaluate")
        return
    print(f"evaluate: {machine()}")
    from_pressures(rounds, pressure_states, cantera)
    if model_ns is not None:
        beside_the_model(rounds, model_states, model_ns)
    temperatures(rounds, states)
    threads_and_workers(rounds, states)
    memory(dask_states)
    on_dask(max(1, rounds - 1), dask_states, dask_workers)
