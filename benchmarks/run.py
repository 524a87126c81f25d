"""Benchmark tables: the library per call against the floor of a Python-to-C++ call, the model
alone in C++, the peers that implement the same methods, the pressures the dense states stand
for, and the companion's Mixture.evaluate against a loop over the module and over workers.

    bash scripts/bench                  (after the README's set-up)
    bash scripts/bench --no-peers       (the library and evaluate, no peers)
    bash scripts/bench --only evaluate  (one part: library, peers, pressures, one-state or evaluate; may be
                                         repeated)
    bash scripts/bench --only kernels   (the companion's compiled loop and its threads; only when asked)

The machine is noisy: every figure is a median of interleaved rounds, and every ratio is
measured within a round, side by side, before taking the median.
"""
import argparse
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# benchmarks/ is this script's folder, hence first on the path: cases and timing are found
# beside it; the package itself is installed.
import evaluate  # noqa: E402
import kernels  # noqa: E402
from targets import BUILD, build_benchmark_targets, load_floor  # noqa: E402
from cases import CASES, build, write_model_cases  # noqa: E402
from timing import interleaved_medians, median, median_ratio  # noqa: E402
from validation.peer_environments import peer_python, run_script  # noqa: E402

PARTS = ("library", "peers", "pressures", "one-state", "evaluate")
# Run only when named with --only: about three minutes of 10^6-state loops.
OPTIONAL_PARTS = ("kernels",)

PEERS = {
    # peer, naming its environment: (pip requirements, script)
    "chemicals": (["chemicals"], "peer_chemicals.py"),
    "cantera": (["cantera"], "peer_cantera.py"),
}


def time_library(rounds):
    floor = load_floor().Floor()
    subjects = {}
    for case in CASES:
        obj = build(case)
        subjects[case["name"]] = (obj.conductivity, (case["T"], case["rho"], case["x"], case["key"]))
    for length in sorted({len(case["x"]) for case in CASES}):
        subjects[f"floor x={length}"] = (floor.conductivity, (300.0, 1000.0, [0.5] * length, 2))
    return interleaved_medians(subjects, rounds)


def time_model(rounds):
    path = os.path.join(BUILD, "cases.txt")
    write_model_cases(path)
    out = subprocess.run([os.path.join(BUILD, "benchmarks", "model_bench"), path, str(rounds)],
                         check=True, capture_output=True, text=True).stdout
    return {name.replace("_", " "): float(ns) for name, ns in (line.split() for line in out.splitlines())}


def run_in_peer(peer, requirements, script, *args):
    """The rows a script prints, run in the peer's environment with this library installed beside
    the peer, so that both are timed in one process on the same inputs."""
    return run_script(peer_python(peer, requirements, with_library=True), os.path.join(HERE, script), *args,
                      folders=[os.path.join(ROOT, "validation")])


def time_peer(peer, rounds):
    requirements, script = PEERS[peer]
    return run_in_peer(peer, requirements, script, str(rounds))


def growth_exponent(sizes, times):
    """Least-squares slope of log(time) over log(n): time grows as n to this power."""
    u = [math.log(n) for n in sizes]
    v = [math.log(t) for t in times]
    mu, mv = sum(u) / len(u), sum(v) / len(v)
    return sum((a - mu) * (b - mv) for a, b in zip(u, v)) / sum((a - mu) ** 2 for a in u)


def print_library(rounds):
    build_benchmark_targets()
    library = time_library(rounds)
    model = time_model(rounds)

    print(f"Python {sys.version.split()[0]}, {os.cpu_count()} cores, {rounds} interleaved rounds, medians\n")
    print(f"{'case':<17} {'call ns':>9} {'floor ns':>9} {'call/floor':>11} {'model ns':>9} {'model(n)/model(2)':>18}")
    for case in CASES:
        name = case["name"]
        floor = library[f"floor x={len(case['x'])}"]
        reference = "dense gas n=2" if name.startswith("dense") else None
        scale = f"{model[name] / model[reference]:18.2f}" if reference else f"{'':18}"
        print(f"{name:<17} {median(library[name]):9.0f} {median(floor):9.0f} "
              f"{median_ratio(library[name], floor):11.2f} {model[name]:9.0f} {scale}")
    large = [case for case in CASES if case["name"].startswith("dense") and len(case["x"]) >= 10]
    sizes = [len(case["x"]) for case in large]
    print(f"growth over n = {min(sizes)}..{max(sizes)}:"
          f" call n^{growth_exponent(sizes, [median(library[case['name']]) for case in large]):.2f},"
          f" model alone n^{growth_exponent(sizes, [model[case['name']] for case in large]):.2f}")


def print_peers(rounds):
    print(f"\n{'peer':<43} {'case':<17} {'peer ns':>10} {'library ns':>11} {'peer/library':>13}"
          f" {'peer value':>11} {'library value':>14}")
    growth = {}
    for peer in PEERS:
        try:
            results = time_peer(peer, rounds)
        except subprocess.CalledProcessError as error:
            print(f"{peer:<43} could not be installed or run ({error})")
            continue
        for row in results:
            print(f"{row['peer']:<43} {row['case']:<17} {row['peer_ns']:10.0f} {row['library_ns']:11.0f} "
                  f"{row['speedup']:13.1f} {row['peer_value']:11.5f} {row['library_value']:14.5f}")
            if row.get("n", 0) >= 10:
                growth.setdefault(row["peer"], []).append((row["n"], row["peer_ns"], row["library_ns"]))
    for label, points in growth.items():
        sizes, peer_ns, library_ns = zip(*points)
        print(f"growth over n = {min(sizes)}..{max(sizes)}: {label} n^{growth_exponent(sizes, peer_ns):.2f},"
              f" library n^{growth_exponent(sizes, library_ns):.2f}")


