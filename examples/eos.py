"""Molar density from temperature and pressure with the Peng-Robinson equation of state
(Peng and Robinson, Ind. Eng. Chem. Fundam. 15 (1976) 59), for the examples only: the library
takes the molar density as an input and leaves the equation of state to the caller.
"""
import math

R = 8.31446261815324  # J/(mol K)


def peng_robinson_density(T, p, Tc, Vc, Zc, omega, x, phase="gas"):
    """Molar density in mol/m3 at T (K) and p (Pa); van der Waals mixing, no binary parameters."""
    n = len(x)
    Pc = [Zc[i] * R * Tc[i] / Vc[i] for i in range(n)]
    a, b = [], []
    for i in range(n):
        kappa = 0.37464 + 1.54226 * omega[i] - 0.26992 * omega[i] ** 2
        alpha = (1.0 + kappa * (1.0 - math.sqrt(T / Tc[i]))) ** 2
        a.append(0.45724 * (R * Tc[i]) ** 2 / Pc[i] * alpha)
        b.append(0.07780 * R * Tc[i] / Pc[i])
    a_mix = sum(x[i] * x[j] * math.sqrt(a[i] * a[j]) for i in range(n) for j in range(n))
    b_mix = sum(x[i] * b[i] for i in range(n))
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
