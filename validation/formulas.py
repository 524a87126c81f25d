"""The published correlations written out once more, independently of the C++ code, in plain
Python floats and in the order of operations the library documents.

Python's float arithmetic is IEEE double arithmetic and math.pow, math.exp and math.log call
the same C math library as the extension, so a faithful build agrees with these functions to
the last bit. They serve the bit-for-bit tests; the physics itself is checked against
published data elsewhere.
"""
import math

R = 8.31446261815324


class TranscribedMixture:
    """The transcribed correlations over a mixture's component constants, in the units of the library
    (K, m3/mol, -, -, kg/mol, K, J/(mol K))."""

    def __init__(self, Tc, Vc, Zc, omega, M, Tb, Cv=None):
        self.n = len(Tc)
        self.Tc, self.Vc, self.Zc, self.omega, self.M, self.Tb = Tc, Vc, Zc, omega, M, Tb
        self.Pc = [((Tc[i] * R) * Zc[i]) / Vc[i] for i in range(self.n)]
        self.Cv = list(Cv[: self.n]) if Cv is not None else [0.0] * self.n

    # -- TRAPP shape factors ---------------------------------------------------------------
    def scaling(self, k, T, rho):
        Tr = T / self.Tc[k]
        Trp = Tr if Tr < 2.0 else 2.0
        Vr = (1.0 / rho) / self.Vc[k] if rho != 0.0 else math.inf
        if Vr <= 0.5:
            Vp, Vm = 0.5, 0.0
        elif Vr < 2.0:
            Vp, Vm = Vr, Vr - 0.5
        else:
            Vp, Vm = 2.0, 1.5
        L = math.log(Trp)
        w = self.omega[k] - 0.011
        t1 = -0.86276 * L + 0.09057
        t2 = (-0.46568 / Trp + 0.31664) * Vm
        theta = (t2 + t1) * w + 1.0
        f = (self.Tc[k] * theta) / 190.4
        p1 = (Vp - 1.02355) * 0.3949
        p2 = ((Vp - 0.75464) * -0.93281) * L
        phi = (0.288 / self.Zc[k]) * ((p2 + p1) * w + 1.0)
        h = (phi * self.Vc[k]) / 9.92e-5
        return f, h

    def f_ij(self, T, rho, i, j):
        if i == j:
            return self.scaling(i, T, rho)[0]
        return math.sqrt(self.f_ij(T, rho, i, i) * self.f_ij(T, rho, j, j))

    def h_ij(self, i, j, T, rho):
        hi = self.scaling(i, T, rho)[1]
        if i == j:
            return hi
        hj = self.scaling(j, T, rho)[1]
        return math.pow(math.pow(hi, 0.3333333333333333) + math.pow(hj, 0.3333333333333333), 3.0) * 0.125

    def h_x(self, T, rho, x):
        hx = 0.0
        for i in range(self.n):
            for j in range(self.n):
                hx = hx + self.h_ij(i, j, T, rho) * (x[j] * x[i])
        return hx

    def f_x(self, T, rho, x):
        n = self.n
        den = self.h_x(T, rho, x)
        num = 0.0
        for i in range(n):
            for j in range(n):
                num = num + self.h_ij(i, j, T, rho) * (self.f_ij(T, rho, i, j) * (x[j] * x[i]))
        return num / den if den != 0.0 else math.nan

    # -- component gas terms -----------------------------------------------------------------
    def lambda_int(self, T, rho, i, j):
        if i != j:
            a = self.lambda_int(T, rho, i, i)
            b = self.lambda_int(T, rho, j, j)
            if a == 0.0 and b == 0.0:  # two monatomic gases: no internal part
                return 0.0
            return ((a + a) * b) / (a + b)
        f, h = self.scaling(i, T, rho)
        e = eta0_ref(T / f)
        s = math.sqrt((f * 0.01604) / self.M[i])
        g = s / math.pow(h, 0.6666666666666666)
        q = (((g * e) * self.M[i]) / 0.01604) * 1.32
        return ((self.Cv[i] - 12.47169392722986) * q) / self.M[i]

    def lambda_dilute(self, T, rho, i):
        f, h = self.scaling(i, T, rho)
        t = eta0_ref(T / f) * 1994.0
        s = math.sqrt((f * 0.01604) / self.M[i])
        tt = (s / math.pow(h, 0.6666666666666666)) * t
        return self.lambda_int(T, rho, i, i) + tt

    # -- the three mixture paths ---------------------------------------------------------------
    def dense_gas(self, T, rho, x, reference=None):
        """reference(T0, rho0): the methane conductivity used, the library's lambda_ref by default."""
        reference = lambda_ref if reference is None else reference
        n = self.n
        fx = self.f_x(T, rho, x)
        hx = self.h_x(T, rho, x)
        SM = 0.0
        for i in range(n):
            for j in range(n):
                Mij = self.M[i] if i == j else ((2.0 * self.M[i]) * self.M[j]) / (self.M[j] + self.M[i])
                SM = SM + (math.pow(self.h_ij(i, j, T, rho), -1.3333333333333333)
                           * (math.sqrt(self.f_ij(T, rho, i, j)) * (x[j] * x[i]))) / math.sqrt(Mij)
        Mx = (fx * math.pow(SM, -2.0)) * math.pow(hx, -2.6666666666666665)
        T0 = T / fx
        rho0 = (16.04 * hx) / (1000000.0 / rho)
        F = math.sqrt((fx * 0.01604) / Mx) / math.pow(hx, 0.6666666666666666)
        trans = reference(T0, rho0) * F
        internal = 0.0
        for i in range(n):
            for j in range(n):
                internal = internal + self.lambda_int(T, rho, i, j) * (x[j] * x[i])
        return trans + internal

    def dilute_gas(self, T, rho, x):
        gamma = [210.0 * math.pow((math.pow(self.M[i] * 0.001, 3.0) * self.Tc[i]) / math.pow(self.Pc[i], 4.0),
                                  0.16666666666666666) for i in (0, 1)]
        g = [math.exp(0.0464 * (T / self.Tc[i])) - math.exp(-0.2412 * (T / self.Tc[i])) for i in (0, 1)]
        P0 = g[0] * gamma[1]
        P1 = g[1] * gamma[0]
        M0, M1 = self.M[0], self.M[1]
        b01 = 1.0 + math.sqrt(P0 / P1) * math.pow(M0 / M1, 0.25)
        A01 = (b01 * b01) / math.sqrt(8.0 * (1.0 + M0 / M1))
        b10 = 1.0 + math.sqrt(P1 / P0) * math.pow(M1 / M0, 0.25)
        A10 = (b10 * b10) / math.sqrt(8.0 * (1.0 + M1 / M0))
        l0 = self.lambda_dilute(T, rho, 0)
        l1 = self.lambda_dilute(T, rho, 1)
        return x[0] * l0 / (x[0] + A01 * x[1]) + x[1] * l1 / (A10 * x[0] + x[1])

    def sato_riedel(self, T, i):
        Tr = T / self.Tc[i]
        Tbr = self.Tb[i] / self.Tc[i]
        a = 1.11 / math.sqrt(self.M[i] * 1000.0)
        top = (20.0 * math.pow(1.0 - Tr, 0.6666666666666666) + 3.0) * a
        bottom = 20.0 * math.pow(1.0 - Tbr, 0.6666666666666666) + 3.0
        return top / bottom

    def liquid(self, T, x):
        lam = [self.sato_riedel(T, 0), self.sato_riedel(T, 1)]
        Sm = 0.0
        for i in range(self.n):
            Sm = Sm + x[i] * self.M[i]
        w = [(x[0] * self.M[0]) / Sm, (x[1] * self.M[1]) / Sm]
        lo, hi = (1, 0) if lam[0] > lam[1] else (0, 1)
        return (w[hi] * lam[hi] + w[lo] * lam[lo]) + (lam[hi] - lam[lo]) * ((w[lo] * (-0.72)) * w[hi])


