// The README's methane-CO2 gas at 370.8 K and 174.8 bar, from C++: prints its thermal
// conductivity, W/(m K), with 17 significant digits (enough to give back the same double).
#include <cstdio>
#include <vector>

#include "Conductivity.h"

int main() {
    // clang-format off: the columns under the names
    // methane, CO2:    Tc / K            Vc / (m3/mol)         Zc              omega
    Conductivity gas({190.56, 304.12}, {9.86e-5, 9.407e-5}, {0.286, 0.274}, {0.011, 0.225},
                     {0.016043, 0.04401}, {111.66, 194.7});  // M / (kg/mol), Tb / K
    // clang-format on
    gas.set_Cv({30.78, 31.73});  // ideal-gas Cv at T, J/(mol K)

    const double T = 370.8;                        // K
    const double rho = 6289.3;                     // mol/m3
    const std::vector<double> x = {0.755, 0.245};  // mole fractions
    const int gas_phase = 2;
    std::printf("%.17g\n", gas.conductivity(T, rho, x, gas_phase));
    return 0;
}
