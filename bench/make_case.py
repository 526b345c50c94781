#!/usr/bin/env python3
"""Writes the whole-run benchmark's large case, and the size that every output must have.

    bench/make_case.py FOLDER

The input files go to FOLDER/case (nothing else is written there), the sizes to FOLDER/expected.json.

The case is a year of hourly watershed output for a 30-basin estuary model:

- 30 TALV output files (20 land runoff, 10 reach) of 8760 hourly records, each record the basin, the date and
  time and 33 values, one for every quantity of the control file;
- 5 point-source CSV files: daily, hourly, weekly and monthly points, a few of them dropped by the converter
  (dated before the seed day, or with an index that selects no variable);
- perf.ctl (model type AEUTRO) and perf_eutro.ctl (EUTRO): 40 boundaries (31 fed by the TALV files, one file
  feeding two; 6 by the CSV files, one file feeding two; 3 by no file) and 35 flows, one per input file.

expected.json gives, for each control file, the size in bytes of the boundary file, the flow file, the network
import file and Debug.log. The sizes are counted here from the record layouts of those files and from what this
script wrote (time steps read from every TALV file, points stored per CSV file and variable, which file feeds
which boundary and flow); they never come from a run of the converter, so a converter that writes one record
too many or too few fails the check.

Deterministic: nothing reads a clock or a random source, so every run writes the same bytes; the expected sizes
do not depend on the values written. Only the standard library is used.
"""
import datetime
import json
import math
import os
import sys
import time

SEED_DATE = datetime.date(2005, 1, 1)
FIRST_DAY = datetime.date(2004, 12, 31)  # one day of spin-up before the seed day
DAYS = 365
RECORDS = DAYS * 24  # hourly, stamped hour 1 to 24 of their day
NUM_TALV_DATA = 33
HEADER_LINES = NUM_TALV_DATA + 18  # the converter skips this many lines at the head of every TALV file
CRLF = 2

# The 33 quantities of a TALV record in control-file order, each in its own column (position = its number).
# Concentrations in mg/L (chlorophyll in ug/L), temperature in deg C, runoff depth in inches, reach flow in cfs,
# land-runoff loads in lb/acre; the control-file label of each is the second item.
QUANTITIES = [
    ("Total nitrogen (mg/L)", "Total Nitrogen"),
    ("Total phosphorus (mg/L)", "Total Phosphorus"),
    ("Ammonia (mg/L)", "Ammonia"),
    ("Nitrate (mg/L)", "Nitrate"),
    ("Dissolved organic nitrogen (mg/L)", "DON"),
    ("Particulate organic nitrogen (mg/L)", "PON"),
    ("Dissolved inorganic phosphorus (mg/L)", "DIP"),
    ("Dissolved organic phosphorus (mg/L)", "DOP"),
    ("Particulate organic phosphorus (mg/L)", "POP"),
    ("Dissolved oxygen (mg/L)", "Dissolved Oxygen"),
    ("BOD 1 (mg/L)", "BOD1"),
    ("BOD 2 (mg/L)", "BOD2"),
    ("BOD 3 (mg/L)", "BOD3"),
    ("Chlorophyll a 1 (ug/L)", "Chla 1"),
    ("Chlorophyll a 2 (ug/L)", "Chla 2"),
    ("Chlorophyll a 3 (ug/L)", "Chla 3"),
    ("Suspended solids 1 (mg/L)", "Solid 1"),
    ("Suspended solids 2 (mg/L)", "Solid 2"),
    ("Suspended solids 3 (mg/L)", "Solid 3"),
    ("Water temperature (deg C)", "Water Temperature"),
    ("PERO runoff depth (in)", "PERO Flow (runoff depth)"),
    ("Reach flow (cfs)", "Reach Flow"),
    ("PERO TN load (lb/acre)", "PERO TN"),
    ("PERO TP load (lb/acre)", "PERO TP"),
    ("PERO NH4 load (lb/acre)", "PERO NH4"),
    ("PERO NO3 load (lb/acre)", "PERO NO3"),
    ("PERO organic N load (lb/acre)", "PERO ORG-N"),
    ("PERO DIP load (lb/acre)", "PERO DIP"),
    ("PERO organic P load (lb/acre)", "PERO ORG-P"),
    ("PERO BOD 1 load (lb/acre)", "PERO BOD1"),
    ("PERO BOD 2 load (lb/acre)", "PERO BOD2"),
    ("PERO BOD 3 load (lb/acre)", "PERO BOD3"),
    ("PERO TSS load (lb/acre)", "PERO TSS"),
]
assert len(QUANTITIES) == NUM_TALV_DATA

