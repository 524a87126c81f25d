"""Molar density from temperature and pressure with the Peng-Robinson equation of state, root
and phase checked: `peng_robinson_density` (the companion's density routes live in `density`)."""
from .density import peng_robinson_density

__all__ = ["peng_robinson_density"]
