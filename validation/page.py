"""docs/accuracy/accuracy.md: the prose of the template validation/accuracy_page.md with the
tables of summary.csv, comparison.csv and switch_steps.csv and the figures filled in. Each
filled-in table or figure is marked as generated; an inline figure is written {{name}} in the
template and filled in from the same tables."""
import os
import re

from validation import HERE, grids, mixtures, summary, tables

TEMPLATE = os.path.join(HERE, "accuracy_page.md")
GENERATOR = "python -m validation.accuracy"

ALL, ALL_IN_SCOPE = summary.ALL, summary.ALL_IN_SCOPE


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def signed(value):
    return f"{value:+.1f}"


def plain(value):
    return f"{value:.1f}"


def worst_state(row):
    return (f"{signed(row['max_dev_pct'])}, {row['max_fluid']} at {row['max_T_K']:.1f} K, "
            f"{row['max_p_Pa'] / 1e5:.3g} bar")


def statistics_cells(row):
    return [row["n"], signed(row["bias_pct"]), plain(row["mean_abs_dev_pct"]), plain(row["median_abs_dev_pct"]),
            plain(row["p90_abs_dev_pct"]), worst_state(row)]


STATISTICS_HEADER = ["states", "bias %", "mean abs %", "median abs %", "90th pct abs %", "worst, %"]


def overview_table(summary_rows):
    """Per path and region over all fluids in scope; the README quotes it as its one accuracy table."""
    rows = [[row["path"], row["region"]] + statistics_cells(row)
            for row in summary_rows if row["fluid"] == ALL_IN_SCOPE]
    return table(["path", "region"] + STATISTICS_HEADER, rows)


def class_table(summary_rows, regions=None):
    """The gas path per class of fluid, in scope, in every region or in those named."""
    rows = [[row["fluid"][len("class: "):], row["region"]] + statistics_cells(row) for row in summary_rows
            if row["path"] == "gas" and row["fluid"].startswith("class: ")
            and (regions is None or row["region"] in regions)]
    return table(["class", "region"] + STATISTICS_HEADER, rows)


def class_members():
    return "; ".join(f"*{name}*: {', '.join(members)}" for name, members in grids.GAS_CLASSES.items())


def per_fluid_table(summary_rows, path):
    rows = [[row["fluid"] if grids.in_scope(row["fluid"], path) else f"{row['fluid']} (out of scope)", row["region"]]
            + statistics_cells(row) for row in summary_rows
            if row["path"] == path and not summary.is_group(row["fluid"])]
    return table(["fluid", "region"] + STATISTICS_HEADER, rows)


def comparison_table(comparison_rows, estimates, fluid_rows):
    header = ["fluid", "region"] + [f"{name}: states, mean abs %" for name in estimates]
    rows = []
    for fluid, region in fluid_rows:
        cells = [fluid, region]
        for estimate in estimates:
            found = [r for r in comparison_rows
                     if (r["fluid"], r["region"], r["estimate"]) == (fluid, region, estimate)]
            cells.append(f"{found[0]['n']}, {plain(found[0]['mean_abs_dev_pct'])}" if found else "")
        rows.append(cells)
    return table(header, rows)


def groups_of(comparison_rows):
    seen = []
    for row in comparison_rows:
        key = (row["fluid"], row["region"])
        if key not in seen and (row["fluid"] == ALL_IN_SCOPE or row["region"] == ALL):
            seen.append(key)
    overall = [key for key in seen if key[0] == ALL_IN_SCOPE]
    return overall + [key for key in seen if key[0] != ALL_IN_SCOPE]


def mixture_table(mixture_summary):
    rows = [[row["system"], row["composition"], row["band"], row["estimate"], row["n"], signed(row["bias_pct"]),
             plain(row["mean_abs_dev_pct"]), plain(row["max_abs_dev_pct"]), worst_state(row)]
            for row in mixture_summary]
    return table(["system", "composition", "pressures", "estimate", "points", "bias %", "mean abs %", "max abs %",
                  "worst, %"], rows)