# Typical values of the 19 concentration columns (1-19) and the runoff concentrations behind the 11 load
# columns (23-33): a load is the concentration times the runoff depth times 0.2266 (lb/acre per mg/L and inch).
REACH_CONC = [1.6, 0.12, 0.15, 0.55, 0.45, 0.35, 0.035, 0.03, 0.05, 0.0, 2.2, 1.1, 0.6, 6.0, 3.0, 1.5, 18.0,
              7.0, 2.5]
RUNOFF_CONC = [2.8, 0.35, 0.4, 1.1, 0.8, 0.1, 0.25, 4.0, 2.0, 1.0, 60.0]
LOAD_PER_MG_L_INCH = 0.2266

TALV_FILES = [(j, f"basin{j:02d}.OUT", 1 if j % 3 == 0 else 0) for j in range(1, 31)]  # (index, name, type)

# Point-source files: (name, line end, {variable index: sampling}); sampling is daily at 08:00, hourly, weekly
# (Mondays at 10:00) or monthly (the 15th at 09:00). Index 17 is flow in mgd, 16 temperature.
CSV_FILES = [
    ("wwtp_north.csv", "\n", {1: "daily", 2: "daily", 5: "daily", 8: "daily", 9: "daily", 12: "daily",
                             16: "daily", 17: "daily"}),
    ("wwtp_south.csv", "\r\n", {1: "daily", 2: "daily", 3: "daily", 4: "daily", 5: "daily", 6: "daily",
                               7: "daily", 9: "daily", 17: "hourly"}),
    ("paper_mill.csv", "\n", {c: "weekly" for c in range(1, 18)}),
    ("power_plant.csv", "\n", {8: "hourly", 16: "hourly", 17: "hourly"}),
    ("fish_hatchery.csv", "\n", {1: "monthly", 2: "monthly", 3: "monthly", 4: "monthly", 5: "monthly",
                                 6: "monthly", 7: "monthly", 12: "monthly"}),
]
CSV_TYPICAL = {1: 8.0, 2: 6.0, 3: 1.2, 4: 0.9, 5: 2.5, 6: 0.4, 7: 0.6, 8: 6.5, 9: 12.0, 10: 6.0, 11: 3.0,
               12: 9.0, 13: 4.0, 14: 2.0, 15: 1.0, 16: 18.0, 17: 4.5}

# Boundaries (KIVO segment, file index) and flows, in control-file order.
NWS = len(TALV_FILES)
NCF = len(CSV_FILES)
BOUNDARIES = ([(10 * j + 1, j) for j, _, _ in TALV_FILES] + [(1000 + i, NWS + i) for i in range(1, NCF + 1)]
              + [(2, 0), (3, 0), (4, 0), (9001, 5), (9002, NWS + 2)])
FLOWS = [(10 * j + 1, j) for j, _, _ in TALV_FILES] + [(1000 + i, NWS + i) for i in range(1, NCF + 1)]

CONTROL_FILES = [("perf.ctl", "perf.prj", "AEUTRO"), ("perf_eutro.ctl", "perf_eutro.prj", "EUTRO")]

