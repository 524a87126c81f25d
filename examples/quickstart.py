"""Conductivity of a natural gas at several pressures and of a methanol-benzene liquid.

    python examples/quickstart.py
"""
import Conductivity

from conductivity_tools.components import constants
from eos import peng_robinson_density

GAS = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
GAS_FRACTIONS = [0.85, 0.07, 0.03, 0.03, 0.02]
LIQUID = ["methanol", "benzene"]


def natural_gas_table(T=300.0):
    Tc, Vc, Zc, omega, M, Tb, Cv = constants(GAS)
    gas = Conductivity.cpp_Conductivity(Tc, Vc, Zc, omega, M, Tb)
    gas.set_Cv(Cv)  # ideal-gas Cv near 300 K, J/(mol K)
    print(f"Natural gas {dict(zip(GAS, GAS_FRACTIONS))} at {T} K")
    print(f"{'p / bar':>9} {'rho / (mol/m3)':>15} {'lambda / (mW/(m K))':>20}")
    for p_bar in (1.0, 10.0, 50.0, 100.0, 200.0):
        rho = peng_robinson_density(T, p_bar * 1e5, Tc, Vc, Zc, omega, GAS_FRACTIONS)
        value = gas.conductivity(T, rho, GAS_FRACTIONS, 2)  # phase key 2: gas
        print(f"{p_bar:9.1f} {rho:15.2f} {value * 1e3:20.3f}")


def liquid_table(T=273.15):
    Tc, Vc, Zc, omega, M, Tb, _ = constants(LIQUID)
    liquid = Conductivity.cpp_Conductivity(Tc, Vc, Zc, omega, M, Tb)
    print(f"\nMethanol-benzene liquid at {T} K (density is not used by the liquid rule)")
    print(f"{'x methanol':>11} {'lambda / (W/(m K))':>19}")
    for x_methanol in (0.0, 0.25, 0.5, 0.75, 1.0):
        value = liquid.conductivity(T, 1.0, [x_methanol, 1.0 - x_methanol], 1)  # phase key 1
        print(f"{x_methanol:11.2f} {value:19.4f}")


if __name__ == "__main__":
    natural_gas_table()
    liquid_table()