def print_pressures():
    try:
        rows = run_in_peer("coolprop", ["CoolProp"], "pressures.py")
    except subprocess.CalledProcessError as error:
        print(f"\npressures: CoolProp could not be installed or run ({error})")
        return
    print("\nThe dense-gas states as fluids (CoolProp at the given T and rho, one homogeneous phase;"
          " 'unstable': dp/drho < 0, the mixture would split into gas and liquid)")
    print(f"{'case':<17} {'ideal gas bar':>14} {'HEOS bar':>10} {'':>9} {'PR bar':>8} {'':>9} {'estimated pairs':>16}")
    for row in rows:
        print(f"{row['case']:<17} {row['ideal_bar']:14.1f} {row['heos_bar']:10.1f}"
              f" {'' if row['heos_stable'] else 'unstable':>9} {row['pr_bar']:8.1f}"
              f" {'' if row['pr_stable'] else 'unstable':>9} {row['estimated_pairs']:16d}")


def print_one_state(rounds):
    try:
        rows = run_in_peer("cantera", ["cantera"], "one_state.py", str(rounds))
    except subprocess.CalledProcessError as error:
        print(f"\none state: Cantera could not be installed or run ({error})")
        return
    print(f"\nOne state from a pressure: Mixture.conductivity(T, x, p=...) beside Cantera's thermal_conductivity"
          f" (Peng-Robinson, high-pressure transport, the same critical constants), its state set by TP (X set"
          f" once) or by TPX (X each call); {rounds} interleaved rounds in one process, medians; ratio = Cantera /"
          f" library within a round, its median, quartiles and range over the rounds")
    print(f"{'state':<13} {'mixture':<18} {'below Tc':>8} {'Cantera':<10} {'library ns':>11} {'Cantera ns':>11}"
          f" {'ratio':>7} {'quartiles':>13} {'range':>13} {'compiled':>9} {'library W/(m K)':>16}"
          f" {'Cantera W/(m K)':>16}")
    noted = [row for row in rows if row.get("kind") == "scope note"]
    for row in rows:
        if row.get("kind") == "scope note":
            continue
        print(f"{row['state']:<13} {row['mixture']:<18} {'yes' if row['below_highest_Tc'] else 'no':>8}"
              f" {row['cantera']:<10} {row['library_ns']:11.0f} {row['cantera_ns']:11.0f} {row['ratio']:7.2f}"
              f" {row['ratio_q1']:6.2f}-{row['ratio_q3']:<6.2f} {row['ratio_low']:6.2f}-{row['ratio_high']:<6.2f}"
              f" {'yes' if row['compiled'] else 'no':>9} {row['library_value']:16.6f} {row['cantera_value']:16.6f}")
    for row in noted:
        print(f"\nA scope note's cost, {row['mixture']} at {row['state']} (traces of helium and water noted) beside"
              f" the same mixture with those fractions moved to methane: {row['noted_ns']:.0f} ns against"
              f" {row['quiet_ns']:.0f} ns, ratio {row['ratio']:.2f} (range {row['ratio_low']:.2f}-{row['ratio_high']:.2f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=15, help="interleaved rounds of the per-call tables")
    parser.add_argument("--evaluate-rounds", type=int, default=3, help="rounds of the evaluate timings")
    parser.add_argument("--evaluate-states", type=int, default=1_000_000, help="states of the evaluate tables")
    parser.add_argument("--pressure-states", type=int, default=1_000_000,
                        help="states of the table from pressures (about 0.1 ms each)")
    parser.add_argument("--dask-states", type=int, default=10_000_000, help="states of the Dask and memory tables")
    parser.add_argument("--dask-workers", type=int, default=4, help="local Dask worker processes")
    parser.add_argument("--no-peers", action="store_true", help="leave out the peers")
    parser.add_argument("--kernel-rounds", type=int, default=3, help="rounds of the compiled-loop timings")
    parser.add_argument("--only", action="append", choices=PARTS + OPTIONAL_PARTS,
                        help="run only this part; may be repeated")
    args = parser.parse_args()
    # The peers and the pressures each need an environment of their own, fetched on first use.
    in_peers = ("peers", "pressures", "one-state")
    parts = args.only or [part for part in PARTS if not (args.no_peers and part in in_peers)]

    if "library" in parts:
        print_library(args.rounds)
    if "peers" in parts:
        print_peers(args.rounds)
    if "pressures" in parts:
        print_pressures()
    if "one-state" in parts:
        print_one_state(args.rounds)
    if "evaluate" in parts:
        build_benchmark_targets()
        print()
        cantera = None if args.no_peers else (lambda states, rounds: run_in_peer(
            "cantera", ["cantera"], "peer_cantera_tables.py", str(states), str(rounds)))
        evaluate.run(args.evaluate_rounds, model_ns=lambda: kernels.model_ns(BUILD), cantera=cantera,
                     states=args.evaluate_states, pressure_states=args.pressure_states,
                     dask_states=args.dask_states, dask_workers=args.dask_workers)
    if "kernels" in parts:
        build_benchmark_targets()
        print()
        kernels.run(BUILD, args.kernel_rounds)


if __name__ == "__main__":
    main()