# Systems of the two boundary files: (title text, point-source variable index), the index None for a system
# that gives every boundary a constant series. Only the title's length and the kind of system decide the size.
EUTRO_SYSTEMS = [
    (" Ammonia (mg/L)", 1), (" Nitrate (mg/L)", 2), (" Inorganic Phosphorus (mg/L)", 5),
    (" Chla 1", 13),  # copies series: the records hold a Chla 1 column
    (" CBOD1 (mg/L)", 9), (" Dissolved Oxygen  (mg/L)", 8), (" Dissolved Organic Nitrogen (mg/L)", 3),
    (" Dissolved Organic Phosphorus (mg/L)", 6), (" Salinty (ppt)", None), (" Benthic Algae", None),
    (" Detritus Carbon (mg/L)", None), (" BOD 2 (mg/L)", 10), (" BOD 3 (mg/L)", 11),
    (" Detrital Nitrogen (PON) (mg/L)", 4), (" Detrital Phosphorus (POP) (mg/L)", 7), (" Solids 1 (mg/L)", 12),
]
AEUTRO_SYSTEMS = [
    (" Ammonia (mg/L)", 1), (" Nitrate (mg/L)", 2), (" Dissolved Organic Nitrogen (mg/L)", 3),
    (" Inorganic Phosphorus (mg/L)", 5), (" Dissolved Organic Phosphorus (mg/L)", 6),
    (" Inorganic Silica (mg/L)", None), (" Dissolved Organic Silica (mg/L)", None), (" CBOD1 (mg/L)", 9),
    (" BOD 2 (mg/L)", 10), (" BOD 3 (mg/L)", 11), (" Dissolved Oxygen  (mg/L)", 8),
    (" Detrital Carbon (mg/L)", 4),  # PON times the POC multiplier, which is above 0
    (" Detrital Nitrogen (PON) (mg/L)", 4), (" Detrital Phosphorus (POP) (mg/L)", 7),
    (" Detrital Silica (mg/L)", None), (" Total Detritus (mg/L)", None), (" Salinity (su)", None),
    (" Benthic Algae", None), (" Benthic Algae N", None), (" Benthic Algae P", None), (" Solids 1 (mg/L)", 12),
    (" Solids 2", None), (" Solids 3", None), (" Chla 1", 13), (" Chla 2", None), (" Chla 3", None),
    (" pH", None), (" Alkalinity", None),
]
SYSTEMS = {"AEUTRO": AEUTRO_SYSTEMS, "EUTRO": EUTRO_SYSTEMS}


