"""A natural gas and a benzene-carbon tetrachloride liquid with every input taken from the
field's libraries: constants and ideal-gas Cp(T) from chemicals/thermo by name, densities from
CoolProp's HEOS backend and from thermo's Peng-Robinson with its binary kij, and the library's
conductivity printed beside CoolProp's own mixture value.

    pip install '.[field]'
    python examples/field_data.py [OUTPUT_DIR]     (writes natural_gas.csv, and field_data.png with matplotlib)

Which density each case takes: the gas has both, CoolProp HEOS (all five components are
CoolProp fluids) and Peng-Robinson; the liquid takes Peng-Robinson wherever carbon
tetrachloride is present, because CoolProp has none, and CoolProp HEOS for pure benzene. The
liquid rule does not use the density; it is printed for the record.
"""
import csv
import os
import sys
import tempfile

from field_sources import Components, coolprop_density_and_conductivity, coolprop_state, peng_robinson_density

GAS = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
GAS_FRACTIONS = [0.85, 0.07, 0.03, 0.03, 0.02]
GAS_T = 300.0                                   # K, the table's isotherm
ISOTHERMS = [275.0, 300.0, 350.0, 400.0]        # K, the plot's
TABLE_PRESSURES = [1.0, 10.0, 20.0, 50.0, 100.0, 150.0, 200.0]  # bar
PLOT_PRESSURES = [1.0] + [10.0 * k for k in range(1, 21)]       # bar
LIQUID = ["benzene", "carbon tetrachloride"]
LIQUID_T = 298.15                               # K
LIQUID_P = 101325.0                             # Pa
PA_PER_BAR = 1e5
MILLIWATTS_PER_WATT = 1e3


def in_mW(value):
    """W/(m K) as mW/(m K), 'n/a' where there is no value."""
    return "n/a" if value is None else f"{value * MILLIWATTS_PER_WATT:.3f}"


def print_constants(title, components):
    print(title)
    print(f"{'component':>22} {'CAS':>10} {'Tc / K':>8} {'Vc / (m3/mol)':>14} {'Zc':>7} "
          f"{'omega':>7} {'M / (kg/mol)':>13} {'Tb / K':>8}")
    for row in zip(components.names, components.cas, *components.constructor_lists()):
        name, cas, Tc, Vc, Zc, omega, M, Tb = row
        print(f"{name:>22} {cas:>10} {Tc:8.2f} {Vc:14.4e} {Zc:7.4f} {omega:7.4f} {M:13.6f} {Tb:8.2f}")


def print_heat_capacities(components, temperatures):
    print("\nIdeal-gas Cv = Cp(T) - R / (J/(mol K)), Cp from thermo's HeatCapacityGas")
    print(f"{'component':>22}" + "".join(f"{f'{T:.0f} K':>10}" for T in temperatures))
    columns = [components.ideal_gas_Cv(T) for T in temperatures]
    for i, name in enumerate(components.names):
        print(f"{name:>22}" + "".join(f"{column[i]:10.3f}" for column in columns))


def gas_isotherm(components, state, T, pressures):
    """Rows (p/bar, rho HEOS, rho PR, lambda on HEOS rho, lambda on PR rho, CoolProp lambda)."""
    gas = components.mixture  # it hands the model Cv = Cp(T) - R of each new temperature
    rows = []
    for p_bar in pressures:
        rho_heos, reference = coolprop_density_and_conductivity(state, T, p_bar * PA_PER_BAR)
        rho_pr = peng_robinson_density(components, T, p_bar * PA_PER_BAR, GAS_FRACTIONS, "gas")
        rows.append((p_bar, rho_heos, rho_pr, gas.conductivity(T, GAS_FRACTIONS, rho=rho_heos),
                     gas.conductivity(T, GAS_FRACTIONS, rho=rho_pr), reference))
    return rows


def print_gas_table(components, rows):
    n = len(components.names)
    pairs = n * (n - 1) // 2
    print(f"\nNatural gas {dict(zip(GAS, GAS_FRACTIONS))} at {GAS_T} K")
    print(f"rho HEOS: CoolProp; rho PR: thermo's Peng-Robinson with the ChemSep kij of "
          f"{pairs - len(components.pairs_without_kij())} of its {pairs} pairs")
    print("library: Ely-Hanley on each density; CoolProp: its own (approximate) mixture model")
    print(f"{'p':>7} {'rho HEOS':>12} {'rho PR':>12} {'lambda(HEOS)':>13} {'lambda(PR)':>13} "
          f"{'CoolProp':>13} {'HEOS/CoolProp':>14}")
    print(f"{'/ bar':>7} {'/ (mol/m3)':>12} {'/ (mol/m3)':>12} {'/ (mW/(m K))':>13} "
          f"{'/ (mW/(m K))':>13} {'/ (mW/(m K))':>13} {'- 1':>14}")
    for p_bar, rho_heos, rho_pr, on_heos, on_pr, reference in rows:
        deviation = "n/a" if reference is None else f"{on_heos / reference - 1.0:+.2%}"
        print(f"{p_bar:7.1f} {rho_heos:12.2f} {rho_pr:12.2f} {in_mW(on_heos):>13} {in_mW(on_pr):>13} "
              f"{in_mW(reference):>13} {deviation:>14}")


