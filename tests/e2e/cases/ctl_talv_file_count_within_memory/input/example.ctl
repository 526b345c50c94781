TALV to KIVO control file: Mill Creek estuary, January 2005
12          Number of values after basin, date and time in a TALV output record
--- Column of each quantity among those values (0 = not in the output) ---
Reach output columns first, then land-runoff (PERO) load columns

1          Total Nitrogen
2          Total Phosphorus
0          Ammonia
0          Nitrate
0          DON
0          PON
0          DIP
0          DOP
0          POP
3          Dissolved Oxygen
4          BOD1
0          BOD2
0          BOD3
0          Chla 1
0          Chla 2
0          Chla 3
5          Solid 1
0          Solid 2
0          Solid 3
6          Water Temperature
7          PERO Flow (runoff depth)
8          Reach Flow
9          PERO TN
10         PERO TP
0          PERO NH4
0          PERO NO3
0          PERO ORG-N
0          PERO DIP
0          PERO ORG-P
11         PERO BOD1
0          PERO BOD2
0          PERO BOD3
12         PERO TSS
Project name (boundary and flow files take its stem)
millcreek.prj
EUTRO
Model types: EUTRO, AEUTRO, TEMP

Seed date: year month day
2005 1 1

Number of TALV output files
100000000

Number of point-source csv files
1
TALV output files: index, name, conversion type (0 = PERO land runoff, 1 = reach)

1 millcrk_upper.OUT 0
2 millcrk_lower.OUT 1
3 oakrun.OUT 0
Point-source csv files: index, name


4 wwtp_effluent.csv

Number of KIVO boundary segments
5
KIVO segment, file index (0 = none)
1 1
4 2
7 4
12 3
15 0

Nitrogen scale factor
1.0
NH4, NO3, DON and PON fractions of TN
0.15 0.35 0.30 0.20

Phosphorus scale factor
1.0
OPO4, DOP and POP fractions of TP
0.45 0.20 0.35

POC = PON * multiplier
5.68

f ratio for BOD conversion
1.0


Number of flows
4
KIVO segment, file index
1 1
4 2
7 4
12 3
