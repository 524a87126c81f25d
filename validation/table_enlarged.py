"""The figures of the enlarged map (validation.table_sources: CoolProp's dedicated correlations and
the VDI PPDS fits), by the companion's own regions of a state (validation.table_regions.runtime_region),
as the companion quotes them:

- a compound's own figures: the mean, bias and 90th percentile of its states' deviations, from
  the reference that reads it farther off where it has two (a figure that holds against both);
  in a region of fewer than P90_STATES states, the 90th percentile at least that of all its
  states on the path (a handful of states has no tenth to leave out);
- a class's figure, told for a compound no data covers: the CLASS_QUANTILE quantile of its
  measured compounds' mean |deviation| in the region (a compound off the map may be any of them,
  and the worst one alone would tell the rest several times what they read), the class's pooled
  bias, and the 90th percentile of its pooled states' |deviation| (at least the mean told);
- the leave-one-fluid-out table: each compound beside its class's figure made without it, where
  at least CONFIRMING_FLUIDS others have states there.

Deviations in per cent of the state's reference; plain Python floats in a fixed order."""
from validation.summary import quantile, running_sum
from validation.table_figures import ALL, CONFIRMING_FLUIDS, FACTOR, ROUTES, SLACK_PCT, answered, deviation_pct
from validation.table_regions import runtime_region

CLASS_QUANTILE = 0.95  # of the class's compounds' mean |deviation|
P90_STATES = 10  # a compound's region of fewer states takes the 90th percentile of its path at least
REGIONS = ["low-density", "moderate-density", "high-density", "near-critical", "near-critical band", "liquid, Tr<0.8",
           "liquid, Tr>=0.8"]
LOO_COLUMNS = ["fluid", "class", "reference", "path", "route", "region", "n", "bias_pct", "mean_abs_pct",
               "p90_abs_pct", "class_fluids", "class_n", "class_bias_pct", "class_mean_abs_pct", "class_p90_abs_pct"]
HEADLINE_COLUMNS = ["reference", "route", "figure", "states", "off", "share_off_pct", "outside_p90_pct",
                    "without_figure", "groups", "groups_over"]
CLASS_COLUMNS = ["class", "path", "reference", "fluids", "n", "mean_abs_pct", "gharagheizi_n",
                 "gharagheizi_mean_abs_pct", "method_better_pct", "share_off_x2"]


def own(states, route):
    """bias, mean |deviation| and its 90th percentile of a group of states, per cent."""
    deviations = [deviation_pct(point, route) for point in states]
    return {"n": len(states), "bias_pct": running_sum(deviations) / len(states),
            "mean_abs_pct": running_sum([abs(d) for d in deviations]) / len(states),
            "p90_abs_pct": quantile(sorted(abs(d) for d in deviations), 0.9)}


def compound_figure(states, route, whole=None):
    """A compound's own figure from its states in a region (`whole`: its states on the path):
    the statistics of the reference that reads it farther off, the states and temperatures of both;
    no bias where the two references read it on opposite sides."""
    found, biases = None, []
    for reference in ("CoolProp", "VDI PPDS"):
        chosen = [point for point in states if point["reference"] == reference]
        if chosen:
            figure = own(chosen, route)
            biases.append(figure["bias_pct"])
            if found is None or figure["mean_abs_pct"] > found["mean_abs_pct"]:
                found = figure
    found = dict(found, n=len(states))
    if min(biases) < 0.0 < max(biases):  # the references read it high and low: no sign is known
        found["bias_pct"] = 0.0
    if whole is not None and len(states) < P90_STATES:
        found["p90_abs_pct"] = max(found["p90_abs_pct"], own(whole, route)["p90_abs_pct"])
    return found


