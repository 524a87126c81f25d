"""The companion's one physical constant."""

R = 8.31446261815324  # J/(mol K), the gas constant, the value the Conductivity module uses
