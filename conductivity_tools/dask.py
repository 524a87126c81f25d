"""Thermal conductivity over Dask collections, one `Mixture.evaluate` per partition or block.

Dask ships the mixture to its workers as its constants (a `Mixture` pickles so), and each
worker builds its own model from them. Needs ``dask[dataframe]`` (the package's ``dask``
extra); a cluster of processes, for the calls to run in parallel, needs ``distributed``.
"""
from collections.abc import Sequence
from typing import Any, Optional

from . import inputs
from .optional import need
from .types import EquationOfState, Phase

__all__ = ["evaluate_array", "evaluate_dataframe"]


def _block(T: Any, state: Any, *, mixture: Any, x: Sequence[float], by_pressure: bool,
           phase: Phase, eos: EquationOfState, threads: int) -> Any:
    if by_pressure:
        return mixture.evaluate(T, x, p=state, phase=phase, eos=eos, threads=threads)
    return mixture.evaluate(T, x, rho=state, phase=phase, eos=eos, threads=threads)


def evaluate_array(mixture: Any, T: Any, x: Sequence[float], *, p: Any = None, rho: Any = None,
                   phase: Phase = "gas", eos: EquationOfState = "peng-robinson", threads: int = 1) -> Any:
    """Thermal conductivity over Dask arrays of states, block by block (``map_blocks``), each
    block one `Mixture.evaluate` on the compiled loop.

    Parameters
    ----------
    mixture : Mixture
    T : dask.array.Array or array_like
        Temperatures, K.
    x : sequence of float
        One composition (mole fractions) for every state.
    p, rho : dask.array.Array or array_like
        Pressures (Pa) or molar densities (mol/m3): exactly one of them; broadcast with T.
    phase, eos
        As for `Mixture.conductivity`.
    threads : int
        Threads of each block's evaluate (see `Mixture.evaluate`): with a Dask worker per
        core leave it at 1; with fewer workers than cores, cores per worker.

    Returns
    -------
    dask.array.Array
        Thermal conductivity, W/(m K), lazily; ``.compute()`` gives the values of
        `Mixture.evaluate` on the same states, bit for bit.
    """
    da = need("dask.array")

    inputs.one_of(p, rho)
    T, state = da.broadcast_arrays(da.asarray(T, dtype=float), da.asarray(rho if p is None else p, dtype=float))
    state = state.rechunk(T.chunks)
    return da.map_blocks(_block, T, state, dtype=float, mixture=mixture, x=list(x),
                         by_pressure=p is not None, phase=phase, eos=eos, threads=threads)


def _partition(frame: Any, mixture: Any, T: str, p: Optional[str], rho: Optional[str],
               x: Optional[Sequence[float]], phase: Phase, eos: EquationOfState, name: str, threads: int = 1) -> Any:
    pandas = need("pandas")

    fractions = frame[mixture.names].to_numpy(dtype=float) if x is None else list(x)
    state = frame[p if p is not None else rho].to_numpy(dtype=float)
    temperatures = frame[T].to_numpy(dtype=float)
    if p is not None:
        values = mixture.evaluate(temperatures, fractions, p=state, phase=phase, eos=eos, threads=threads)
    else:
        values = mixture.evaluate(temperatures, fractions, rho=state, phase=phase, eos=eos, threads=threads)
    return pandas.Series(values, index=frame.index, name=name)


def evaluate_dataframe(mixture: Any, frame: Any, *, T: str = "T", p: Optional[str] = None,
                       rho: Optional[str] = None, x: Optional[Sequence[float]] = None,
                       phase: Phase = "gas", eos: EquationOfState = "peng-robinson", name: str = "conductivity",
                       threads: int = 1) -> Any:
    """Thermal conductivity of every row of a Dask DataFrame, partition by partition
    (``map_partitions``).

    Parameters
    ----------
    mixture : Mixture
    frame : dask.dataframe.DataFrame or pandas.DataFrame
        One state per row (a pandas frame is taken as one partition).
    T : str
        Column of temperatures, K.
    p, rho : str
        Column of pressures (Pa) or of molar densities (mol/m3): exactly one of them.
    x : sequence of float, optional
        One composition for every row; by default each row's mole fractions are read from
        the columns named after the components (``mixture.names``).
    phase, eos
        As for `Mixture.conductivity`.
    name : str
        Name of the returned series.
    threads : int
        Threads of each partition's evaluate (see `evaluate_array`).

    Returns
    -------
    dask.dataframe.Series
        Thermal conductivity, W/(m K), on the frame's index, lazily.
    """
    if (p is None) == (rho is None):
        raise TypeError("give exactly one column name of p (pressure, Pa) and rho (molar density, mol/m3).")
    if not hasattr(frame, "map_partitions"):
        if not (hasattr(frame, "columns") and hasattr(frame, "index")):
            raise TypeError(f"frame must be a Dask or pandas DataFrame, not {type(frame).__name__}.")
        dd = need("dask.dataframe")  # a pandas frame: one partition, as Dask would take it
        frame = dd.from_pandas(frame, npartitions=1)
    return frame.map_partitions(_partition, mixture, T, p, rho, None if x is None else list(x), phase, eos,
                                name, threads, meta=(name, "f8"))
