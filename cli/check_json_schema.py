#!/usr/bin/env python3
"""Runs morvane-scan and checks its JSON document against the schema.

Usage: check_json_schema.py SCHEMA PROGRAM [ARGS...]

Also checks that the document's errorCount agrees with "Errors: N" on standard error and with the
exit status.
"""
import json
import subprocess
import sys

import jsonschema


def main():
    schema_path, program, *args = sys.argv[1:]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)

    run = subprocess.run([program, *args], capture_output=True, check=False)
    document = json.loads(run.stdout.decode("utf-8"))
    problems = [error.message + " at " + error.json_path
                for error in validator_class(schema).iter_errors(document)]
    count = document.get("errorCount")
    if run.stderr.decode("utf-8").strip() != f"Errors: {count}":
        problems.append(f"standard error {run.stderr!r} does not say Errors: {count}")
    if run.returncode != (1 if count else 0):
        problems.append(f"exit status {run.returncode} for errorCount {count}")
    if not document.get("findings"):
        problems.append("no findings: the sample folder holds some")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
