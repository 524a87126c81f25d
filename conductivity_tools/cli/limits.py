"""The command line's units and limits, each named once."""

UNITS: dict[str, str] = {"T": "K", "p": "Pa", "rho": "mol/m3"}  # of --T, --p and --rho, and of their file columns
CONDUCTIVITY_UNIT = "W/(m K)"
MAX_RANGE_VALUES = 1_000_000  # values of one start:stop:step range; more is a typo in the step
MAX_STATES = 1_000_000  # states of one run (about 0.2 ms each): more is a typo in a sweep, or a table for evaluate
MAX_SHOWN_COUNT = 1e15  # a count of values past this is written to three digits (a step of 1e-300 makes 1e302)
RANGE_TOLERANCE = 1e-9  # in steps: a stop this close to a step is that step (0.1:0.3:0.1 ends at 0.3)
# The units of the route's fields that have one: the accuracy map's figures, per cent, and the
# temperatures they were measured over.
ROUTE_UNITS: dict[str, str] = {"bias": "%", "mean_abs": "%", "p90_abs": "%", "measured_T_min": "K",
                               "measured_T_max": "K", "density_bias": "%", "density_mean_abs": "%"}
SPOOL_BYTES = 16 * 2**20  # bytes of a run's output held in memory until it ends; the rest in a temporary file
