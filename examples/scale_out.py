"""The same property table computed serially, on threads, in worker processes, and on a Dask
cluster.

`Mixture.evaluate` runs the companion's compiled loop with the interpreter lock released, so
`threads=k` runs it on k threads, each with its own model object. Worker processes serve Cp
functions that need the interpreter: a Mixture travels to them as its constants, and each worker
builds its own model (a table this small is computed in the caller, as workers would not pay).

    python examples/scale_out.py            # serial and processes
    python examples/scale_out.py --dask     # also a local Dask cluster (the `dask` extra)
"""
import sys

import numpy as np

from conductivity_tools import Mixture

NAMES = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
FRACTIONS = [0.85, 0.07, 0.03, 0.03, 0.02]


def states():
    """A 50 x 40 grid: T over 250-450 K (K), rho over 40-10000 mol/m3."""
    return np.linspace(250.0, 450.0, 50)[:, None], np.linspace(40.0, 10000.0, 40)[None, :]


def with_dask(gas, T, rho):
    import dask.array as da
    from dask.distributed import Client, LocalCluster

    from conductivity_tools.dask import evaluate_array

    grid_T, grid_rho = np.broadcast_arrays(T, rho)
    with LocalCluster(n_workers=2, threads_per_worker=1, host="127.0.0.1", dashboard_address=None,
                      processes=True) as cluster, Client(cluster):
        table = evaluate_array(gas, da.from_array(grid_T, chunks=(10, 40)), FRACTIONS,
                               rho=da.from_array(grid_rho, chunks=(10, 40)))
        return table.compute()


def main(use_dask):
    gas = Mixture.from_names(NAMES)
    T, rho = states()
    serial = gas.evaluate(T, FRACTIONS, rho=rho)
    threaded = gas.evaluate(T, FRACTIONS, rho=rho, threads=4)
    parallel = gas.evaluate(T, FRACTIONS, rho=rho, workers=4)
    agree = np.array_equal(threaded, serial) and np.array_equal(parallel, serial)
    print(f"{serial.size} states; threads agree with serial: {np.array_equal(threaded, serial)}; "
          f"processes agree with serial: {np.array_equal(parallel, serial)}")
    if use_dask:
        on_dask = np.array_equal(with_dask(gas, T, rho), serial)
        print(f"dask agrees with serial: {on_dask}")
        agree = agree and on_dask
    return agree


if __name__ == "__main__":
    sys.exit(0 if main("--dask" in sys.argv) else 1)
