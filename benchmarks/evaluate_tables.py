"""The tables of states that benchmarks/evaluate.py times (numpy only, so that a peer's
environment builds the same states)."""
from conductivity_tools.components import natural_gas


def pressure_table(states, n=2, T_range=(250.0, 450.0)):
    """n-component natural gas from pressures: temperatures over T_range (K) against pressures 1
    to 100 bar, one composition, as flat arrays of `states` states."""
    import numpy as np

    names, x = natural_gas(n)
    T = np.linspace(*T_range, states)
    p = np.geomspace(1e5, 1e7, states)[np.random.default_rng(3).permutation(states)]
    return names, x, T, p


def density_table(states, n, one_temperature):
    """n-component natural gas at 5000 mol/m3: at 300 K, or each state at its own temperature
    within a kelvin of 300 K (the same work per state, a new Cv at every one)."""
    import numpy as np

    names, x = natural_gas(n)
    T = np.full(states, 300.0) if one_temperature else 300.0 + np.arange(states) / states
    return names, x, T, np.full(states, 5000.0)
