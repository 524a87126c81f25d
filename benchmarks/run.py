"""Benchmark table: the library per call against the floor of a Python-to-C++ call, the model
alone in C++, and the peers that implement the same methods.

    bash scripts/bench            (after the README's set-up; add --no-peers to skip the peers)

The machine is noisy: every figure is a median of interleaved rounds, and every ratio is
measured within a round, side by side, before taking the median.
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BUILD = os.path.join(ROOT, "build", "bench")
sys.path.insert(0, HERE)

from cases import CASES, build, write_model_cases  # noqa: E402
from timing import interleaved_medians, median, median_ratio  # noqa: E402

PEERS = {
    # peer: (pip requirement, script)
    "chemicals": ("chemicals", "peer_chemicals.py"),
    "cantera": ("cantera", "peer_cantera.py"),
}


def build_benchmark_targets():
    bin_dir = os.path.dirname(sys.executable)
    subprocess.run([os.path.join(bin_dir, "cmake"), "-S", ROOT, "-B", BUILD, "-G", "Ninja",
                    f"-DCMAKE_MAKE_PROGRAM={os.path.join(bin_dir, 'ninja')}",
                    f"-DPython_EXECUTABLE={sys.executable}", "-DCONDUCTIVITY_BENCHMARKS=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(bin_dir, "cmake"), "--build", BUILD], check=True, stdout=subprocess.DEVNULL)
    sys.path.insert(0, os.path.join(BUILD, "benchmarks"))


def time_library(rounds):
    import conductivity_floor

    floor = conductivity_floor.Floor()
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


def time_peer(peer, rounds):
    requirement, script = PEERS[peer]
    venv = os.path.join(ROOT, f".venv-peer-{peer}")
    python = os.path.join(venv, "bin", "python")
    if not os.path.exists(python):
        subprocess.run([sys.executable, "-m", "venv", venv], check=True)
    quiet = ["--quiet", "--disable-pip-version-check"]
    subprocess.run([python, "-m", "pip", "install", *quiet, requirement], check=True)
    subprocess.run([python, "-m", "pip", "install", *quiet, ROOT], check=True)
    out = subprocess.run([python, os.path.join(HERE, script), str(rounds)], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--no-peers", action="store_true")
    args = parser.parse_args()

    build_benchmark_targets()
    library = time_library(args.rounds)
    model = time_model(args.rounds)

    print(f"Python {sys.version.split()[0]}, {args.rounds} interleaved rounds, medians\n")
    print(f"{'case':<17} {'call ns':>9} {'floor ns':>9} {'call/floor':>11} {'model ns':>9} {'model(n)/model(2)':>18}")
    for case in CASES:
        name = case["name"]
        floor = library[f"floor x={len(case['x'])}"]
        reference = "dense gas n=2" if name.startswith("dense") else None
        scale = f"{model[name] / model[reference]:18.2f}" if reference else f"{'':18}"
        print(f"{name:<17} {median(library[name]):9.0f} {median(floor):9.0f} "
              f"{median_ratio(library[name], floor):11.2f} {model[name]:9.0f} {scale}")

    if args.no_peers:
        return
    print(f"\n{'peer':<34} {'case':<17} {'peer ns':>10} {'library ns':>11} {'peer/library':>13}"
          f" {'peer value':>11} {'library value':>14}")
    for peer in PEERS:
        try:
            results = time_peer(peer, args.rounds)
        except subprocess.CalledProcessError as error:
            print(f"{peer:<34} could not be installed or run ({error})")
            continue
        for row in results:
            print(f"{row['peer']:<34} {row['case']:<17} {row['peer_ns']:10.0f} {row['library_ns']:11.0f} "
                  f"{row['speedup']:13.1f} {row['peer_value']:11.5f} {row['library_value']:14.5f}")


if __name__ == "__main__":
    main()
