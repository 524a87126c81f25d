"""Molar density from temperature and pressure with the Peng-Robinson equation of state
(Peng and Robinson, Ind. Eng. Chem. Fundam. 15 (1976) 59), van der Waals one-fluid mixing.
The Conductivity module takes the molar density as an input; this is the companion's default
way to get it from a pressure.
"""
import math
from collections.abc import Sequence
from typing import Optional

from .constants import R


def peng_robinson_density(T: float, p: float, Tc: Sequence[float], Vc: Sequence[float],
                          Zc: Sequence[float], omega: Sequence[float], x: Sequence[float],
                          phase: str = "gas",
                          kij: Optional[Sequence[Sequence[float]]] = None) -> float:
    """Molar density of a mixture from the Peng-Robinson equation of state.

    Parameters
    ----------
    T : float
        Temperature, K.
    p : float
        Pressure, Pa.
    Tc, Vc, Zc, omega : sequence of float
        Critical temperature (K), critical molar volume (m3/mol), critical compressibility
        factor and acentric factor of each component; the critical pressure is Zc R Tc / Vc.
    x : sequence of float
        Mole fractions.
    phase : {"gas", "liquid"}
        Which root of the cubic to take where it has three: the largest compressibility
        factor for "gas", the smallest for "liquid".
    kij : n x n nested sequence of float, optional
        Binary interaction parameters, a_ij = (a_i a_j)^(1/2) (1 - k_ij); default 0.

    Returns
    -------
    float
        Molar density, mol/m3.
    """
    n = len(x)
    Pc = [Zc[i] * R * Tc[i] / Vc[i] for i in range(n)]
    a, b = [], []
    for i in range(n):
        kappa = 0.37464 + 1.54226 * omega[i] - 0.26992 * omega[i] ** 2
        alpha = (1.0 + kappa * (1.0 - math.sqrt(T / Tc[i]))) ** 2
        a.append(0.45724 * (R * Tc[i]) ** 2 / Pc[i] * alpha)
        b.append(0.07780 * R * Tc[i] / Pc[i])
    # Plain loops, not sum(): sum() of floats rounds differently from Python 3.12 on.
    a_mix = 0.0
    for i in range(n):
        for j in range(n):
            a_ij = math.sqrt(a[i] * a[j])
            if kij is not None:
                a_ij *= 1.0 - kij[i][j]
            a_mix += x[i] * x[j] * a_ij
    b_mix = 0.0
    for i in range(n):
        b_mix += x[i] * b[i]
    A = a_mix * p / (R * T) ** 2
    B = b_mix * p / (R * T)
    coefficients = (1.0, -(1.0 - B), A - 3.0 * B * B - 2.0 * B, -(A * B - B * B - B ** 3))

    def cubic(Z):
        return ((coefficients[0] * Z + coefficients[1]) * Z + coefficients[2]) * Z + coefficients[3]

    def slope(Z):
        return (3.0 * coefficients[0] * Z + 2.0 * coefficients[1]) * Z + coefficients[2]

    Z = 1.0 if phase == "gas" else B * 1.01  # Newton from the side of the wanted root
    for _ in range(100):
        step = cubic(Z) / slope(Z)
        Z -= step
        if abs(step) < 1e-14:
            break
    return p / (Z * R * T)
