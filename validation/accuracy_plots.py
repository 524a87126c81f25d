"""The pictures of docs/accuracy/accuracy.md: the gas path's deviation over reduced temperature
and pressure, the liquid path's deviation against reduced temperature, the step at 1 Pa."""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib import font_manager  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402

from validation import grids, summary  # noqa: E402


def own_fonts_only():
    """Draw with matplotlib's own fonts (DejaVu), never a font of the machine, which may be
    another release of the same family and would change the pictures' bytes."""
    bundled = os.path.join(matplotlib.get_data_path(), "fonts")
    font_manager.fontManager.ttflist = [font for font in font_manager.fontManager.ttflist
                                        if os.path.abspath(font.fname).startswith(bundled)]
    matplotlib.rcParams["font.family"] = ["DejaVu Sans"]


own_fonts_only()
DPI = 110
SCALE_PCT = 30.0  # the shared colour scale runs from -30 % to +30 %
COLOURS = "RdBu_r"
METADATA = {"Software": None}
# The gas map's T/Tc axis is stretched near the critical point: position log(T/Tc - 0.9).
TR_AXIS_ORIGIN = 0.9
TR_TICKS = [0.95, 1.0, 1.1, 1.25, 1.5, 2.0, 3.0]


def stretched(Tr):
    return np.log(np.maximum(np.asarray(Tr) - TR_AXIS_ORIGIN, 1e-6))


def unstretched(position):
    return np.exp(position) + TR_AXIS_ORIGIN  # no version stamp, so that an unchanged map gives the same file


def cell_edges(centres):
    """Edges of the cells around sorted centres: midway between neighbours, half a step outside."""
    centres = np.asarray(centres)
    middle = 0.5 * (centres[1:] + centres[:-1])
    return np.concatenate([[centres[0] - (middle[0] - centres[0])], middle,
                           [centres[-1] + (centres[-1] - middle[-1])]])


def deviation_grid(rows):
    """Deviation in per cent on the (pressure, Tr) grid, NaN where there is no gas state; and
    the near-critical cells as (Tr index, pressure index)."""
    grid = np.full((len(grids.GAS_P_BAR), len(grids.GAS_TR)), np.nan)
    near_critical = []
    for row in rows:
        i = grids.GAS_P_BAR.index(row["p_Pa"] / grids.BAR)
        j = grids.GAS_TR.index(row["Tr"])
        grid[i, j] = summary.deviation_pct(row, "lambda_library")
        if row["region"] == "near-critical":
            near_critical.append((j, i))
    return grid, near_critical


def gas_panel(axes, fluid, rows, x_edges, norm):
    grid, near_critical = deviation_grid(rows)
    y_edges = np.arange(len(grids.GAS_P_BAR) + 1) - 0.5
    axes.set_facecolor("0.85")
    mesh = axes.pcolormesh(x_edges, y_edges, grid, cmap=COLOURS, norm=norm, shading="flat")
    for i in sorted({i for _, i in near_critical}):
        columns = [j for j, row in near_critical if row == i]
        left, right = x_edges[min(columns)], x_edges[max(columns) + 1]
        axes.add_patch(Rectangle((left, y_edges[i]), right - left, 1.0, fill=False, edgecolor="black",
                                 linewidth=1.0))
    label = fluid if grids.in_scope(fluid, "gas") else f"{fluid} (out of scope)"
    axes.set_title(label, fontsize=9)
    axes.set_yticks(range(len(grids.GAS_P_BAR)))
    axes.set_yticklabels([f"{p:g}" for p in grids.GAS_P_BAR], fontsize=7)
    axes.set_xscale("function", functions=(stretched, unstretched))
    axes.set_xticks(TR_TICKS)
    axes.set_xticklabels([f"{Tr:g}" for Tr in TR_TICKS])
    axes.tick_params(axis="x", labelsize=7)
    axes.set_xlim(x_edges[0], x_edges[-1])
    return mesh