def mixture_overview_table(mixture_summary):
    """The measured mixtures in brief, every composition together."""
    rows = []
    for row in mixture_summary:
        if row["composition"] in (mixtures.ALL, mixtures.MIXTURES) or row["system"] == mixtures.PURE_CO2 \
                and row["band"] == mixtures.ALL:
            estimate = "dilute path" if row["estimate"] == "library, dilute path" else "library"
            rows.append([row["system"], row["band"], estimate, row["n"], signed(row["bias_pct"]),
                         plain(row["mean_abs_dev_pct"]), worst_state(row)])
    return table(["measured system", "pressures", "path", "points", "bias %", "mean abs %", "worst, %"], rows)


def mixture_row(mixture_summary, system, composition, band, estimate="library"):
    found = [row for row in mixture_summary if (row["system"], row["composition"], row["band"], row["estimate"])
             == (system, composition, band, estimate)]
    assert len(found) == 1, (system, composition, band, estimate)
    return found[0]


def mixture_inline(mixture_summary):
    """The mixture figures the prose quotes."""
    def bias(*key):
        return f"{signed(mixture_row(mixture_summary, *key)['bias_pct'])} %"

    def mean(*key):
        return f"{plain(mixture_row(mixture_summary, *key)['mean_abs_dev_pct'])} %"

    values = {}
    co2 = mixtures.METHANE_CO2
    for label, band in (("low", "below 2 MPa"), ("mid", "2 to 6 MPa"), ("high", "6 MPa and above"),
                        ("all", mixtures.ALL)):
        values[f"ch4co2_bias_{label}"] = bias(co2, mixtures.ALL, band)
        values[f"ch4co2_mean_{label}"] = mean(co2, mixtures.ALL, band)
        values[f"co2_bias_{label}"] = bias(mixtures.PURE_CO2, "pure CarbonDioxide", band)
    for system in mixtures.LOW_PRESSURE:
        key = system.replace("-", "_")
        for estimate, suffix in (("library", ""), ("library, dilute path", "_dilute")):
            values[f"{key}_bias{suffix}"] = bias(system, mixtures.MIXTURES, mixtures.ATMOSPHERIC, estimate)
            values[f"{key}_pure_bias{suffix}"] = bias(system, mixtures.PURE_ENDPOINTS, mixtures.ATMOSPHERIC,
                                                      estimate)
            pure_row = mixture_row(mixture_summary, system, mixtures.PURE_ENDPOINTS, mixtures.ATMOSPHERIC, estimate)
            mixture_worst = mixture_row(mixture_summary, system, mixtures.MIXTURES, mixtures.ATMOSPHERIC, estimate)
            values[f"{key}_pure_max{suffix}"] = f"{plain(pure_row['max_abs_dev_pct'])} %"
            values[f"{key}_worst{suffix}"] = f"{signed(mixture_worst['max_dev_pct'])} %"
    return values


def dilute_table(dilute_summary):
    rows = [[row["fluid"], row["estimate"], row["n"], signed(row["bias_pct"]), plain(row["mean_abs_dev_pct"]),
             plain(row["p90_abs_dev_pct"]),
             f"{signed(row['max_dev_pct'])}, {row['max_fluid']} at {row['max_T_K']:.1f} K"]
            for row in dilute_summary]
    return table(["fluid", "path", "temperatures", "bias %", "mean abs %", "90th pct abs %", "worst, %"], rows)


def dilute_inline(dilute_summary):
    overall = {row["estimate"]: row for row in dilute_summary if row["fluid"] == ALL_IN_SCOPE}
    dilute, dense = overall["dilute path below 1 Pa"], overall["dense path above 1 Pa"]
    return {"dilute_mean": f"{plain(dilute['mean_abs_dev_pct'])} %", "dilute_bias": f"{signed(dilute['bias_pct'])} %",
            "dilute_n": str(dilute["n"]), "dense_at_1Pa_mean": f"{plain(dense['mean_abs_dev_pct'])} %",
            "dense_at_1Pa_bias": f"{signed(dense['bias_pct'])} %"}