def class_figure(groups, route):
    """The figure of a class from [(fluid, states)]: see the module's text."""
    means = sorted(compound_figure(states, route)["mean_abs_pct"] for _, states in groups)
    pooled = own([point for _, states in groups for point in states], route)
    mean_abs = quantile(means, CLASS_QUANTILE)
    return {"n": pooled["n"], "fluids": len(groups), "bias_pct": pooled["bias_pct"], "mean_abs_pct": mean_abs,
            "p90_abs_pct": max(pooled["p90_abs_pct"], mean_abs)}


def keyed(states, route, constants):
    """(fluid, path, region) -> answered states on a route, region ALL and each region met, in order."""
    index = {}
    for point in states:
        if not answered(point, route):
            continue
        for name in (ALL, runtime_region(point, route, constants)):
            index.setdefault((point["fluid"], point["path"], name), []).append(point)
    return index


def leave_one_out_rows(states, constants):
    rows = []
    for route in ROUTES:
        index = keyed(states, route, constants)
        members = {}
        for (fluid, path, name), chosen in index.items():
            members.setdefault((chosen[0]["class"], path, name), []).append((fluid, chosen))
        for (fluid, path, name), chosen in index.items():
            others = [(other, s) for other, s in members[(chosen[0]["class"], path, name)] if other != fluid]
            row = dict(compound_figure(chosen, route, index[(fluid, path, ALL)]), fluid=fluid, reference=chosen[0]["reference"], path=path, route=route,
                       region=name, class_fluids=len(others), class_n=sum(len(s) for _, s in others),
                       **{"class": chosen[0]["class"]})
            if len(others) >= CONFIRMING_FLUIDS:
                figure = class_figure(others, route)
                row.update(class_bias_pct=figure["bias_pct"], class_mean_abs_pct=figure["mean_abs_pct"],
                           class_p90_abs_pct=figure["p90_abs_pct"])
            rows.append(row)
    return rows


def judged(pairs):
    """The share of states off by more than twice the figure plus 3 points, the share outside the
    p90 told, and the fluid-and-phase groups whose mean |deviation| exceeds twice their mean figure,
    over [(deviation, mean figure, p90 figure, (fluid, path))]."""
    groups = {}
    off = outside = 0
    for deviation, mean_abs, p90, group in pairs:
        off += abs(deviation) > FACTOR * mean_abs + SLACK_PCT
        outside += abs(deviation) > p90
        groups.setdefault(group, []).append((abs(deviation), mean_abs))
    over = sum(1 for members in groups.values()
               if running_sum([d for d, _ in members]) > FACTOR * running_sum([f for _, f in members]))
    return {"states": len(pairs), "off": off, "share_off_pct": 100.0 * off / len(pairs) if pairs else None,
            "outside_p90_pct": 100.0 * outside / len(pairs) if pairs else None, "groups": len(groups),
            "groups_over": over}


def headline_rows(states, constants, loo):
    """Per reference and route: each state against its own compound's figure in its region, and
    against its class's figure made without it."""
    figures = {(row["fluid"], row["path"], row["route"], row["region"]): row for row in loo}
    rows = []
    for reference in ("CoolProp", "VDI PPDS"):
        for route in ROUTES:
            chosen = [point for point in states if point["reference"] == reference and answered(point, route)]
            if not chosen:
                continue
            for name, columns in (("own compound", ("mean_abs_pct", "p90_abs_pct")),
                                  ("class without the compound", ("class_mean_abs_pct", "class_p90_abs_pct"))):
                pairs, without = [], 0
                for point in chosen:
                    row = figures[(point["fluid"], point["path"], route, runtime_region(point, route, constants))]
                    if row.get(columns[0]) is None:
                        without += 1
                        continue
                    pairs.append((deviation_pct(point, route), row[columns[0]], row[columns[1]],
                                  (point["fluid"], point["path"])))
                rows.append(dict(judged(pairs), reference=reference, route=route, figure=name,
                                 without_figure=without))
    return rows