class Lcg:
    """A small linear congruential generator: the same numbers on every platform and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def uniform(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def runoff_depths(rng):
    """Hourly runoff depth of one basin: storms about every five days, each a quick rise and an exponential
    recession over three days; exactly 0 between storms."""
    depth = [0.0] * RECORDS
    hour = int(rng.uniform() * 72)
    while hour < RECORDS:
        peak = 0.002 + 0.06 * rng.uniform() ** 2
        for h in range(hour, min(hour + 72, RECORDS)):
            t = h - hour
            depth[h] += peak * (t / 3.0 if t < 3 else math.exp(-(t - 3) / 9.0))
        hour += 24 + int(rng.uniform() * 200)
    return [d if d >= 1.0e-5 else 0.0 for d in depth]


def talv_file_text(index, name):
    rng = Lcg(7919 * index + 17)
    basin_scale = 0.7 + 0.6 * rng.uniform()
    base_flow = 15.0 + 90.0 * rng.uniform()
    phase = 2.0 * math.pi * rng.uniform()
    depths = runoff_depths(rng)
    lines = [
        "TALV Watershed Model - Hourly Output",
        "Project: Large Bay Benchmark Study",
        f"Basin: {index}  {name}",
        f"Simulation period: {FIRST_DAY:%Y/%m/%d} - {FIRST_DAY + datetime.timedelta(days=DAYS - 1):%Y/%m/%d}",
        "Output interval: hourly",
        "Units: concentrations mg/L, chlorophyll ug/L, temperature deg C, runoff depth in, reach flow cfs, "
        "loads lb/acre",
        "",
        "Columns after basin, year, month, day, hour, minute:",
    ]
    lines += [f"{p:4d}  {label}" for p, (label, _) in enumerate(QUANTITIES, start=1)]
    lines += [""] * (HEADER_LINES - len(lines) - 1)
    lines.append(" Basin  Year Mo Dy Hr Mn" + "".join(f"{'V' + str(p):>12}" for p in range(1, NUM_TALV_DATA + 1)))
    assert len(lines) == HEADER_LINES
    out = ["\r\n".join(lines), "\r\n"]
    record = "%6d%6d%3d%3d%3d%3d" + "%12.4E" * NUM_TALV_DATA + "\r\n"
    r = 0
    for day_number in range(DAYS):
        day = FIRST_DAY + datetime.timedelta(days=day_number)
        season = math.sin(2.0 * math.pi * (day_number - 100) / 365.0)
        for hour in range(1, 25):
            diurnal = math.sin(2.0 * math.pi * (hour - 9) / 24.0)
            q = depths[r]
            wet = 1.0 + 40.0 * q
            s = basin_scale * (1.0 + 0.25 * math.sin(2.0 * math.pi * r / RECORDS + phase)) * wet
            temp = 14.0 + 11.0 * season + 1.5 * diurnal
            conc = [c * s for c in REACH_CONC]
            conc[9] = 14.6 - 0.36 * temp + 0.6 * diurnal  # dissolved oxygen
            conc[13] *= 1.0 + 0.5 * season  # chlorophyll follows the season
            loads = [c * s * q * LOAD_PER_MG_L_INCH for c in RUNOFF_CONC]
            flow = base_flow * (1.0 + 0.3 * season) + 900.0 * basin_scale * q
            out.append(record % (index, day.year, day.month, day.day, hour, 0, *conc, temp, q, flow, *loads))
            r += 1
    return "".join(out)


def sample_times(sampling):
    """The (date, hour, minute) of every point of one sampling scheme over the year of the seed date."""
    year = SEED_DATE.year
    days = [SEED_DATE + datetime.timedelta(days=n) for n in range(365)]
    if sampling == "daily":
        return [(d, 8, 0) for d in days]
    if sampling == "hourly":
        return [(d, h, 30) for d in days for h in range(24)]
    if sampling == "weekly":
        return [(d, 10, 0) for d in days if d.weekday() == 0]
    return [(datetime.date(year, m, 15), 9, 0) for m in range(1, 13)]


def csv_file_text(number, line_end, variables):
    """One point-source file, and the number of points the converter stores per variable index."""
    rng = Lcg(104729 * number + 3)
    rows = []
    for c, sampling in variables.items():
        for n, (d, h, m) in enumerate(sample_times(sampling)):
            wave = 1.0 + 0.2 * math.sin(2.0 * math.pi * n / 37.0) + 0.3 * (rng.uniform() - 0.5)
            rows.append((d, h, m, c, CSV_TYPICAL[c] * wave))
    rows.sort(key=lambda row: (row[0], row[1], row[2], row[3]))
    # Points the converter drops: dated two days before the seed day (before it whatever the hour), and an
    # index that selects no variable.
    before = SEED_DATE - datetime.timedelta(days=2)
    later = SEED_DATE + datetime.timedelta(days=40)
    dropped = [(before, 8, 0, 1, 7.5), (before, 23, 0, 17, 4.0), (later, 8, 0, 18, 1.0), (later, 9, 0, 0, 1.0)]
    rows = dropped[:2] + rows[:len(rows) // 2] + dropped[2:] + rows[len(rows) // 2:]
    lines = ["index,year,month,day,hour,min,value"]
    stored = {c: 0 for c in range(1, 18)}
    for d, h, m, c, value in rows:
        lines.append(f"{c},{d.year},{d.month},{d.day},{h},{m},{value:.3f}")
        if 1 <= c <= 17 and d >= SEED_DATE:
            stored[c] += 1
    for c, count in stored.items():
        assert count <= 9500, (number, c, count)  # the converter's capacity per file and variable
    return line_end.join(lines) + line_end, stored


def control_file_text(project, model_type):
    lines = [
        "TALV to KIVO control file: Large Bay benchmark, 2005",
        f"{NUM_TALV_DATA}          Number of values after basin, date and time in a TALV output record",
        "--- Column of each quantity among those values (0 = not in the output) ---",
        "Every quantity has its own column",
        "",
    ]
    lines += [f"{p:<10} {label}" for p, (_, label) in enumerate(QUANTITIES, start=1)]
    lines += [
        "Project name (boundary and flow files take its stem)",
        project,
        model_type,
        "Model types: EUTRO, AEUTRO, TEMP",
        "",
        "Seed date: year month day",
        f"{SEED_DATE.year} {SEED_DATE.month} {SEED_DATE.day}",
        "",
        "Number of TALV output files",
        str(NWS),
        "",
        "Number of point-source csv files",
        str(NCF),
        "TALV output files: index, name, conversion type (0 = PERO land runoff, 1 = reach)",
        "",
    ]
    lines += [f"{j} {name} {typ}" for j, name, typ in TALV_FILES]
    lines += ["Point-source csv files: index, name", "", ""]
    lines += [f"{NWS + i} {name}" for i, (name, _, _) in enumerate(CSV_FILES, start=1)]
    lines += ["", "Number of KIVO boundary segments", str(len(BOUNDARIES)), "KIVO segment, file index (0 = none)"]
    lines += [f"{seg} {k}" for seg, k in BOUNDARIES]
    lines += [
        "",
        "Nitrogen scale factor",
        "1.0",
        "NH4, NO3, DON and PON fractions of TN",
        "0.15 0.35 0.30 0.20",
        "",
        "Phosphorus scale factor",
        "1.0",
        "OPO4, DOP and POP fractions of TP",
        "0.45 0.20 0.35",
        "",
        "POC = PON * multiplier",
        "5.68",
        "",
        "f ratio for BOD conversion",
        "1.0",
        "",
        "",
        "Number of flows",
        str(len(FLOWS)),
        "KIVO segment, file index",
    ]
    lines += [f"{seg} {k}" for seg, k in FLOWS]
    return "\r\n".join(lines) + "\r\n"


def record(length):
    """Bytes of one output record of that many characters, with its CR LF."""
    return length + CRLF


def free_int(value):
    """Characters of an integer in a free-form record: two blanks and the digits, or one blank, "-" and the
    digits."""
    return 2 + len(str(abs(value)))


PAIR = record(40)  # time and value, F20.8 each, whatever the value
CONSTANT_SERIES = record(24) + 2 * PAIR  # count 2 and "# of Pairs", the first and the last time step
NAME = 80  # every file-table name is written at its full stored width


def named_series(pairs):
    """A series copied from a file: the count record with the quoted name, then its pairs."""
    return record(99) + pairs * PAIR


def boundary_file_size(systems, counter, types, stored):
    size = record(75)  # number of systems
    for title, c in systems:
        size += record(1 + len(title)) + record(32) + record(60)  # title, number of boundaries, scale factors
        for _, k in BOUNDARIES:
            size += record(37)  # segment
            if c is None or k == 0:
                size += CONSTANT_SERIES
            elif types[k] in (0, 1):
                size += named_series(counter)
            elif stored[k][c] > 0:
                size += named_series(stored[k][c])
            else:
                size += CONSTANT_SERIES  # a point-source file without points of the system's variable
    return size


def flow_file_size(counter, types, stored):
    size = record(77) + record(25) + record(5) + 2 * record(19)  # field count, field 1 title, flows, factors
    for i, (_, k) in enumerate(FLOWS, start=1):
        size += record(1 + 13 + free_int(i) + 1 + 14 + free_int(k) + 1 + 11 + NAME)  # flow title
        if types[k] == 0:
            size += record(7 + 18) + counter * PAIR  # "PERO Flow:"
        elif types[k] == 1:
            size += record(7 + 19) + counter * PAIR  # "Reach Flow:"
        else:
            size += record(7 + 12) + stored[k][17] * PAIR  # "csv:", the file's flow points
    size += record(22) + record(38) + 2 * record(19)  # porewater field
    size += 3 * (record(13) + record(38) + 2 * record(19))  # three solids fields
    size += record(25) + record(38) + 2 * record(19)  # evaporation and precipitation field
    return size


def network_import_size():
    return 9 * record(5) + 2 * record(5 + 512)  # nine sections without a value, the flow and boundary names


def debug_log_size(model_type, types):
    size = record(1 + 21 + 512)  # the control file's name
    size += sum(record(12 + 4 + 2 + 18 + 4 + 5 + NAME) for _, k in BOUNDARIES if k != 0)  # boundary files
    size += sum(record(1 + 9 + free_int(seg) + 1 + 14 + free_int(i) + 1 + 6 + NAME)
                for i, (seg, _) in enumerate(FLOWS, start=1))  # flow files
    size += sum(record(1 + 14 + free_int(j) + 1 + 11 + NAME) for j, _, _ in TALV_FILES)  # TALV files read
    if model_type == "AEUTRO":
        size += 2 * record(31) + len(BOUNDARIES) * record(4 + 5 + 4 + 5 + NAME)  # segment table
    size += sum(record(1 + 12 + free_int(i) + 1 + NAME + free_int(types[k]))
                for i, (_, k) in enumerate(FLOWS, start=1) if k > 0)  # flow order
    return size


def time_steps_read():
    """TALV time steps the converter reads from every file: the records of the first file from k, the last one
    dated on the seed day, to its end, M - k + 1 of its M records."""
    seed_day_records = [r + 1 for r in range(RECORDS)
                        if FIRST_DAY + datetime.timedelta(days=r // 24) == SEED_DATE]
    return RECORDS - seed_day_records[-1] + 1


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="ascii", newline="") as f:
        f.write(text)
    return os.path.getsize(os.path.join(folder, name))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench/make_case.py FOLDER")
    folder = os.path.join(sys.argv[1], "case")
    os.makedirs(folder, exist_ok=True)
    start = time.monotonic()

    def progress(text):
        print(text, end="", flush=True)

    progress(f"generating the large case in {folder}: {NWS} TALV files ")
    input_bytes = 0
    for j, name, _ in TALV_FILES:
        input_bytes += write(folder, name, talv_file_text(j, name))
        progress(".")
    progress(f" {NCF} CSV files ")
    stored = {}
    for i, (name, line_end, variables) in enumerate(CSV_FILES, start=1):
        text, stored[NWS + i] = csv_file_text(i, line_end, variables)
        input_bytes += write(folder, name, text)
        progress(".")
    for ctl, project, model_type in CONTROL_FILES:
        input_bytes += write(folder, ctl, control_file_text(project, model_type))

    types = {j: typ for j, _, typ in TALV_FILES}
    types.update({NWS + i: 2 for i in range(1, NCF + 1)})
    counter = time_steps_read()
    outputs = {}
    for ctl, project, model_type in CONTROL_FILES:
        stem = project.split(".")[0]
        outputs[ctl] = {
            stem + ".bnd": boundary_file_size(SYSTEMS[model_type], counter, types, stored),
            stem + ".flw": flow_file_size(counter, types, stored),
            project: network_import_size(),
            "Debug.log": debug_log_size(model_type, types),
        }
    with open(os.path.join(sys.argv[1], "expected.json"), "w", encoding="ascii") as f:
        json.dump({"time_steps": counter, "input_bytes": input_bytes, "outputs": outputs}, f, indent=2)
        f.write("\n")
    print(f" 2 control files; {input_bytes / 1e6:.1f} MB in {time.monotonic() - start:.0f} s", flush=True)


if __name__ == "__main__":
    main()
