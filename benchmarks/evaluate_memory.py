"""Peak memory of one Mixture.evaluate over a large table, in a fresh interpreter: the table's
input and output arrays beside the peak that tracemalloc traces during the call (numpy's
buffers included) and the process's peak resident size.

    python benchmarks/evaluate_memory.py [STATES] [THREADS]     (run by benchmarks/evaluate.py)
"""
import resource
import sys
import tracemalloc
import warnings

import numpy as np

from conductivity_tools import Mixture
from evaluate_tables import density_table


def main():
    states = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
    threads = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    names, x, _, _ = density_table(1, 5, one_temperature=True)
    mixture = Mixture.from_names(names)
    T, rho = np.linspace(300.0, 500.0, states), np.linspace(50.0, 5000.0, states)
    warnings.simplefilter("ignore")
    mixture.evaluate(T[:1000], x, rho=rho[:1000])  # imports and first-use tables, outside the peak
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    tracemalloc.start()
    out = mixture.evaluate(T, x, rho=rho, threads=threads)
    peak = tracemalloc.get_traced_memory()[1] / 2**20
    tracemalloc.stop()
    after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    arrays = (T.nbytes + rho.nbytes + out.nbytes) / 2**20
    print(f"  {states:,} states, threads={threads}: inputs and output {arrays:.0f} MiB"
          f" (output {out.nbytes / 2**20:.0f});"
          f" traced peak during evaluate {peak:.0f} MiB; peak RSS {before:.0f} MiB before the call, {after:.0f} after"
          f" (growth {after - before:.0f} MiB); all arrays plus growth over the arrays: "
          f"{(arrays + max(0.0, peak - out.nbytes / 2**20)) / arrays:.2f}")


if __name__ == "__main__":
    main()
