"""The companion's one physical constant."""
from ._kernels import GAS_CONSTANT

R: float = GAS_CONSTANT  # J/(mol K), the gas constant: the model's own (src/model/constants.h)
