"""Two sweeps written as CSV and plotted as PNG: methane-CO2 (0.755/0.245) at 370.8 K against
pressure, and the methanol-benzene liquid at 273.15 K against composition.

    python examples/sweep.py [OUTPUT_DIR]        (the plot needs the `plot` extra: matplotlib)
"""
import csv
import os
import sys

import Conductivity
from conductivity_tools.components import constants
from conductivity_tools.eos import peng_robinson_density

GAS = ["methane", "carbon dioxide"]
GAS_FRACTIONS = [0.755, 0.245]
GAS_T = 370.8
GAS_CV = [30.78, 31.73]  # ideal-gas Cv at 370.8 K, J/(mol K): Cv must be that of the temperature
LIQUID = ["methanol", "benzene"]
LIQUID_T = 273.15


def pressure_sweep():
    Tc, Vc, Zc, omega, M, Tb, _ = constants(GAS)
    gas = Conductivity.cpp_Conductivity(Tc, Vc, Zc, omega, M, Tb)
    gas.set_Cv(GAS_CV)
    rows = []
    for p_bar in [1, 5, 10, 20, 50, 75, 100, 125, 150, 174.8, 200, 250, 300]:
        rho = peng_robinson_density(GAS_T, p_bar * 1e5, Tc, Vc, Zc, omega, GAS_FRACTIONS)
        rows.append((p_bar, rho, gas.conductivity(GAS_T, rho, GAS_FRACTIONS, 2)))
    return rows


def composition_sweep():
    Tc, Vc, Zc, omega, M, Tb, _ = constants(LIQUID)
    liquid = Conductivity.cpp_Conductivity(Tc, Vc, Zc, omega, M, Tb)
    return [(k / 20, liquid.conductivity(LIQUID_T, 1.0, [k / 20, 1 - k / 20], 1)) for k in range(21)]


def write_csv(path, header, rows):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(header)
        writer.writerows(rows)


def plot(path, gas_rows, liquid_rows):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    left.plot([r[0] for r in gas_rows], [r[2] * 1e3 for r in gas_rows], "o-")
    left.set(xlabel="pressure / bar", ylabel="thermal conductivity / (mW/(m K))",
             title=f"methane-CO2 {GAS_FRACTIONS[0]}/{GAS_FRACTIONS[1]}, {GAS_T} K")
    right.plot([r[0] for r in liquid_rows], [r[1] for r in liquid_rows], "o-")
    right.set(xlabel="mole fraction methanol", ylabel="thermal conductivity / (W/(m K))",
              title=f"methanol-benzene liquid, {LIQUID_T} K")
    for axes in (left, right):
        axes.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main(output_dir):
    os.makedirs(output_dir, exist_ok=True)
    gas_rows, liquid_rows = pressure_sweep(), composition_sweep()
    write_csv(os.path.join(output_dir, "methane_co2_pressure.csv"),
              ["p_bar", "rho_mol_per_m3", "conductivity_W_per_m_K"], gas_rows)
    write_csv(os.path.join(output_dir, "methanol_benzene_composition.csv"),
              ["x_methanol", "conductivity_W_per_m_K"], liquid_rows)
    try:
        plot(os.path.join(output_dir, "sweeps.png"), gas_rows, liquid_rows)
    except ImportError:
        print("matplotlib is not installed (pip install '.[plot]'): CSV files only")
    print(f"wrote the sweeps to {output_dir}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sweep_output")