def critical_table(critical_summary):
    rows = []
    for row in critical_summary:
        label = row["fluid"] if grids.in_scope(row["fluid"], "gas") else f"{row['fluid']} (out of scope)"
        rows.append([label, f"{row['max_T_K']:.2f}", row["n"], signed(row["bias_pct"]),
                     f"{signed(row['max_dev_pct'])} at ρ/ρc {row['max_rho_r']:g}, {row['max_p_Pa'] / 1e5:.3g} bar"])
    return table(["fluid", "T = Tc / K", "states", "bias %", "worst, %"], rows)


def critical_inline(critical_summary, summary_rows):
    in_scope = [row for row in critical_summary if grids.in_scope(row["fluid"], "gas")]
    least = max(in_scope, key=lambda row: row["max_dev_pct"])
    most = min(in_scope, key=lambda row: row["max_dev_pct"])
    box = next(row for row in summary_rows if (row["fluid"], row["path"], row["region"])
               == (ALL_IN_SCOPE, "gas", "near-critical"))
    return {"critical_least": f"{signed(least['max_dev_pct'])} % ({least['fluid']})",
            "critical_most": f"{signed(most['max_dev_pct'])} % ({most['fluid']})",
            "near_critical_states": str(box["n"]), "near_critical_mean": f"{plain(box['mean_abs_dev_pct'])} %",
            "critical_rho_r": ", ".join(f"{r:g}" for r in grids.CRITICAL_ISOTHERM_RHO_R)}


def switch_table(steps):
    rows = []
    for fluid in grids.fluids_of("gas"):
        chosen = [s for s in steps if s["fluid"] == fluid]
        low = min(chosen, key=lambda s: s["step_pct"])
        high = max(chosen, key=lambda s: s["step_pct"])
        label = fluid if grids.in_scope(fluid, "gas") else f"{fluid} (out of scope)"
        rows.append([label, len(chosen), f"{signed(low['step_pct'])} at T/Tc {low['Tr']:g}",
                     f"{signed(high['step_pct'])} at T/Tc {high['Tr']:g}"])
    return table(["fluid", "temperatures", "smallest step %", "largest step %"], rows)


def constants_table(constants):
    rows = [[c["fluid"], f"{c['Tc']:.3f}", f"{c['Vc'] * 1e6:.2f}", f"{c['Zc']:.4f}", f"{c['omega']:.4f}",
             f"{c['M'] * 1e3:.3f}", f"{c['Tb']:.2f}" + (" (sublimation)" if c["Tb_kind"] == "sublimation" else "")]
            for c in constants]
    return table(["fluid", "Tc / K", "Vc / (cm3/mol)", "Zc", "ω", "M / (g/mol)", "Tb / K"], rows)


def figure(picture, caption):
    return f"![{caption}]({picture})"


def blocks(derived):
    """The generated tables and figures, by the name the template gives them."""
    constants, summary_rows = derived["constants.csv"], derived["summary.csv"]
    comparison_rows = derived["comparison.csv"]
    steps, mixture_summary = derived["switch_steps.csv"], derived["mixture_summary.csv"]
    groups = groups_of(comparison_rows)
    return {
        "dilute": dilute_table(derived["dilute_summary.csv"]),
        "classes": class_table(summary_rows),
        "critical": critical_table(derived["critical_summary.csv"]),
        "mixture_overview": mixture_overview_table(mixture_summary),
        "mixture_table": mixture_table(mixture_summary),
        "methane_co2_figure": figure("methane_co2.png", "methane-CO2 deviation against pressure"),
        "low_pressure_figure": figure("low_pressure_binaries.png",
                                      "low-pressure binaries: conductivity against composition"),
        "overview": overview_table(summary_rows),
        "gas_map": figure("gas_map.png", "gas path deviation over T/Tc and pressure"),
        "gas_per_fluid": per_fluid_table(summary_rows, "gas"),
        "liquid_figure": figure("liquid.png", "liquid path deviation against T/Tc"),
        "liquid_per_fluid": per_fluid_table(summary_rows, "liquid"),
        "switch_figure": figure("switch_step.png", "step at 1 Pa"),
        "switch": switch_table(steps),
        "forms": comparison_table(comparison_rows, ["library", "printed forms"], groups),
        "peers": comparison_table(comparison_rows, ["library", "chemicals", "cantera", "library on cantera states"],
                                  groups),
        "constants": constants_table(constants),
    }


