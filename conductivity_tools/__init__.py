"""Companion of the Conductivity module: component constants by name and the user's path from
names and a state to a thermal conductivity. It imports Conductivity and never changes it.

    >>> from conductivity_tools import Mixture
    >>> gas = Mixture.from_names(["methane", "carbon dioxide"])
    >>> gas.conductivity(370.8, [0.755, 0.245], p=174.8e5)          # W/(m K)

`Mixture` holds the constants and ideal-gas Cp(T) of each component in SI units, sets
Cv = Cp(T) - R on the module's object, computes densities from pressures (Peng-Robinson, or
CoolProp) with their roots and phases checked, checks units and fractions, says where the method
is not for a state (`ScopeWarning`) and what the accuracy map measured there (`Mixture.path`), and
evaluates numpy tables of states (`Mixture.evaluate`), in worker processes if asked;
`conductivity_tools.dask` does the same on Dask collections. The command line:
``python -m conductivity_tools methane=0.9 ethane=0.1 --T 300 --p 5e6``. numpy is needed only by
`Mixture.evaluate` and the Dask functions.
"""
# The compiled _kernels is installed beside the package in site-packages; tests import this
# source tree, whose package path then reaches the installed one too (pkgutil.extend_path's
# search, without the cost of importing pkgutil).
__path__ = [*__path__, *(folder for folder in (__import__("os").path.join(entry, __name__) for entry in
                                               __import__("sys").path if isinstance(entry, str))
                         if folder not in __path__ and __import__("os").path.isdir(folder))]

from .constants import R
from .density import Density
from .errors import (
    CoercedWarning,
    ConductivityWarning,
    PhaseError,
    PhaseWarning,
    RangeError,
    RangeWarning,
    RefusedError,
    ScopeWarning,
    UnknownComponentError,
)
from .mixture import Mixture, Path, Route

try:  # written at build time beside the compiled part
    from ._version import __version__
except ImportError:  # a source tree that was never built: the installed distribution's
    from importlib import metadata as _metadata

    __version__ = _metadata.version("Conductivity")
__all__ = ["Mixture", "Route", "Path", "Density", "R", "ConductivityWarning", "RangeWarning", "PhaseWarning",
           "ScopeWarning", "CoercedWarning", "PhaseError", "RangeError", "RefusedError",
           "UnknownComponentError", "__version__"]
