"""Deviation statistics of the map, in plain Python floats and a fixed order so that the
tests recompute summary.csv and comparison.csv to the same bits. Deviations in per cent of the
reference: 100 (estimate / reference - 1)."""
from validation import grids

ALL = "all"
ALL_IN_SCOPE = "all in scope"
ESTIMATES = [("library", "lambda_library"), ("printed forms", "lambda_printed_forms"),
             ("chemicals", "lambda_chemicals"), ("cantera", "lambda_cantera")]


def class_label(name):
    return f"class: {name}"


def is_group(name):
    """A row over several fluids: all in scope, or a class."""
    return name == ALL_IN_SCOPE or name.startswith("class: ")


def deviation_pct(row, column, reference="lambda_reference"):
    return 100.0 * (row[column] / row[reference] - 1.0)


def running_sum(values):
    """Left to right, one addition at a time: the built-in sum() rounds differently from
    Python 3.12 on, and the committed statistics must be the same bits under every interpreter."""
    total = 0.0
    for value in values:
        total += value
    return total


def quantile(ordered, q):
    """Linear interpolation between the closest ranks of an ascending list."""
    position = (len(ordered) - 1) * q
    low = int(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def statistics(rows, column, reference="lambda_reference", name="fluid"):
    """The deviation statistics of rows[column] from rows[reference]; the worst state names its
    row's rows[name] (the fluid, or the mixture's system)."""
    deviations = [deviation_pct(row, column, reference) for row in rows]
    absolute = [abs(d) for d in deviations]
    ordered = sorted(absolute)
    worst = max(range(len(rows)), key=lambda k: absolute[k])  # the first of equal maxima
    return {"n": len(rows), "bias_pct": running_sum(deviations) / len(rows),
            "mean_abs_dev_pct": running_sum(absolute) / len(rows), "median_abs_dev_pct": quantile(ordered, 0.5),
            "p90_abs_dev_pct": quantile(ordered, 0.9), "max_abs_dev_pct": absolute[worst],
            "max_dev_pct": deviations[worst], "max_fluid": rows[worst][name], "max_T_K": rows[worst]["T_K"],
            "max_p_Pa": rows[worst]["p_Pa"]}


def regions_of(path):
    return grids.GAS_REGIONS if path == "gas" else grids.LIQUID_REGIONS


def groups(points, path):
    """(fluid, region, rows) for each fluid and for all in-scope fluids together: region 'all'
    first, then each region that has states, in the fixed order."""
    on_path = [row for row in points if row["path"] == path]
    names = [name for name in grids.fluids_of(path) if any(row["fluid"] == name for row in on_path)]
    selections = [(name, [row for row in on_path if row["fluid"] == name]) for name in names]
    selections.append((ALL_IN_SCOPE, [row for row in on_path if row["scope"] == "in"]))
    if path == "gas":
        for name, members in grids.GAS_CLASSES.items():
            selections.append((class_label(name), [row for row in on_path if row["fluid"] in members]))
    for name, rows in selections:
        yield name, ALL, rows
        for region in regions_of(path):
            chosen = [row for row in rows if row["region"] == region]
            if chosen:
                yield name, region, chosen


def summary_rows(points):
    rows = []
    for path in ("gas", "liquid"):
        for name, region, chosen in groups(points, path):
            rows.append(dict(statistics(chosen, "lambda_library"), fluid=name, path=path, region=region))
    return rows


def comparison_rows(points):
    """The gas path's library against the printed forms and the peers, each on the states where
    it has a value; 'library on cantera states' compares like with like."""
    rows = []
    for name, region, chosen in groups(points, "gas"):
        for estimate, column in ESTIMATES:
            having = [row for row in chosen if row[column] is not None]
            if having:
                rows.append(dict(statistics(having, column), fluid=name, region=region, estimate=estimate))
        with_cantera = [row for row in chosen if row["lambda_cantera"] is not None]
        if with_cantera:
            rows.append(dict(statistics(with_cantera, "lambda_library"), fluid=name, region=region,
                             estimate="library on cantera states"))
    return rows


DILUTE_ESTIMATES = [("dilute path below 1 Pa", "lambda_dilute_below_1Pa"),
                    ("dense path above 1 Pa", "lambda_dense_above_1Pa")]


def dilute_rows(steps):
    """The dilute path's own accuracy: both sides of the 1 Pa switch against the reference's
    dilute-gas conductivity, per gas fluid and over the fluids in scope."""
    names = [name for name in grids.fluids_of("gas") if any(s["fluid"] == name for s in steps)]
    selections = [(name, [s for s in steps if s["fluid"] == name]) for name in names]
    selections.insert(0, (ALL_IN_SCOPE, [s for s in steps if s["scope"] == "in"]))
    rows = []
    for name, chosen in selections:
        for estimate, column in DILUTE_ESTIMATES:
            rows.append(dict(statistics(chosen, column), fluid=name, estimate=estimate))
    return rows


def critical_rows(critical):
    """The library along T = Tc near the critical density, per gas fluid."""
    rows = []
    for name in grids.fluids_of("gas"):
        chosen = [row for row in critical if row["fluid"] == name]
        if not chosen:
            continue
        stats = statistics(chosen, "lambda_library")
        worst = next(row for row in chosen if row["T_K"] == stats["max_T_K"] and row["p_Pa"] == stats["max_p_Pa"])
        rows.append(dict(stats, fluid=name, max_rho_r=worst["rho_r"]))
    return rows
