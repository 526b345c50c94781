heading 1
30
heading 3
heading 4
heading 5
1
2
0
0
0
0
0
0
0
3
4
0
0
0
0
0
5
0
0
6
7
8
9
10
0
0
0
0
0
11
0
0
12
heading 39
Run.One.prj
eutro
heading 42
heading 43
heading 44
2005 1 1
heading 46
heading 47
-1
heading 49
heading 50
-3
heading 52
heading 53
heading 54
heading 55
heading 56
heading 57
heading 58
-1
heading 60
heading 61
heading 62
2.0
heading 64
0.125 0.015 -0.001 99.994
heading 66
heading 67
1.0
heading 69
0.40 0.30 0.30
heading 71
heading 72
5.0
heading 74
heading 75
1.5
heading 77
heading 78
heading 79
-2
heading 81
x y z
not read
