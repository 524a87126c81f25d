"""The companion called as a user calls it, for the table map's states: one call with its
ScopeWarning and its error caught (`quiet`), and one state on the map's density routes
(`route_values`); the map of CoolProp's fluids (validation.table_map) and that of the VDI fits
(validation.table_vdi) both take their states so."""
import warnings

from conductivity_tools import routes as density_routes
from validation import table_figures

ROUTES = tuple(table_figures.ROUTES)  # reference density, Peng-Robinson, CoolProp


def quiet(call, *args, **kwargs):
    """(value, ScopeWarning raised, error class name or '') of one call into the companion."""
    from conductivity_tools import ScopeWarning

    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            value = call(*args, **kwargs)
        except (ValueError, ArithmeticError) as error:
            return None, 0, type(error).__name__
    return value, int(any(issubclass(w.category, ScopeWarning) for w in caught)), ""


def route_values(strict, lenient, T, p, rho_reference, phase, routes=ROUTES):
    """One state on the routes (all three by default, by their map keys): density, region,
    conductivity, whether the default call answers (status '' or the error it raises) and, on the
    Peng-Robinson route, what path() tells; a route not taken is left empty."""
    out = {f"{name}_{route}": None for route in ROUTES if route not in routes for name in ("rho", "lambda")}
    out.update({f"{name}_{route}": "" for route in ROUTES if route not in routes for name in ("status", "region")})
    for route in routes:
        row = density_routes.mapped(route)
        kwargs = {"rho": rho_reference} if row is density_routes.GIVEN else {"p": p, "eos": row.name}
        _, _, status = quiet(strict.conductivity, T, [1.0], phase=phase, **kwargs)
        path, warned, error = quiet(lenient.path, T, [1.0], phase=phase, accept_poor=True, **kwargs)
        value = quiet(lenient.conductivity, T, [1.0], phase=phase, accept_poor=True, **kwargs)[0] if path else None
        out[f"status_{route}"] = status or ("" if path else error)
        out[f"rho_{route}"] = path.rho if path else None
        out[f"region_{route}"] = path.region if path else ""
        out[f"lambda_{route}"] = value
        if row is density_routes.PENG_ROBINSON:
            out.update(told_bias=path.bias if path else None, told_mean_abs=path.mean_abs if path else None,
                       told_for=path.figures_for if path else "", told_warning=warned)
    return out
