"""The types of the companion's arguments, for type checkers (mypy, pyright) and readers.

The words a state's options take are `Literal` types, so that a checker flags ``phase="gaz"``
or ``eos="PR"`` on its line; the run-time checks in `inputs` take their choices from them. A
composition is a sequence of fractions, a mapping from component name to fraction, or a numpy
array; a table of states is anything numpy makes an array of. numpy is imported here for the
checkers only: at run time it stays optional, and these aliases name it as text.
"""
from collections.abc import Iterator, Mapping, Sequence
from typing import TYPE_CHECKING, Any, Literal, Protocol, Union

Phase = Literal["gas", "liquid"]
"""The phase of a state: the module's key 2 ("gas") or 1 ("liquid"), and the root of a density from p."""
EquationOfState = Literal["peng-robinson", "coolprop"]
"""The equation of state of a density from a pressure."""
Basis = Literal["mole", "mass"]
"""Whether fractions are mole or mass fractions."""
GasRule = Literal["corresponding-states", "low-pressure"]
"""The gas rule: the module's own choice by density, or the low-pressure rule at any density."""

# States: temperatures (K), pressures (Pa) or molar densities (mol/m3) of a table of states, a
# number, a nested sequence of numbers or a numpy array, broadcast as numpy broadcasts.
# Conductivities: thermal conductivities of a table of states, W/(m K). RealArray: a numpy array
# of real numbers.
if TYPE_CHECKING:
    import numpy
    from numpy.typing import ArrayLike, NDArray

    States = ArrayLike
    Conductivities = NDArray[numpy.float64]
    RealArray = NDArray[Union[numpy.floating[Any], numpy.integer[Any]]]
else:  # numpy stays optional: at run time the aliases name its types as text
    States = "numpy.typing.ArrayLike"
    Conductivities = "numpy.typing.NDArray[numpy.float64]"
    RealArray = "numpy.typing.NDArray[numpy.floating | numpy.integer]"



class LabelledFractions(Protocol):
    """Fractions labelled by component name, as a pandas Series holds them: read through
    ``to_dict()`` when every label of ``index`` is a str."""

    @property
    def index(self) -> Any: ...

    def to_dict(self) -> Any: ...


Composition = Union[Sequence[float], Mapping[str, float], RealArray, LabelledFractions]
"""One composition: fractions in component order (a list, a tuple, a 1-d numpy array of real
numbers), or by component name (a mapping, or a pandas Series labelled by name)."""
StateCompositions = Union[States, Mapping[str, States]]
"""The compositions of a table of states: one row of fractions for all, an array of rows
(shape (..., n)), or a mapping from component name to a column of fractions."""


class ComponentNames(Protocol):
    """Component names in order: a list or a tuple of str, or another sequence of them, but not
    one str (a str is a sequence of its letters; the mixture refuses it at run time too). A str
    fails this protocol because its ``__contains__`` takes only str, not any object."""

    def __len__(self) -> int: ...

    def __iter__(self) -> Iterator[str]: ...

    def __getitem__(self, index: int, /) -> str: ...

    def __contains__(self, value: object, /) -> bool: ...


__all__ = ["Phase", "EquationOfState", "Basis", "GasRule", "Composition", "RealArray", "LabelledFractions", "States",
           "StateCompositions", "Conductivities", "ComponentNames"]
