"""The component table's first use, each in a fresh interpreter (the least of several runs):
Mixture.from_names by the table's names (the table read), then by a formula and a synonym (the
spelling indexes built), the refusal of a 1 MB name, and a record of 600 components of the
user's own names built (none is the table's: no close-match search runs for them).

    python benchmarks/component_table.py [RUNS]
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHILD = r"""
import time
from conductivity_tools import Mixture
t0 = time.perf_counter()
Mixture.from_names(["methane", "ethane"])
t1 = time.perf_counter()
Mixture.from_names(["CO2", "isopentane"])
t2 = time.perf_counter()
try:
    Mixture.from_names(["methane" * 150000])
except KeyError as error:
    message = str(error)
t3 = time.perf_counter()
from conductivity_tools.heat_capacity import PolingCp
n = 600
own = dict(names=[f"my fluid {k}" for k in range(n)], Tc=[300.0 + 0.1 * k for k in range(n)], Vc=[2e-4] * n,
           Zc=[0.28] * n, omega=[0.1] * n, M=[0.05] * n, Tb=[200.0] * n, Cp=[PolingCp([4.0, 0, 0, 0, 0])] * n)
t4 = time.perf_counter()
Mixture(**own)
t5 = time.perf_counter()
print(t1 - t0, t2 - t1, t3 - t2, len(message), t5 - t4)
"""


def main(runs):
    results = []
    for _ in range(runs):
        out = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, check=True, cwd=ROOT,
                             env={**os.environ, "PYTHONPATH": ROOT})
        results.append([float(v) for v in out.stdout.split()])
    best = [min(r[k] for r in results) for k in (0, 1, 2, 4)]
    print(f"first from_names by name {best[0] * 1e3:.1f} ms, then by formula and synonym {best[1] * 1e3:.1f} ms, "
          f"a 1 MB name refused in {best[2] * 1e3:.2f} ms with a {int(results[0][3])}-character message "
          f"(least of {runs} runs); a record of 600 components of the user's own names built in "
          f"{best[3] * 1e3:.1f} ms")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 10)
