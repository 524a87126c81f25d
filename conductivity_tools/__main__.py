"""python -m conductivity_tools: the command line of conductivity_tools.cli."""
from conductivity_tools.cli import main_entry

if __name__ == "__main__":
    main_entry()
