"""Conductivity of a natural gas at several pressures and of a methanol-benzene liquid, from
component names: constants, ideal-gas Cp(T) and Peng-Robinson densities come with the
companion package conductivity_tools.

    python examples/quickstart.py
"""
from conductivity_tools import Mixture

GAS = {"methane": 0.85, "ethane": 0.07, "propane": 0.03, "nitrogen": 0.03, "carbon dioxide": 0.02}
LIQUID = ["methanol", "benzene"]
PA_PER_BAR = 1e5


def natural_gas_table(T=300.0):
    gas = Mixture.from_names(list(GAS))
    x = list(GAS.values())
    print(f"Natural gas {GAS} at {T} K (density: Peng-Robinson)")
    print(f"{'p / bar':>9} {'rho / (mol/m3)':>15} {'lambda / (mW/(m K))':>20}  path")
    for p_bar in (1.0, 10.0, 50.0, 100.0, 200.0):
        path = gas.path(T, x, p=p_bar * PA_PER_BAR)
        value = gas.conductivity(T, x, p=p_bar * PA_PER_BAR)
        print(f"{p_bar:9.1f} {path.rho:15.2f} {value * 1e3:20.3f}  {path.correlation}")


def liquid_table(T=273.15, p=101325.0):
    liquid = Mixture.from_names(LIQUID)
    print(f"\nMethanol-benzene liquid at {T} K and {p} Pa (the liquid rule does not use the density)")
    print(f"{'x methanol':>11} {'lambda / (W/(m K))':>19}")
    for x_methanol in (0.0, 0.25, 0.5, 0.75, 1.0):
        value = liquid.conductivity(T, [x_methanol, 1.0 - x_methanol], p=p, phase="liquid")
        print(f"{x_methanol:11.2f} {value:19.4f}")


if __name__ == "__main__":
    natural_gas_table()
    liquid_table()