# -- methane reference fluid -------------------------------------------------------------------
ETA0_TERMS = [(2907740.0, None), (-3312870.0, -0.6666666666666666), (1608100.0, -0.3333333333333333),
              (-433190.0, 0.0), (70624.8, 0.3333333333333333), (-7116.62, 0.6666666666666666),
              (432.517, 1.0), (-14.4591, 1.3333333333333333), (0.203712, 1.6666666666666667)]


def eta0_ref(T0):
    S = 0.0
    for c, exponent in ETA0_TERMS:
        if exponent is None:
            power = 1.0 / T0
        elif exponent == 0.0:
            power = 1.0
        elif exponent == 1.0:
            power = T0
        else:
            power = math.pow(T0, exponent)
        S = c * power + S
    return S * 1e-7


def lambda1_ref(T0, scale_temperature=116.8):
    u = 1.12 - math.log(T0 / scale_temperature)
    return -0.00025276 + (u * u) * 0.00033433


def excess_terms(T0, rho0):
    """The pieces of the excess conductivity: a1 + a2/T0, the two density coefficients, and the
    density functions rho0^0.1 and rho0^0.5 (rho0/rho_c - 1)."""
    a = 85.67822 / T0 - 7.19771
    c1 = 12.47183 - 984.6252 / math.pow(T0, 1.5)
    c2 = (69.79841 / T0 + 0.3594685) - 872.8833 / (T0 * T0)
    r = math.pow(rho0, 0.1)
    s = math.sqrt(rho0) * (rho0 / 0.1617 - 1.0)
    return a, c1, c2, r, s


def delta_lambda_ref(T0, rho0):
    a, c1, c2, r, s = excess_terms(T0, rho0)
    return (math.exp(s * c2 + (a + r * c1)) - 1.0) * 0.001


def lambda_ref(T0, rho0):
    return ((eta0_ref(T0) * 1944.0) + rho0 * lambda1_ref(T0)) + delta_lambda_ref(T0, rho0)


# -- the reference fluid as printed (Ely and Hanley 1983) ----------------------------------------
# The library keeps two forms of its own (above); these are the printed ones, for comparison:
# the first density coefficient scaled by 168 K, and the excess term with exp(a1 + a2/T0) as a
# factor, Delta-lambda = exp(a1 + a2/T0) (exp(X') - 1), which vanishes at zero density.


def lambda1_ref_printed(T0):
    return lambda1_ref(T0, 168.0)


def delta_lambda_ref_printed(T0, rho0):
    a, c1, c2, r, s = excess_terms(T0, rho0)
    return (math.exp(a) * (math.exp(s * c2 + r * c1) - 1.0)) * 0.001


def lambda_ref_printed(T0, rho0):
    return ((eta0_ref(T0) * 1944.0) + rho0 * lambda1_ref_printed(T0)) + delta_lambda_ref_printed(T0, rho0)
