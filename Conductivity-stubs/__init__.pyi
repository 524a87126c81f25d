"""Is this documentation? This is documentation."""
# Type stub of the Conductivity extension module: thermal conductivity of gas and liquid
# mixtures. Units: K, mol/m3, m3/mol, kg/mol, J/(mol K), W/(m K). Every argument is
# positional. A list parameter (List[float] in the module's own signatures) takes any sequence
# of numbers: a list, tuple or range, a 1-D numpy array, a list of numpy scalars.
from typing import Protocol, SupportsFloat, SupportsIndex

class _FloatSequence(Protocol):
    """What the module reads from a list argument: its length and each item as a float."""

    def __len__(self) -> int: ...
    def __getitem__(self, index: int, /) -> SupportsFloat | SupportsIndex: ...

class cpp_Conductivity:
    """One mixture: six constants per component, in component order."""

    # arg0 Tc critical temperature [K]; arg1 Vc critical molar volume [m3/mol];
    # arg2 Zc critical compressibility factor [-]; arg3 omega acentric factor [-];
    # arg4 M molar mass [kg/mol]; arg5 Tb normal boiling temperature [K].
    # The number of components is len(arg0); the other lists must be at least as long.
    def __init__(self, arg0: _FloatSequence, arg1: _FloatSequence, arg2: _FloatSequence,
                 arg3: _FloatSequence, arg4: _FloatSequence, arg5: _FloatSequence, /) -> None: ...

    # Thermal conductivity [W/(m K)] at arg0 T [K] and arg1 rho, molar density [mol/m3], for
    # arg2 x, mole fractions (one per component, not normalised), with arg3 phase_key:
    # 1 liquid (components 0 and 1), 2 gas (dilute rule below an ideal-gas pressure of 1 Pa,
    # dense corresponding-states rule otherwise). ValueError "Bad phase key!" for other keys.
    def conductivity(self, arg0: float, arg1: float, arg2: _FloatSequence, arg3: int, /) -> float: ...

    # Temperature derivative of the conductivity: not available, always raises RuntimeError.
    def dkdT(self, arg0: float, arg1: float, arg2: _FloatSequence, arg3: int, /) -> float: ...

    # arg0: ideal-gas isochoric molar heat capacity of each component [J/(mol K)] at the
    # temperature of the calls that follow. Starts at 0 for every component.
    def set_Cv(self, arg0: _FloatSequence, /) -> None: ...

    # arg0: temperature derivative of Cv of each component [J/(mol K^2)]; stored, not used.
    def set_dCvdT(self, arg0: _FloatSequence, /) -> None: ...