def inline(coolprop_version, derived):
    """The figures the prose quotes, by the name the template gives them."""
    steps, mixture_summary = derived["switch_steps.csv"], derived["mixture_summary.csv"]
    in_scope = [s["step_pct"] for s in steps if s["scope"] == "in"]
    return {
        "coolprop_version": coolprop_version,
        "class_members": class_members(),
        "near_critical_tr": f"{grids.NEAR_CRITICAL_TR_BOUNDS[0]:g} ≤ T/Tc ≤ {grids.NEAR_CRITICAL_TR_BOUNDS[1]:g}",
        "near_critical_rho": f"{grids.NEAR_CRITICAL_RHO_R[0]:g} ≤ ρ/ρc ≤ {grids.NEAR_CRITICAL_RHO_R[1]:g}",
        "low_density": f"{grids.LOW_DENSITY_RHO_R:g}",
        "high_density": f"{grids.HIGH_DENSITY_RHO_R:g}",
        "gas_pressures": ", ".join(f"{p:g}" for p in grids.GAS_P_BAR),
        "high_tr_liquid": f"{grids.HIGH_TR_LIQUID:g}",
        "switch_range": f"{min(in_scope):+.1f} % to {max(in_scope):+.1f} %",
        **mixture_inline(mixture_summary),
        **dilute_inline(derived["dilute_summary.csv"]),
        **critical_inline(derived["critical_summary.csv"], derived["summary.csv"]),
    }


def generated(name, content, generator=GENERATOR):
    return (f"<!-- generated by {generator}: {name} -->\n{content}\n<!-- end of generated {name} -->")


def render(template, block_values, inline_values, generator=GENERATOR):
    """The template with every {{name}} filled in: a name alone on its line is a generated block,
    marked as such; any other is an inline figure. An unknown name is an error."""
    def block(match):
        return generated(match.group(1), block_values[match.group(1)], generator)

    text = re.sub(r"^\{\{(\w+)\}\}$", block, template, flags=re.MULTILINE)
    return re.sub(r"\{\{(\w+)\}\}", lambda match: inline_values[match.group(1)], text)


# The committed tables that follow from the others, and their columns.
DERIVED = {"summary.csv": tables.SUMMARY_COLUMNS, "comparison.csv": tables.COMPARISON_COLUMNS,
           "dilute_summary.csv": tables.DILUTE_COLUMNS, "critical_summary.csv": tables.CRITICAL_SUMMARY_COLUMNS,
           "mixture_summary.csv": tables.MIXTURE_SUMMARY_COLUMNS}


def derived_tables(constants, points, steps, critical, mixture_points):
    """Everything the page shows, by file name: the inputs and the tables derived from them."""
    return {"constants.csv": constants, "switch_steps.csv": steps, "critical_isotherm.csv": critical,
            "summary.csv": summary.summary_rows(points), "comparison.csv": summary.comparison_rows(points),
            "dilute_summary.csv": summary.dilute_rows(steps), "critical_summary.csv": summary.critical_rows(critical),
            "mixture_summary.csv": mixtures.summary_rows(mixture_points)}


def text(coolprop_version, derived):
    with open(TEMPLATE, encoding="utf-8") as source:
        template = source.read()
    return render(template, blocks(derived), inline(coolprop_version, derived))
