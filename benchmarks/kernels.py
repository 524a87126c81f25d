"""The companion's compiled loop, conductivity_tools._kernels.conductivities, per state against the
model alone in C++ (model_bench, the same state called over and over), and its scaling over threads.

The loop runs 10^6 states of the dense natural gases of the library table (300 K, 5000 mol/m3, as
model_bench): once with one temperature (Cv set once, from a table) and once with a distinct
temperature per state (Cv from the compiled polynomials at every state). The thread scaling runs the
five-component gas over 10^6 states at 1, 2, 4 and 8 threads. Figures are medians of interleaved
rounds; nothing is asserted.

    python benchmarks/kernels.py [--rounds N] [--states N]     (or bash scripts/bench --only kernels)
"""
import argparse
import os
import statistics
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COMPONENT_COUNTS = (2, 5, 20)
THREADS = (1, 2, 4, 8)
SCALING_COMPONENTS = 5


def gas(n, states):
    """The arguments of a call on `states` copies of the benchmark's dense gas of n components, with
    one temperature (Cv table) and with a distinct temperature per state (polynomials)."""
    import numpy as np

    from cases import GAS_RHO, GAS_T
    from conductivity_tools import _kernels
    from conductivity_tools.components import IDEAL_GAS_CP, constants, natural_gas

    names, x = natural_gas(n)
    *lists, Cv = constants(names)
    fixed = dict(zip(["Tc", "Vc", "Zc", "omega", "M", "Tb"], lists), rho=np.full(states, GAS_RHO),
                 x=np.array(x), phase_key=2, out=np.empty(states))
    one_T = dict(fixed, T=np.full(states, GAS_T), cv=np.array([Cv]), cv_T=np.array([GAS_T]))
    rows = [IDEAL_GAS_CP[name] for name in names]
    polynomials = _kernels.PolingCp([a for _, _, a in rows], [0.0] * n, [float("inf")] * n)
    # Within a kelvin of 300 K: the same work per state, a new Cv at every one.
    distinct_T = dict(fixed, T=GAS_T + np.arange(states) / states, cv=polynomials)
    return one_T, distinct_T


def seconds_per_state(arguments, threads=1):
    from conductivity_tools import _kernels

    start = time.perf_counter()
    _kernels.conductivities(**arguments, threads=threads)
    return (time.perf_counter() - start) / arguments["T"].size


def model_ns(build):
    """ns per call of model_bench, one round, for the dense gases of COMPONENT_COUNTS."""
    from cases import write_model_cases

    path = os.path.join(build, "cases.txt")
    write_model_cases(path)
    out = subprocess.run([os.path.join(build, "benchmarks", "model_bench"), path, "1"], check=True,
                         capture_output=True, text=True).stdout
    figures = dict(line.split() for line in out.splitlines())
    return {n: float(figures[f"dense_gas_n={n}"]) for n in COMPONENT_COUNTS}


def machine():
    usable = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg()) if hasattr(os, "getloadavg") else "?"
    return f"{os.cpu_count()} cores ({usable} usable by this process), load average {load}"


def print_per_state(build, rounds, states):
    cases = {n: gas(n, states) for n in COMPONENT_COUNTS}
    model, one_T, distinct_T = ({n: [] for n in COMPONENT_COUNTS} for _ in range(3))
    for _ in range(rounds):
        for n, figure in model_ns(build).items():
            model[n].append(figure)
        for n, (fixed, varying) in cases.items():
            one_T[n].append(seconds_per_state(fixed) * 1e9)
            distinct_T[n].append(seconds_per_state(varying) * 1e9)
    print(f"compiled loop: {states:,} states of the dense gas (300 K, 5000 mol/m3), one thread, {rounds} rounds,"
          f" medians; {machine()}")
    print(f"{'components':>10} {'model_bench ns':>15} {'loop ns, one T':>15} {'loop/model':>11}"
          f" {'loop ns, T per state':>21} {'loop/model':>11}")
    for n in COMPONENT_COUNTS:
        ratio_one = statistics.median(a / b for a, b in zip(one_T[n], model[n]))
        ratio_distinct = statistics.median(a / b for a, b in zip(distinct_T[n], model[n]))
        print(f"{n:>10} {statistics.median(model[n]):15.0f} {statistics.median(one_T[n]):15.0f} {ratio_one:11.3f}"
              f" {statistics.median(distinct_T[n]):21.0f} {ratio_distinct:11.3f}")


def print_scaling(rounds, states):
    fixed, _ = gas(SCALING_COMPONENTS, states)
    samples = {threads: [] for threads in THREADS}
    for _ in range(rounds):
        for threads in THREADS:
            samples[threads].append(seconds_per_state(fixed, threads))
    print(f"\nthreads: {states:,} states of the {SCALING_COMPONENTS}-component gas, {rounds} rounds, medians;"
          f" {machine()}")
    print(f"{'threads':>7} {'wall s':>8} {'ns/state':>9} {'speed-up':>9}")
    for threads in THREADS:
        speedup = statistics.median(a / b for a, b in zip(samples[1], samples[threads]))
        wall = statistics.median(samples[threads]) * states
        print(f"{threads:>7} {wall:8.2f} {wall / states * 1e9:9.0f} {speedup:9.2f}")


def run(build, rounds=3, states=1_000_000):
    """Prints both tables; build is the CMake folder that holds benchmarks/model_bench."""
    try:
        from conductivity_tools import _kernels  # noqa: F401
    except ImportError:
        print("kernels: skipped, the installed conductivity_tools has no _kernels")
        return
    print_per_state(build, rounds, states)
    print_scaling(rounds, states)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--states", type=int, default=1_000_000)
    args = parser.parse_args()
    from targets import BUILD, build_benchmark_targets  # beside this script

    build_benchmark_targets()
    run(BUILD, args.rounds, args.states)


if __name__ == "__main__":
    main()
