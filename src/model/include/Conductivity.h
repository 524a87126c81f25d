// Thermal conductivity of gas and liquid mixtures from a few constants per component.
//
// One Conductivity object describes one mixture. Units throughout: temperature K, molar
// density mol/m3, molar volume m3/mol, molar mass kg/mol, pressure Pa, heat capacity
// J/(mol K), conductivity W/(m K), viscosity Pa s.
#pragma once

#include <vector>

class Conductivity {
public:
    // The component record: entry i of every vector belongs to component i.
    std::vector<double> Tc;     // critical temperature, K
    std::vector<double> Vc;     // critical molar volume, m3/mol
    std::vector<double> Pc;     // critical pressure Zc R Tc / Vc, Pa (derived once)
    std::vector<double> Zc;     // critical compressibility factor
    std::vector<double> omega;  // acentric factor
    std::vector<double> M;      // molar mass, kg/mol
    std::vector<double> Cv;     // ideal-gas isochoric molar heat capacity, J/(mol K)
    std::vector<double> dCvdT;  // its temperature derivative, J/(mol K^2)
    std::vector<double> Tb;     // normal boiling temperature, K
    int ncomps;                 // number of components (the length of Tc)

    // Throws std::invalid_argument when Vc, Zc, omega, M or Tb is shorter than Tc.
    Conductivity(std::vector<double> Tc, std::vector<double> Vc, std::vector<double> Zc, std::vector<double> omega,
                 std::vector<double> M, std::vector<double> Tb);

    // Store one value per component; throw std::invalid_argument (record unchanged) when
    // fewer than ncomps values are given. Values past ncomps are ignored.
    void set_Cv(std::vector<double> values);
    void set_dCvdT(std::vector<double> values);

    // Thermal conductivity, W/(m K), at temperature T (K) and molar density rho (mol/m3)
    // for mole fractions x. phase_key 1: liquid; 2: gas (dilute below 1 Pa of ideal-gas
    // pressure, dense otherwise).
    double conductivity(double T, double rho, const std::vector<double>& x, int phase_key) const;
    // The temperature derivative is not available: always throws std::logic_error.
    double dkdT(double T, double rho, const std::vector<double>& x, int phase_key) const;

    // Corresponding-states reducing ratios (dimensionless). Indices must lie below ncomps
    // (std::out_of_range otherwise); x must hold at least ncomps values.
    double get_f_ij(const double& T, const double& rho, const int& i, const int& j) const;
    double get_h_ij(int i, int j, double T, double rho) const;
    double get_f_x(const double& T, const double& rho, const std::vector<double>& x) const;

    // Component gas terms, W/(m K): the internal-energy contribution of the pair (i, j) and
    // the dilute-gas conductivity of component i.
    double get_lambda_int(const double& T, const double& rho, const int& i, const int& j) const;
    double get_lambda_dilute(const double& T, const double& rho, const int& i) const;

private:
    // Shape-factor reducing ratios of one component at (T, rho).
    struct ComponentScaling {
        double f;  // temperature reducing ratio f_kk
        double h;  // volume reducing ratio h_kk
    };
    // One component's gas terms at (T, rho), each formed once.
    struct ComponentGasTerms {
        double f;             // f_kk
        double h;             // h_kk
        double lambda_int;    // internal-energy contribution, W/(m K)
        double lambda_trans;  // dilute translational conductivity, W/(m K)
    };
    ComponentScaling component_scaling(int k, double T, double rho) const;
    ComponentGasTerms component_gas_terms(int k, double T, double rho) const;

    void check_index(int k) const;
    double liquid_mixture(double T, const std::vector<double>& x) const;
    double dense_gas_mixture(double T, double rho, const std::vector<double>& x) const;
    double dilute_gas_mixture(double T, double rho, const std::vector<double>& x) const;
};
