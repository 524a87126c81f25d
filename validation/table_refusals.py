"""Where the table's map measures the method off by more than a factor of two, as the rows the
companion refuses by (conductivity_tools/refusals.csv), made from the committed enlarged map's
states (validation.table_sources: CoolProp's correlations, else the VDI PPDS fits) on the user's
default route (Peng-Robinson densities from (T, p)):

- a fluid's liquid, where at least REFUSED_SHARE of its answered liquid states read above twice
  or below half the correlation;
- a fluid's gas from a temperature up, where every answered gas state at and above the lowest
  such temperature the map measured does (at least MIN_STATES of them), from where, below it, the
  figure told stops holding the states (beyond twice it plus 3 points), never from a state
  within 50 % (`_crossing`);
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
from validation.table_figures import FACTOR, SLACK_PCT, read, running_sum, write
from validation.table_regions import runtime_region

ROUTE = routes.PENG_ROBINSON.map_key  # the states a refusal is made from
REFUSED_SHARE = 0.5  # -: share of a fluid's liquid states off by more than FACTOR
MIN_STATES = 5  # states behind a refusal at least
HONEST_RATIO = 1.5  # -: a refusal reaches no state the method reads within 50 % of its reference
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


def _held_ratio(point):
    """The ratio to the reference beyond which the figure path() told at a state (told_mean_abs)
    no longer holds it (twice the figure plus SLACK_PCT points), kept between HONEST_RATIO and
    FACTOR: a refusal reaches no state within 50 % of its reference, and every state off by more
    than the factor of two. Reading low, within 50 % is above 1 / FACTOR: that is the ratio."""
    if _ratio(point) < 1.0:
        return 1.0 / FACTOR
    told = point.get("told_mean_abs")
    held = FACTOR if told is None else 1.0 + (FACTOR * told + SLACK_PCT) / 100.0
    return min(FACTOR, max(HONEST_RATIO, held))


def _beyond_held(point):
    ratio, held = _ratio(point), _held_ratio(point)
    return ratio > held if ratio > 1.0 else ratio < held


def _crossing(states, T_from):
    """K: where the refusal from `T_from` (the lowest temperature from which every gas state is
    off by the factor of two) starts: below T_from, the lowest run of measured temperatures at
    which every state reads beyond what the figure told there holds (`_held_ratio`), and on each
    pressure measured at the run's lowest temperature and at the next lower one (a state there
    held), the temperature at which the ratio reaches that state's held ratio, interpolated in log
    ratio (the ratio grows about geometrically in T there: helium's 1.37, 1.71, 2.17 and 2.44 at
    200, 220, 240 and 250 K); the highest over the pressures (a denser state reads less off, and
    is refused from where it passes 50 % too), or the run's lowest temperature where no lower
    state is measured."""
    T_high = T_from
    for T in sorted({point["T_K"] for point in states if point["T_K"] < T_from}, reverse=True):
        if not all(_beyond_held(point) for point in states if point["T_K"] == T):
            break
        T_high = T
    below = [point["T_K"] for point in states if point["T_K"] < T_high]
    if not below:
        return T_high
    T_low = max(below)
    at = {(point["p_Pa"], point["T_K"]): point for point in states if point["T_K"] in (T_low, T_high)}
    crossings = []
    for (p, T), point in at.items():
        low = at.get((p, T_low))
        if T != T_high or low is None or _beyond_held(low):
            continue
        high, held = _ratio(point), _held_ratio(low)
        target = math.log(held if high > 1.0 else 1.0 / FACTOR)
        share = (target - math.log(_ratio(low))) / (math.log(high) - math.log(_ratio(low)))
        crossings.append(T_low + share * (T_high - T_low))
    return max(crossings) if crossings else T_high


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
        if T_from is not None:  # the states it holds: every one measured from its bound up
            bound = _crossing(gas, T_from)
            rows.append(_row(fluid, cas_of[fluid], "gas", bound, [point for point in gas if point["T_K"] >= bound]))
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