def liquid_state(components, x):
    """(molar density in mol/m3, CoolProp's conductivity or None, which density) of the liquid at
    mole fractions x: CoolProp HEOS where it has every component present, else Peng-Robinson."""
    state = coolprop_state(components, x)
    if state is None:
        return peng_robinson_density(components, LIQUID_T, LIQUID_P, x, "liquid"), None, "PR"
    return (*coolprop_density_and_conductivity(state, LIQUID_T, LIQUID_P), "HEOS")


def print_density_sources(components):
    kij = components.kij()[0][1]
    source = "no pair in the ChemSep table" if components.pairs_without_kij() else "ChemSep table"
    lacking = [name for name, x in zip(components.names, ([1.0, 0.0], [0.0, 1.0]))
               if coolprop_state(components, x) is None]
    print(f"density from HEOS: CoolProp, where it has every component present (it has no "
          f"{', '.join(lacking) or '-'})")
    print(f"density from PR: thermo's Peng-Robinson, kij = {kij} ({source})")


def liquid_table(components):
    liquid = components.mixture
    print(f"\nBenzene-carbon tetrachloride liquid at {LIQUID_T} K, {LIQUID_P / PA_PER_BAR:.6g} bar")
    print_density_sources(components)
    print(f"{'x benzene':>10} {'rho / (mol/m3)':>15} {'from':>5} {'lambda / (W/(m K))':>19} "
          f"{'CoolProp / (W/(m K))':>21}")
    for k in range(5):
        x = [k / 4, 1.0 - k / 4]
        rho, reference, source = liquid_state(components, x)
        value = liquid.conductivity(LIQUID_T, x, rho=rho, phase="liquid")
        print(f"{x[0]:10.2f} {rho:15.1f} {source:>5} {value:19.4f} "
              f"{'n/a' if reference is None else f'{reference:.4f}':>21}")
    fitted = components.liquid_conductivity_correlation(LIQUID_T)
    print(f"thermo's pure-liquid correlations at {LIQUID_T} K, for comparison:")
    for name, (value, method) in zip(components.names, fitted):
        print(f"{name:>22} {value:.4f} W/(m K) ({method})")


def write_csv(path, isotherms):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["T_K", "p_bar", "rho_HEOS_mol_per_m3", "rho_PR_mol_per_m3",
                         "library_on_HEOS_W_per_m_K", "library_on_PR_W_per_m_K", "CoolProp_W_per_m_K"])
        for T, rows in isotherms.items():
            writer.writerows([(T, *row[:5], "" if row[5] is None else row[5]) for row in rows])


def plot(path, isotherms):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(figsize=(7, 5))
    for T, rows in isotherms.items():
        line, = axes.plot([r[0] for r in rows], [r[3] * MILLIWATTS_PER_WATT for r in rows], "-",
                          label=f"{T:.0f} K library")
        with_reference = [r for r in rows if r[5] is not None]
        axes.plot([r[0] for r in with_reference], [r[5] * MILLIWATTS_PER_WATT for r in with_reference],
                  "o", color=line.get_color(), mfc="none", label=f"{T:.0f} K CoolProp")
    axes.set(xlabel="pressure / bar", ylabel="thermal conductivity / (mW/(m K))",
             title="natural gas, densities from CoolProp HEOS")
    axes.grid(True, alpha=0.3)
    axes.legend(ncol=2, fontsize="small")
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main(output_dir):
    os.makedirs(output_dir, exist_ok=True)
    gas_components = Components(GAS)
    print_constants("Natural gas components from chemicals (by name)", gas_components)
    print_heat_capacities(gas_components, ISOTHERMS)
    state = coolprop_state(gas_components, GAS_FRACTIONS)
    print_gas_table(gas_components, gas_isotherm(gas_components, state, GAS_T, TABLE_PRESSURES))
    liquid_components = Components(LIQUID)
    print()
    print_constants("Liquid components from chemicals (by name)", liquid_components)
    liquid_table(liquid_components)
    isotherms = {T: gas_isotherm(gas_components, state, T, PLOT_PRESSURES) for T in ISOTHERMS}
    write_csv(os.path.join(output_dir, "natural_gas.csv"), isotherms)
    written = ["natural_gas.csv"]
    try:
        plot(os.path.join(output_dir, "field_data.png"), isotherms)
        written.append("field_data.png")
    except ImportError:
        print("matplotlib is not installed (pip install '.[field]'): no plot, the CSV file only")
    print(f"\nwrote {' and '.join(written)} to {output_dir}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "field_data"))