def class_rows(states):
    """Per class, phase and reference on the Peng-Robinson route: the method's mean |deviation|
    beside Gharagheizi's estimate (thermo's first method) on the same states, and the share of
    those states where the method is the nearer."""
    rows = []
    order = []
    for point in states:
        key = (point["class"], point["path"], point["reference"])
        if key not in order:
            order.append(key)
    for name, path, reference in sorted(order):
        chosen = [point for point in states if (point["class"], point["path"], point["reference"]) ==
                  (name, path, reference) and answered(point, "pr")]
        if not chosen:
            continue
        both = [point for point in chosen if point.get("lambda_gharagheizi")]
        method = [abs(deviation_pct(point, "pr")) for point in both]
        other = [abs(100.0 * (point["lambda_gharagheizi"] / point["lambda_correlation"] - 1.0)) for point in both]
        off = [point for point in chosen if not 1.0 / FACTOR <= point["lambda_pr"] / point["lambda_correlation"]
               <= FACTOR]
        fluids = []
        for point in chosen:
            if point["fluid"] not in fluids:
                fluids.append(point["fluid"])
        rows.append({"class": name, "path": path, "reference": reference, "fluids": len(fluids), "n": len(chosen),
                     "mean_abs_pct": own(chosen, "pr")["mean_abs_pct"], "gharagheizi_n": len(both),
                     "gharagheizi_mean_abs_pct": running_sum(other) / len(other) if other else None,
                     "method_better_pct": 100.0 * sum(1 for a, b in zip(method, other) if a < b) / len(both)
                     if both else None, "share_off_x2": len(off) / len(chosen)})
    return rows


def derived_tables(states, constants):
    loo = leave_one_out_rows(states, constants)
    return {"table_enlarged_leave_one_out.csv": (LOO_COLUMNS, loo),
            "table_enlarged_headline.csv": (HEADLINE_COLUMNS, headline_rows(states, constants, loo)),
            "table_enlarged_classes.csv": (CLASS_COLUMNS, class_rows(states)),
            "table_enlarged_over_twice.csv": (OVER_COLUMNS, over_twice_rows(states, constants, loo))}


OVER_COLUMNS = ["reference", "route", "fluid", "path", "n", "mean_abs_pct", "class_mean_abs_pct", "class_fluids",
                "others", "other_reference_mean_abs_pct"]


def over_twice_rows(states, constants, loo):
    """The compound-phase groups of each reference and route whose mean |deviation| exceeds twice
    the class figure made without them (the groups `headline_rows` counts), with the compounds the
    figure was made from and the group's mean |deviation| against its other reference, where it has
    one: a compound that the other reference reads within its class's figure points at the reference,
    not the class."""
    figures = {(row["fluid"], row["path"], row["route"], row["region"]): row for row in loo}
    rows = []
    for reference in ("CoolProp", "VDI PPDS"):
        for route in ROUTES:
            groups = {}
            for point in states:
                if point["reference"] != reference or not answered(point, route):
                    continue
                row = figures[(point["fluid"], point["path"], route, runtime_region(point, route, constants))]
                if row.get("class_mean_abs_pct") is not None:
                    groups.setdefault((point["fluid"], point["path"], point["class"]), []).append(
                        (abs(deviation_pct(point, route)), row["class_mean_abs_pct"], row["region"]))
            for (fluid, path, name), members in groups.items():
                own_mean = running_sum([d for d, _, _ in members]) / len(members)
                told = running_sum([f for _, f, _ in members]) / len(members)
                if own_mean <= FACTOR * told:
                    continue
                others = sorted({point["fluid"] for point in states if point["class"] == name and point["path"] == path
                                 and point["fluid"] != fluid and answered(point, route)})
                other = [abs(deviation_pct(point, route)) for point in states if point["fluid"] == fluid
                         and point["path"] == path and point["reference"] != reference and answered(point, route)]
                rows.append({"reference": reference, "route": route, "fluid": fluid, "path": path, "n": len(members),
                             "mean_abs_pct": own_mean, "class_mean_abs_pct": told, "class_fluids": len(others),
                             "others": ";".join(others),
                             "other_reference_mean_abs_pct": running_sum(other) / len(other) if other else None})
    return rows
