#!/usr/bin/env python3
"""Writes a synthetic Homeworld 2 data folder scaled by N, for the scan benchmark.

About N ships each with an events file, N weapons, N/5 missiles, N/10 weapon-fire effects and
N/20 shared models, in the game's layout and syntax. About 2 % of the references name nothing.
Output is the same for the same arguments.
"""

import argparse
import os
import random

BROKEN_SHARE = 0.02


def spell(name, rng, mixed_case):
    """The name as a folder on disk spells it: as is, or with its letters' case mixed."""
    if not mixed_case:
        return name
    return "".join(c.upper() if rng.random() < 0.3 else c for c in name)


def target(names, rng, prefix):
    """One of `names`, or about BROKEN_SHARE of the time a name that no file has."""
    if rng.random() < BROKEN_SHARE:
        return f"{prefix}_missing_{rng.randrange(10**6)}"
    return rng.choice(names)


def write(root, folder, subfolder, file_name, text):
    path = os.path.join(root, folder, subfolder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, file_name), "w", newline="") as out:
        out.write(text)


def weapon_text(rng, missiles, effects):
    lines = [f"-- weapon {rng.randrange(10**6)}: generated for the benchmark"]
    if rng.random() < 0.2:
        fire_type, fired = "Missile", target(missiles, rng, "msl")
    else:
        fire_type, fired = rng.choice(["Bullet", "InstantHit", "Beam"]), target(effects, rng, "wf")
    lines.append(
        f'StartWeaponConfig(NewWeaponType, "Gimble", "{fire_type}", "{fired}", "Normal", '
        f"{rng.randrange(3000)}, {rng.randrange(5000)}, 0, 0, 0, 0, 1, 1, 0, 0.{rng.randrange(10)},"
        ' 0, 0, 1, 0, 15, 15, 0.1, "Normal", 0, 0, 0)')
    for _ in range(rng.randrange(4, 9)):
        lines.append(
            f'AddWeaponResult(NewWeaponType, "Hit", "DamageHealth", "Target", '
            f'{rng.randrange(100)}, {rng.randrange(100, 200)}, "")')
    lines.append("setPenetration(NewWeaponType, 10, 1, { PlanetKillerArmour = 0 }, "
                 "{ SmallCapitalShip = 0.5 }, { BigCapitalShip = 0.25 })")
    lines.append("setAccuracy(NewWeaponType, 1, { Fighter = 0.4 }, { Corvette = 0.5 }, "
                 "{ Frigate = 0.7 }, { Capital = 0.9 }, { Resource = 0.6 })")
    lines.append(f"setAngles(NewWeaponType, 0, -{rng.randrange(180)}, {rng.randrange(180)}, -10, 80)")
    lines.append("setMiscValues(NewWeaponType, 0, 0.4)")
    return "\r\n".join(lines) + "\r\n"


def missile_text(rng, missiles):
    lines = ["NewMissileType = StartMissileConfig()",
             f'NewMissileType.displayedName = "Missile {rng.randrange(10**6)}"']
    for field in ["maxhealth", "maxspeed", "thrusterMaxSpeed", "rotationMaxSpeed", "mass"]:
        lines.append(f"NewMissileType.{field} = {rng.randrange(1, 5000)}")
    if rng.random() < 0.3:
        lines.append(f'NewMissileType.submunition = "{target(missiles, rng, "msl")}"')
    return "\r\n".join(lines) + "\r\n"


def ship_text(rng, weapons, models, events):
    lines = ["NewShipType = StartShipConfig()",
             f'NewShipType.displayedName = "Ship {rng.randrange(10**6)}"',
             'NewShipType.sobDescription = "Generated for the benchmark"']
    for i in range(rng.randrange(60, 100)):
        lines.append(f"NewShipType.property_{i} = {rng.randrange(10**5)}.{rng.randrange(100)}")
    for i in range(rng.randrange(2, 6)):
        lines.append(f'StartShipWeaponConfig(NewShipType, "{target(weapons, rng, "wpn")}", '
                     f'"Weapon_Hardpoint{i}", "{rng.choice(events)}")')
    for i in range(rng.randrange(3, 8)):
        lines.append(f'addAbility(NewShipType, "MoveCommand", 1, {i})')
    if rng.random() < 0.5:
        lines.append(f'LoadSharedModel(NewShipType, "{target(models, rng, "model")}")')
    return "\r\n".join(lines) + "\r\n"


def events_text(rng, declared):
    lines = []
    for name in declared:
        lines += ["animation =", "{", f'    name = "{name}",',
                  f"    length = {rng.randrange(1, 9)}.5,", '    loop = "none",', "}"]
        lines.append(f'event("anim", "{name}_Flash", "Weapon_Hardpoint0")')
    return "\r\n".join(lines) + "\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("n", type=int, help="scale: about this many ships and weapons")
    parser.add_argument("out", help="the data folder to create")
    parser.add_argument("--mixed-case", action="store_true",
                        help="mix letter case in folder names")
    args = parser.parse_args()
    rng = random.Random(args.n)
    mixed = args.mixed_case
    n = args.n

    weapons = [f"Gen_Weapon_{i}" for i in range(n)]
    missiles = [f"Gen_Missile_{i}" for i in range(max(1, n // 5))]
    effects = [f"Gen_Effect_{i}" for i in range(max(1, n // 10))]
    models = [f"Gen_Model_{i}" for i in range(max(1, n // 20))]
    events = [f"Fire_{i}" for i in range(20)]

    top = {kind: spell(kind, rng, mixed) for kind in ["Weapon", "Missile", "Ship", "Scripts"]}
    for name in weapons:
        write(args.out, top["Weapon"], spell(name, rng, mixed), name.lower() + ".wepn",
              weapon_text(rng, missiles, effects))
    for name in missiles:
        write(args.out, top["Missile"], spell(name, rng, mixed), name.lower() + ".miss",
              missile_text(rng, missiles))
    for name in effects:
        write(args.out, os.path.join(top["Scripts"], "Weaponfire"), spell(name, rng, mixed),
              name.lower() + ".wf", "-- weapon fire effect\r\n")
    for name in models:
        write(args.out, top["Ship"], spell(name, rng, mixed), name.lower() + ".hod", "HOD\0\1")
    for i in range(n):
        name = f"Gen_Ship_{i}"
        folder = spell(name, rng, mixed)
        write(args.out, top["Ship"], folder, name.lower() + ".ship",
              ship_text(rng, weapons, models, events))
        # Most ships declare every event they fire; a few miss one.
        declared = [e for e in events if rng.random() > BROKEN_SHARE]
        write(args.out, top["Ship"], folder, name.lower() + ".events", events_text(rng, declared))


if __name__ == "__main__":
    main()
