#!/usr/bin/env python3
"""Checks that the config file's schema and morvane-scan agree on which configs are valid.

Usage: check_config_schema.py SCHEMA PROGRAM

Each config below is written as morvane.json into a small data folder; the schema must accept it
exactly when morvane-scan does (exit status 2 with "cannot use the config file" means refused).
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import jsonschema

ALL_KEYS = {
    "$schema": "morvane-config.schema.json", "base": ["../game", "../game"],
    "baseline": "../known.json", "skipComments": True, "reportStock": True,
    "shipWeapons": False, "weaponRefs": False, "missiles": False, "sharedModels": False,
    "shipEvents": True, "lua": True, "explain": True, "game": "hw2",
    "gameManifest": "../manifest.txt",
}
CONFIGS = [
    ({}, True),
    (ALL_KEYS, True),
    ({"base": []}, True),
    ({"skipcomments": True}, False),
    ({"shipEvents": "yes"}, False),
    ({"shipEvents": 1}, False),
    ({"base": "../game"}, False),
    ({"base": ["../game", 2]}, False),
    ({"base": [{"path": "../game"}]}, False),
    ({"baseline": ["../known.json"]}, False),
    ({"game": "hw3"}, False),
    ({"game": True}, False),
    ({"$schema": None}, False),
    (["../game"], False),
    ("skipComments", False),
]


def main():
    schema_path, program = sys.argv[1:]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)

    problems = []
    # Every key the schema knows is tried at least once.
    for key in sorted(set(schema["properties"]) - set(ALL_KEYS)):
        problems.append(f"ALL_KEYS names no value for \"{key}\"")
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        (root / "data" / "Weapon").mkdir(parents=True)
        (root / "game").mkdir()
        (root / "known.json").write_text('{"morvaneBaseline": 1, "findings": []}')
        # Only its existence matters to the config: what it holds is read after the config.
        (root / "manifest.txt").write_text("")
        for config, valid in CONFIGS:
            (root / "data" / "morvane.json").write_text(json.dumps(config))
            run = subprocess.run([program, str(root / "data")], capture_output=True, check=False)
            refused = run.returncode == 2 and b"cannot use the config file" in run.stderr
            accepted_by_schema = validator.is_valid(config)
            if accepted_by_schema != valid:
                problems.append(f"the schema {'accepts' if accepted_by_schema else 'refuses'} "
                                f"{config!r}")
            if refused == valid:
                problems.append(f"morvane-scan {'refuses' if refused else 'accepts'} {config!r}: "
                                f"{run.stderr.decode('utf-8', 'replace').strip()}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
