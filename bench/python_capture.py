"""Times one subprocess.run(..., capture_output=True) of the given command.

Usage: python_capture.py BYTES_PER_STREAM COMMAND...
Runs the command once to warm up, then once timed; checks that each of the two streams came
back with BYTES_PER_STREAM bytes and prints the timed run's seconds.
"""

import subprocess
import sys
import time


def main() -> int:
    expected = int(sys.argv[1])
    command = sys.argv[2:]
    subprocess.run(command, capture_output=True, check=True)
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, check=True)
    seconds = time.perf_counter() - start
    if len(result.stdout) != expected or len(result.stderr) != expected:
        print(f"collected {len(result.stdout)} and {len(result.stderr)} bytes, "
              f"expected {expected} each", file=sys.stderr)
        return 1
    print(f"{seconds:.9f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
