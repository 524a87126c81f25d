"""Molar densities of a run of states from their pressures, for `Mixture.evaluate`.

Each state goes through `Mixture.density` (its root and phase checked), one call per state;
the one place where evaluate turns pressures into densities, so that an array form of the
density can take over here alone.
"""
from typing import Any, NamedTuple, Optional


class PhaseNotes(NamedTuple):
    """What the density route said about a run of states."""

    count: int
    """States whose density is not that of the stable phase."""
    first: Optional[str]
    """The note of the first of them, in state order, or None."""


def densities(np: Any, mixture: Any, T: Any, p: Any, x: Any, phase: str, eos: str,
              first_index: int) -> tuple[Any, PhaseNotes]:
    """Molar densities, mol/m3, of states at T (K, 1-d float array) and p (Pa, as long as T),
    mole fractions x (one row for every state, shape (n,), or one row per state, shape
    (len(T), n)), of the phase asked for by the equation of state `eos`.

    A state whose phase has no density fails the run: the error names the state by its index
    in the table (`first_index` is the index of T[0]), its T and p.
    """
    rho = np.empty(len(T))
    one = x.tolist() if x.ndim == 1 else None
    count, first = 0, None
    for k, (T_k, p_k) in enumerate(zip(T.tolist(), p.tolist())):
        try:
            found = mixture.density(T_k, one if one is not None else x[k].tolist(), p=p_k, phase=phase, eos=eos)
        except ValueError as error:
            raise type(error)(f"state {first_index + k} (T = {T_k!r} K, p = {p_k!r} Pa): {error}") from None
        rho[k] = found.rho
        if found.notes:
            count += 1
            first = first or found.notes[0]
    return rho, PhaseNotes(count, first)
