"""The command line's units and limits, each named once."""

UNITS = {"T": "K", "p": "Pa", "rho": "mol/m3"}  # of --T, --p and --rho, and of their file columns
CONDUCTIVITY_UNIT = "W/(m K)"
MAX_RANGE_VALUES = 1_000_000  # values of one start:stop:step range; more is a typo in the step
MAX_STATES = 1_000_000  # states of one run: every result is held until all are computed
RANGE_TOLERANCE = 1e-9  # in steps: a stop this close to a step is that step (0.1:0.3:0.1 ends at 0.3)
ROUTE_UNITS = {"bias": "%", "mean_abs": "%"}  # of the route's fields that have one: the map's figures, per cent