def gas_map(path, points):
    names = grids.fluids_of("gas")
    columns = 4
    rows_of_panels = -(-len(names) // columns)
    fig, panels = plt.subplots(rows_of_panels, columns, figsize=(12, 2.3 * rows_of_panels), sharex=True,
                               sharey=True, constrained_layout=True)
    x_edges = cell_edges(grids.GAS_TR)
    norm = matplotlib.colors.Normalize(vmin=-SCALE_PCT, vmax=SCALE_PCT)
    for axes, fluid in zip(panels.flat, names):
        mesh = gas_panel(axes, fluid, [r for r in points if r["fluid"] == fluid and r["path"] == "gas"],
                         x_edges, norm)
    for axes in panels.flat[len(names):]:
        axes.set_visible(False)
    for axes in panels[:, 0]:
        axes.set_ylabel("p / bar", fontsize=8)
    for axes in panels[-1, :]:
        axes.set_xlabel("T / Tc", fontsize=8)
    bar = fig.colorbar(mesh, ax=panels, extend="both", shrink=0.6)
    bar.set_label("library / CoolProp − 1 (%)")
    fig.suptitle("Gas path (Ely–Hanley) against CoolProp: deviation over T/Tc and pressure\n"
                 "black outline: near-critical states; grey: liquid, two-phase or outside CoolProp's range; "
                 "T/Tc axis stretched near 1",
                 fontsize=10)
    fig.savefig(path, dpi=DPI, metadata=METADATA)
    plt.close(fig)


def liquid_panel(axes, fluid, rows):
    for condition, style in (("saturated", "-o"), ("100 bar", "--s")):
        chosen = [r for r in rows if r["condition"] == condition]
        axes.plot([r["Tr"] for r in chosen], [summary.deviation_pct(r, "lambda_library") for r in chosen], style,
                  markersize=3, label=condition)
    axes.axhspan(-5.0, 5.0, color="0.9")
    axes.axhline(0.0, color="black", linewidth=0.6)
    axes.axvline(grids.HIGH_TR_LIQUID, color="0.5", linewidth=0.6, linestyle=":")
    label = fluid if grids.in_scope(fluid, "liquid") else f"{fluid} (out of scope)"
    axes.set_title(label, fontsize=9)
    axes.tick_params(labelsize=7)
    axes.grid(alpha=0.3)


def liquid_deviation(path, points):
    names = grids.fluids_of("liquid")
    columns = 5
    rows_of_panels = -(-len(names) // columns)
    fig, panels = plt.subplots(rows_of_panels, columns, figsize=(12, 2.5 * rows_of_panels), sharex=True,
                               constrained_layout=True)
    for axes in panels.flat[len(names):]:
        axes.set_visible(False)
    for axes, fluid in zip(panels.flat, names):
        liquid_panel(axes, fluid, [r for r in points if r["fluid"] == fluid and r["path"] == "liquid"])
        if grids.in_scope(fluid, "liquid"):
            axes.set_ylim(-40.0, 25.0)
    for axes in panels[:, 0]:
        axes.set_ylabel("library / CoolProp − 1 (%)", fontsize=8)
    for axes in panels[-1, :]:
        axes.set_xlabel("T / Tc", fontsize=8)
    panels.flat[0].legend(fontsize=7)
    fig.suptitle("Liquid path (Sato–Riedel) against CoolProp, saturated and at 100 bar (grey band: ±5 %)",
                 fontsize=10)
    fig.savefig(path, dpi=DPI, metadata=METADATA)
    plt.close(fig)


def switch_step(path, steps):
    """One curve per fluid; 20 colours, then the same colours dashed, out-of-scope fluids dotted.
    The legend stands in a column of its own beside the axes, inside the figure."""
    fig, axes = plt.subplots(figsize=(11, 5.2), layout="constrained")
    colours = plt.get_cmap("tab20").colors
    for k, fluid in enumerate(grids.fluids_of("gas")):
        chosen = [s for s in steps if s["fluid"] == fluid]
        if grids.in_scope(fluid, "gas"):
            style, label = ("-" if k < len(colours) else "--"), fluid
        else:
            style, label = ":", f"{fluid} (out of scope)"
        axes.plot([s["Tr"] for s in chosen], [s["step_pct"] for s in chosen], style, color=colours[k % len(colours)],
                  linewidth=1.6, label=label)
    axes.axhline(0.0, color="black", linewidth=0.6)
    axes.set(xlabel="T / Tc", ylabel="dilute / dense − 1 (%)",
             title="Step at an ideal-gas pressure of 1 Pa: dilute path just below over dense path just above")
    axes.grid(alpha=0.3)
    fig.legend(fontsize=7, loc="outside right center", ncols=2)
    fig.savefig(path, dpi=DPI, metadata=METADATA)
    plt.close(fig)


def methane_co2_deviation(path, mixture_points):
    """Deviation from the measured values against pressure, one panel per composition of the
    methane-CO2 study (and its pure CO2), one line per isotherm; bars: the stated uncertainty."""
    from validation import mixtures

    rows = [r for r in mixture_points if r["system"] in (mixtures.METHANE_CO2, mixtures.PURE_CO2)]
    compositions = sorted({r["composition"] for r in rows if r["system"] == mixtures.METHANE_CO2})
    panels_of = [(mixtures.METHANE_CO2, c, f"methane–CO2, {c}") for c in compositions]
    panels_of.append((mixtures.PURE_CO2, "pure CarbonDioxide", "pure CO2, same study"))
    fig, panels = plt.subplots(1, len(panels_of), figsize=(12, 3.8), sharey=True, constrained_layout=True)
    temperatures = sorted({round(r["T_K"] / 25.0) * 25 for r in rows})
    colours = plt.get_cmap("viridis")(np.linspace(0.0, 0.9, len(temperatures)))
    for axes, (system, composition, title) in zip(panels, panels_of):
        chosen = [r for r in rows if r["system"] == system and r["composition"] == composition]
        for colour, nominal in zip(colours, temperatures):
            isotherm = sorted((r for r in chosen if round(r["T_K"] / 25.0) * 25 == nominal), key=lambda r: r["p_Pa"])
            if not isotherm:
                continue
            axes.errorbar([r["p_Pa"] / 1e6 for r in isotherm], [r["deviation_pct"] for r in isotherm],
                          yerr=[100.0 * r["uncertainty_WmK"] / r["lambda_measured"] for r in isotherm],
                          fmt="-o", markersize=3, linewidth=1.0, elinewidth=0.6, capsize=1.5, color=colour,
                          label=f"{nominal} K")
        axes.axhline(0.0, color="black", linewidth=0.6)
        axes.set_title(title, fontsize=9)
        axes.set_xlabel("p / MPa", fontsize=8)
        axes.tick_params(labelsize=7)
        axes.grid(alpha=0.3)
    panels[0].set_ylabel("library / measured − 1 (%)", fontsize=8)
    panels[-1].legend(fontsize=7, title="isotherm", title_fontsize=7)
    fig.suptitle("Dense methane–CO2 gas against the measurements of Pátek et al. (2005); densities from CoolProp's "
                 "HEOS mixture model; bars: stated uncertainty", fontsize=10)
    fig.savefig(path, dpi=DPI, metadata=METADATA)
    plt.close(fig)


def low_pressure_binaries(path, mixture_points):
    """Conductivity against composition for the low-pressure binaries: the measured mixtures and
    pure endpoints, the library at the measured state (dense path) and on the dilute path."""
    from validation import mixtures

    fig, panels = plt.subplots(1, len(mixtures.LOW_PRESSURE), figsize=(12, 3.9), constrained_layout=True)
    for axes, system in zip(panels, mixtures.LOW_PRESSURE):
        rows = [r for r in mixture_points if r["system"] == system]
        first = next(r for r in rows if not mixtures.is_pure(r))["components"].split(";")
        points = []
        for r in rows:
            x = mixtures.split_floats(r["x"])
            x1 = x[0] if len(x) > 1 else (1.0 if r["components"] == first[0] else 0.0)
            points.append((x1, r))
        points.sort(key=lambda item: item[0])
        x1 = [p for p, _ in points]
        axes.plot(x1, [1e3 * r["lambda_measured"] for _, r in points], "ks", markersize=5, label="measured")
        axes.plot(x1, [1e3 * r["lambda_library"] for _, r in points], "-o", color="tab:red", markersize=4,
                  label="library at 1 atm (dense path)")
        axes.plot(x1, [1e3 * r["lambda_library_dilute"] for _, r in points], "--^", color="tab:blue",
                  markersize=4, label="library below 1 Pa (dilute path)")
        axes.set_title(f"{system}, {points[0][1]['T_K']:.2f} K", fontsize=9)
        axes.set_xlabel(f"x({first[0]})", fontsize=8)
        axes.tick_params(labelsize=7)
        axes.grid(alpha=0.3)
    panels[0].set_ylabel("λ / (mW/(m K))", fontsize=8)
    panels[0].legend(fontsize=7)
    fig.suptitle("Low-pressure binaries against Bennett and Vines (1955), read from a figure (1–2 %)", fontsize=10)
    fig.savefig(path, dpi=DPI, metadata=METADATA)
    plt.close(fig)
