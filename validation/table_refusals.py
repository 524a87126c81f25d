"""Where the table's map measures the method off by more than a factor of two, as the rows the
companion refuses by (conductivity_tools/refusals.csv), made from the committed enlarged map's
states (validation.table_sources: CoolProp's correlations, else the VDI PPDS fits) on the user's
default route (Peng-Robinson densities from (T, p)):

- a fluid's liquid, where at least REFUSED_SHARE of its answered liquid states read above twice
  or below half the correlation;
- a fluid's gas from a temperature up, where every answered gas state at and above the lowest
  such temperature the map measured does (at least MIN_STATES of them), from where the method
  passes the factor of two below it (`_crossing`);
- a fluid's gas in one of the companion's regions, where at least REFUSED_SHARE of its answered
  gas states there (at least MIN_STATES, below any temperature refused) do.

    python -m validation.table_refusals [MAP_DIR] [OUTPUT]   (docs/accuracy, the package's CSV)

Plain Python floats in a fixed order, so that a test remakes the committed file to the same text.
"""
import math
import os
import sys

from conductivity_tools import routes
from validation import ACCURACY, ROOT, table_sources
from validation.table_figures import FACTOR, read, running_sum, write
from validation.table_regions import runtime_region

ROUTE = routes.PENG_ROBINSON.map_key  # the states a refusal is made from
REFUSED_SHARE = 0.5  # -: share of a fluid's liquid states off by more than FACTOR
MIN_STATES = 5  # states behind a refusal at least
OUTPUT = os.path.join(ROOT, "conductivity_tools", "refusals.csv")
COLUMNS = ["fluid", "CAS", "path", "T_from_K", "region", "n", "share_off_x2", "ratio_min", "ratio_max", "bias_pct",
           "T_min_K", "T_max_K", "reference"]


def measured(point):
    """A state the map has the library's value of on the route: answered, or refused by the
    companion (whose number the map takes with accept_poor=True)."""
    value = point[f"lambda_{ROUTE}"]
    return point[f"status_{ROUTE}"] in ("", "RefusedError") and value is not None and math.isfinite(value)


def _ratio(point):
    return point[f"lambda_{ROUTE}"] / point["lambda_correlation"]


def _off(ratio):
    return ratio > FACTOR or ratio < 1.0 / FACTOR


def _row(fluid, cas, path, T_from, states, region=""):
    ratios = [_ratio(point) for point in states]
    temperatures = [point["T_K"] for point in states]
    return {"fluid": fluid, "CAS": cas, "path": path, "T_from_K": T_from, "region": region, "n": len(states),
            "share_off_x2": sum(1 for r in ratios if _off(r)) / len(states), "ratio_min": min(ratios),
            "ratio_max": max(ratios), "bias_pct": 100.0 * (running_sum(ratios) / len(ratios) - 1.0),
            "T_min_K": min(temperatures), "T_max_K": max(temperatures),
            "reference": ";".join(sorted({point.get("reference", "CoolProp") for point in states}))}


def _gas_from(states):
    """The lowest measured temperature from which every state at or above it is off, or None."""
    found = None
    for T in sorted({point["T_K"] for point in states}, reverse=True):
        above = [point for point in states if point["T_K"] >= T]
        if not all(_off(_ratio(point)) for point in above):
            break
        if len(above) >= MIN_STATES:
            found = T
    return found


def _crossing(states, T_from):
    """K: where the method passes the factor of two below the lowest temperature `T_from` from
    which every gas state is off: on each pressure the map measured at T_from and at its next
    lower temperature (a state there within the factor), the temperature at which the ratio
    reaches FACTOR (or 1 / FACTOR), interpolated in log ratio (the ratio grows about
    geometrically in T there: helium's 1.37, 2.44 and 4.24 at 200, 250 and 300 K); the lowest
    over the pressures, or T_from where no lower state is measured."""
    below = [point["T_K"] for point in states if point["T_K"] < T_from]
    if not below:
        return T_from
    T_low = max(below)
    ratios = {(point["p_Pa"], point["T_K"]): _ratio(point) for point in states if point["T_K"] in (T_low, T_from)}
    found = T_from
    for (p, T), high in ratios.items():
        low = ratios.get((p, T_low))
        if T != T_from or low is None or _off(low):
            continue
        target = math.log(FACTOR) if high > 1.0 else -math.log(FACTOR)
        share = (target - math.log(low)) / (math.log(high) - math.log(low))
        found = min(found, T_low + share * (T_from - T_low))
    return found


def _gas_regions(states, constants):
    """[(region, states)] of the gas states in each companion region where at least
    REFUSED_SHARE of them (at least MIN_STATES) are off, in the order of the regions met."""
    regions = {}
    for point in states:
        regions.setdefault(runtime_region(point, ROUTE, constants), []).append(point)
    return [(name, members) for name, members in regions.items()
            if len(members) >= MIN_STATES and sum(1 for point in members if _off(_ratio(point)))
            >= REFUSED_SHARE * len(members)]


def refusal_rows(points, classes):
    cas_of = {row["name"]: row["CAS"] for row in classes}
    constants = {row["name"]: row for row in classes}
    rows = []
    fluids = []
    for point in points:
        if point["fluid"] not in fluids:
            fluids.append(point["fluid"])
    for fluid in fluids:
        of_fluid = [point for point in points if point["fluid"] == fluid and measured(point)]
        liquid = [point for point in of_fluid if point["path"] == "liquid"]
        if len(liquid) >= MIN_STATES:
            row = _row(fluid, cas_of[fluid], "liquid", None, liquid)
            if row["share_off_x2"] >= REFUSED_SHARE:
                rows.append(row)
        gas = [point for point in of_fluid if point["path"] == "gas"]
        T_from = _gas_from(gas)
        if T_from is not None:
            rows.append(_row(fluid, cas_of[fluid], "gas", _crossing(gas, T_from),
                             [point for point in gas if point["T_K"] >= T_from]))
        below = [point for point in gas if T_from is None or point["T_K"] < T_from]
        for region, states in _gas_regions(below, constants):
            rows.append(_row(fluid, cas_of[fluid], "gas", None, states, region))
    return rows


def main(argv):
    folder = argv[1] if len(argv) > 1 else ACCURACY
    output = argv[2] if len(argv) > 2 else OUTPUT
    rows = refusal_rows(table_sources.states(folder), read(os.path.join(folder, "table_classes.csv")))
    write(output, COLUMNS, rows)
    print(f"{output}: {len(rows)} refusals")


if __name__ == "__main__":
    main(sys.argv)
