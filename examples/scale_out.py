"""The same property table computed serially, in worker processes, and on a Dask cluster.

Every call holds the interpreter lock, so threads do not run calls in parallel; processes do.
A cpp_Conductivity cannot be pickled, so each worker builds its own from the constants.

    python examples/scale_out.py            # serial and processes
    python examples/scale_out.py --dask     # also a local Dask cluster (the `dask` extra)
"""
import sys
from concurrent.futures import ProcessPoolExecutor

import Conductivity

from conductivity_tools.components import constants

NAMES = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
FRACTIONS = [0.85, 0.07, 0.03, 0.03, 0.02]


def states(count=2000):
    """(T in K, rho in mol/m3) over 250-450 K and 40-10000 mol/m3."""
    return [(250.0 + 200.0 * (k % 50) / 49, 40.0 + 9960.0 * (k // 50) / (count // 50 - 1)) for k in range(count)]


def conductivity_of_chunk(chunk):
    """Runs in a worker: build the mixture there, then compute every state of the chunk."""
    *lists, Cv = constants(NAMES)
    gas = Conductivity.cpp_Conductivity(*lists)
    gas.set_Cv(Cv)
    return [gas.conductivity(T, rho, FRACTIONS, 2) for T, rho in chunk]


def chunks(items, size):
    return [items[k:k + size] for k in range(0, len(items), size)]


def with_processes(all_states, workers=4):
    with ProcessPoolExecutor(max_workers=workers) as pool:
        return [v for part in pool.map(conductivity_of_chunk, chunks(all_states, 250)) for v in part]


def with_dask(all_states, workers=2):
    from dask.distributed import Client, LocalCluster

    with LocalCluster(n_workers=workers, threads_per_worker=1, host="127.0.0.1",
                      dashboard_address=None, processes=True) as cluster, Client(cluster) as client:
        futures = client.map(conductivity_of_chunk, chunks(all_states, 250))
        return [v for part in client.gather(futures) for v in part]


def main(use_dask):
    all_states = states()
    serial = conductivity_of_chunk(all_states)
    parallel = with_processes(all_states)
    print(f"{len(all_states)} states; processes agree with serial: {parallel == serial}")
    if use_dask:
        print(f"dask agrees with serial: {with_dask(all_states) == serial}")
    return serial == parallel


if __name__ == "__main__":
    sys.exit(0 if main("--dask" in sys.argv) else 1)
